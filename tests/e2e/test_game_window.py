"""The game window's toolbar, full-screen mode with its bar, and the boss key with its tray
icon, as a player uses them."""

import unittest

from harness import (ClientCase, OPERATOR_PORT, OPERATOR_URL, PUBLISHER_URL, SCREEN_H, SCREEN_W,
                     wait_for)
from fixture_site import FixtureSite

RECHARGE = PUBLISHER_URL + "/media.php?s=/Pay/index.html"


class LauncherCase(ClientCase):
    """The client at its login page, served by remote pages at /micro and /game."""

    def setUp(self):
        super().setUp()
        self.site = FixtureSite(OPERATOR_PORT, {"/micro": "remote.html", "/game": "remote.html"})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.start_client()
        self.launcher_wid = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page to load")


class GameWindowCase(LauncherCase):
    """The client with its game window open."""

    def setUp(self):
        super().setUp()
        self.url = OPERATOR_URL + "/game?client=2&server=1"
        self.game = self.open_game(self.url)

    def click(self, name):
        self.click_control(self.game, "FormGame.xml", name)

    def page_size(self):
        self.site.reports.clear()
        self.site.send("/game", "report:size")
        return wait_for(lambda: self.site.report_values("size"), "the page's size")[-1]


class Toolbar(GameWindowCase):
    def test_link_buttons_open_the_publishers_pages(self):
        expected = []
        for name, url in (("officialbtn", PUBLISHER_URL), ("rechargebtn", RECHARGE),
                          ("forumbtn", PUBLISHER_URL), ("servicebtn", PUBLISHER_URL)):
            self.click(name)
            expected.append([url])
            wait_for(lambda: len(self.recorder.calls()) == len(expected), f"{name} to open")
        self.assertEqual(self.recorder.calls(), expected)

    def test_maximise_and_restore_lay_the_browser_out_anew(self):
        self.assertEqual(self.page_size(), "1437x866")
        self.click("maxbtn")
        ax, ay, aw, ah = self.display.work_area()
        wait_for(lambda: self.display.geometry(self.game)[2:] == (aw, ah), "the maximised size")
        wait_for(lambda: self.page_size() == f"{aw - 3}x{ah - 34}", "the browser to fill it")
        self.click("restorebtn")
        wait_for(lambda: self.display.geometry(self.game)[2:] == (1440, 900), "the normal size")
        wait_for(lambda: self.page_size() == "1437x866", "the browser to follow")


class FullScreen(GameWindowCase):
    def bar(self):
        return self.display.window("FormGame", pid=self.client.pid)

    def test_full_screen_covers_the_screen_and_its_bar_hides_and_reveals(self):
        before = self.display.geometry(self.game)
        self.click("fullscreenbtn")
        wait_for(lambda: self.display.geometry(self.game) == (0, 0, SCREEN_W, SCREEN_H),
                 "the game to cover the screen")
        wait_for(lambda: self.page_size() == f"{SCREEN_W}x{SCREEN_H}", "the browser to cover it")
        self.assertNotIn("_NET_WM_STATE_ABOVE", self.display.window_states(self.game))
        bar = self.bar()
        self.assertEqual(self.display.geometry(bar)[:2], (SCREEN_W // 2 - 105, 0))
        self.screenshot("bar-shown")
        ax, ay, aw, ah = self.display.work_area()
        left = (ax + aw - 210) // 2
        wait_for(lambda: self.display.geometry(bar) == (left, -33, 210, 34), "the bar to hide",
                 timeout=10)
        self.screenshot("bar-hidden")
        self.display.move_mouse(left + 100, 0)
        wait_for(lambda: self.display.geometry(bar)[1] == -1, "the bar to come down")
        # The mouse stays on the bar; it still goes up three seconds after it came down.
        self.display.move_mouse(left + 110, 10)
        wait_for(lambda: self.display.geometry(bar)[1] == -33, "the bar to hide again", timeout=10)
        # Up, the bar has given the keyboard back to the game; down, it holds it for its Esc.
        self.display.move_mouse(left + 100, 0)
        wait_for(lambda: self.display.geometry(bar)[1] == -1, "the bar to come down again")
        wait_for(lambda: self.display.run("xdotool", "getwindowfocus").strip() == str(bar),
                 "the bar to take the keyboard")
        self.display.key("Escape")
        wait_for(lambda: self.display.geometry(self.game) == before, "the windowed placement")
        wait_for(lambda: not self.display.windows(name="^FormGame$", pid=self.client.pid),
                 "the bar to close")
        self.assertEqual(self.page_size(), "1437x866")

    def test_a_maximised_window_comes_back_maximised_from_the_bar_button(self):
        self.click("maxbtn")
        ax, ay, aw, ah = self.display.work_area()
        wait_for(lambda: self.display.geometry(self.game)[2:] == (aw, ah), "the maximised size")
        self.click("fullscreenbtn")
        wait_for(lambda: self.display.geometry(self.game) == (0, 0, SCREEN_W, SCREEN_H),
                 "the game to cover the screen")
        self.click_control(self.bar(), "FormFullScreen.xml", "fullscreenbtn")
        wait_for(lambda: self.display.geometry(self.game)[2:] == (aw, ah), "maximised again")
        self.assertIn("_NET_WM_STATE_MAXIMIZED", self.display.window_states(self.game))

    def test_a_bar_closed_another_way_leaves_full_screen_working(self):
        before = self.display.geometry(self.game)
        self.click("fullscreenbtn")
        wait_for(lambda: self.display.geometry(self.game) == (0, 0, SCREEN_W, SCREEN_H),
                 "the game to cover the screen")
        self.display.delete_window(self.bar())
        wait_for(lambda: not self.visible_windows("FormGame"), "the bar to close")
        # Without the bar the game window's page has the keyboard, Esc included (the game may
        # use it); the exit key still leads back.
        self.display.key("Escape", window=self.game)
        wait_for(lambda: "Escape" in self.site.report_values("key"), "Esc to reach the game")
        self.display.key("F11", window=self.game)
        wait_for(lambda: self.display.geometry(self.game) == before, "the windowed placement")
        self.assertTrue(self.client.running())

    def test_the_exit_key_leaves_full_screen_while_the_page_has_the_focus(self):
        before = self.display.geometry(self.game)
        self.click("fullscreenbtn")
        wait_for(lambda: self.display.geometry(self.game) == (0, 0, SCREEN_W, SCREEN_H),
                 "the game to cover the screen")
        self.display.click(SCREEN_W // 2, SCREEN_H // 2)  # the page takes the focus
        self.display.key("F11")
        wait_for(lambda: self.display.geometry(self.game) == before, "the windowed placement")


class PanelAtTop(GameWindowCase):
    panel = "top"

    def test_full_screen_still_covers_the_whole_screen(self):
        self.assertNotEqual(self.display.work_area()[:2], (0, 0))
        self.click("fullscreenbtn")
        wait_for(lambda: self.display.geometry(self.game) == (0, 0, SCREEN_W, SCREEN_H),
                 "the game to cover the screen")


class PanelAtLeft(PanelAtTop):
    panel = "left"


if __name__ == "__main__":
    unittest.main()
