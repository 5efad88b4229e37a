"""The game window's toolbar, full-screen mode with its bar, and the boss key with its tray
icon, as a player uses them."""

import os
import time
import unittest

from harness import (ClientCase, OPERATOR_PORT, OPERATOR_URL, PUBLISHER_URL, SCREEN_H, SCREEN_W,
                     _single, holds_for, wait_for)
from fixture_site import PAGES, FixtureSite
from skin_layout import bar_opening_x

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
    def keyboard_window(self):
        return int(self.display.run("xdotool", "getwindowfocus").strip())

    def assert_game_keeps_the_keyboard(self, situation):
        self.assertEqual(self.display.active_window(), self.game, f"active window {situation}")
        self.assertNotEqual(self.keyboard_window(), self.full_screen_bar(),
                            f"the bar has the keyboard {situation}")

    def test_full_screen_covers_the_screen_and_its_bar_hides_and_reveals(self):
        before = self.display.geometry(self.game)
        self.enter_full_screen(self.game)
        wait_for(lambda: self.page_size() == f"{SCREEN_W}x{SCREEN_H}", "the browser to cover it")
        self.assertNotIn("_NET_WM_STATE_ABOVE", self.display.window_states(self.game))
        bar = self.full_screen_bar()
        self.assertEqual(self.display.geometry(bar)[:2], (bar_opening_x(0, SCREEN_W), 0))
        self.screenshot("bar-shown")
        self.assert_game_keeps_the_keyboard("with the bar down")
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
        # Anywhere along the top edge brings it down, far from its own mark too.
        self.display.move_mouse(40, 400)
        self.display.move_mouse(40, 0)
        wait_for(lambda: self.display.geometry(bar)[1] == -1, "the bar to come down at x = 40")
        self.assert_game_keeps_the_keyboard("after the bar came down")
        # Esc away from the bar is the game's; on the bar it leads back.
        self.display.move_mouse(SCREEN_W // 2, SCREEN_H // 2)
        self.display.key("Escape")
        wait_for(lambda: "Escape" in self.site.report_values("key"), "Esc to reach the game")
        self.assertEqual(self.display.geometry(self.game), (0, 0, SCREEN_W, SCREEN_H))
        # On the bar whether it is down or up by now: its top-edge row is under the pointer.
        self.display.move_mouse(left + 30, 0)
        wait_for(lambda: self.display.geometry(bar)[1] == -1, "the bar to be down")
        self.display.key("Escape")
        wait_for(lambda: self.display.geometry(self.game) == before, "the windowed placement")
        wait_for(lambda: not self.bar_shown(), "the bar to close")
        self.assertEqual(self.page_size(), "1437x866")

    def test_a_resting_pointer_on_the_top_edge_lets_the_bar_go_up(self):
        self.enter_full_screen(self.game)
        bar = self.full_screen_bar()
        self.display.move_mouse(40, 0)
        wait_for(lambda: self.display.geometry(bar)[1] == -33, "the bar to hide", timeout=10)
        holds_for(lambda: self.display.geometry(bar)[1] == -33, "the bar to stay up", 1.0)
        self.display.move_mouse(41, 0)
        wait_for(lambda: self.display.geometry(bar)[1] == -1, "the bar to come down")

    def test_a_maximised_window_comes_back_maximised_from_the_bar_button(self):
        self.click("maxbtn")
        ax, ay, aw, ah = self.display.work_area()
        wait_for(lambda: self.display.geometry(self.game)[2:] == (aw, ah), "the maximised size")
        self.enter_full_screen(self.game)
        self.click_control(self.full_screen_bar(), "FormFullScreen.xml", "fullscreenbtn")
        wait_for(lambda: self.display.geometry(self.game)[2:] == (aw, ah), "maximised again")
        self.assertIn("_NET_WM_STATE_MAXIMIZED", self.display.window_states(self.game))

    def test_a_bar_closed_another_way_leaves_full_screen_working(self):
        before = self.display.geometry(self.game)
        self.enter_full_screen(self.game)
        self.display.delete_window(self.full_screen_bar())
        wait_for(lambda: not self.bar_shown(), "the bar to close")
        # Without the bar the game window's page has the keyboard, Esc included (the game may
        # use it); the full-screen key still leads back.
        self.display.key("Escape", window=self.game)
        wait_for(lambda: "Escape" in self.site.report_values("key"), "Esc to reach the game")
        self.display.key("F11", window=self.game)
        wait_for(lambda: self.display.geometry(self.game) == before, "the windowed placement")
        self.assertTrue(self.client.running())

    def test_the_full_screen_key_enters_and_leaves_and_stays_from_the_page(self):
        before = self.display.geometry(self.game)
        self.display.click(before[0] + before[2] // 2, before[1] + before[3] // 2)  # the page
        for round in (1, 2):
            with self.subTest(round=round):
                self.display.key("F11")
                wait_for(lambda: self.display.geometry(self.game) == (0, 0, SCREEN_W, SCREEN_H),
                         "the game to cover the screen")
                self.display.key("F11")
                wait_for(lambda: self.display.geometry(self.game) == before,
                         "the windowed placement")
        self.display.key("x")  # a key the page does get, after which no F11 may have come
        wait_for(lambda: "x" in self.site.report_values("key"), "the page's own key")
        self.assertNotIn("F11", self.site.report_values("key"))


class FirstFrame(ClientCase):
    """From the moment a window with a page opens until the page's first frame, the page's place
    shows the window's own colours: never a white (or black) area while the page is on its way.
    The launcher's login page and the game window's page alike."""

    PAGE = (0x2a, 0x6e, 0x3f)  # remote.html's background
    # The site's answers, so that there is a wait to look at: the login page's longer, as it is
    # asked for while the engine starts, before the launcher is on the screen.
    DELAYS = {"/micro": 4.0, "/game": 1.5}

    def setUp(self):
        super().setUp()

        def slow_page(handler, query):
            time.sleep(self.DELAYS[handler.path.split("?")[0]])
            with open(os.path.join(PAGES, "remote.html"), "rb") as f:
                return 200, {"Content-Type": "text/html; charset=utf-8"}, f.read()

        self.site = FixtureSite(OPERATOR_PORT, {"/micro": slow_page, "/game": slow_page})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)

    def assert_calm_until_the_first_frame(self, wid, top, what):
        """Looks at a line across the window's page, `top` pixels below the window's top, over and
        over from now until the page's first frame."""
        x, y, w, h = self.display.geometry(wid)
        width = w - 20
        looks = []

        def first_frame():
            colours = self.display.colours(x + 10, y + top, width, 1)
            looks.append(colours)
            if len(looks) == 2:
                self.screenshot(what + "-on-its-way")
            return colours.get(self.PAGE, 0) > width // 2

        wait_for(first_frame, f"the {what}'s first frame", timeout=30, interval=0)

        def share(colours, test):
            return sum(c for rgb, c in colours.items() if test(rgb)) / width

        def white(colours):
            return share(colours, lambda rgb: min(rgb) >= 240) >= 0.5

        def black(colours):
            return share(colours, lambda rgb: max(rgb) <= 8) >= 0.5

        # A window just mapped is black on this X server (it has no compositor) until the
        # program's first paint, which comes a moment later; from then on it is the program's.
        painted = next((n for n, colours in enumerate(looks) if not black(colours)), len(looks))
        self.assertLessEqual(painted, 1, f"{what}: black for {painted} looks")
        self.assertGreater(len(looks) - painted, 3, f"too few looks before the {what}'s first frame")
        for n, colours in enumerate(looks):
            self.assertFalse(white(colours), f"{what}: white at look {n}")
            if n >= painted:
                self.assertFalse(black(colours), f"{what}: black at look {n}")

    def test_no_white_before_the_first_frame(self):
        self.start_client()
        launcher = self.launcher()
        # The login page's place: 900 x 650 at +483,+217 of the launcher.
        self.assert_calm_until_the_first_frame(launcher, 217 + 325, "login page")

        url = OPERATOR_URL + "/game?client=2&server=1"
        self.site.send("/micro", "go:" + url)
        game = wait_for(lambda: _single([w for w in self.visible_windows("Orvenhal")
                                         if w != launcher]), "the game window")
        self.assert_calm_until_the_first_frame(game, 450, "game page")
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page")


class PanelAtTop(GameWindowCase):
    panel = "top"

    def test_full_screen_still_covers_the_whole_screen(self):
        self.assertNotEqual(self.display.work_area()[:2], (0, 0))
        self.enter_full_screen(self.game)


class PanelAtLeft(PanelAtTop):
    panel = "left"


if __name__ == "__main__":
    unittest.main()
