"""A page cannot hold the player with JavaScript dialogs: the windows close however asked while a
dialog waits, the boss key works, a page gets no more than a few dialogs in a row, and a frame's
dialog names the frame's own origin. A page's window.close() leaves the launcher with its page."""

import re
import unittest

from harness import OPERATOR_URL, holds_for, wait_for
from test_game_window import GameWindowCase
from test_web_safety import PUBLIC_URL, HostilePageCase


def titled(origin):
    """The window name of a dialog of `origin` (the engine writes an origin with its slash)."""
    return "^" + re.escape(origin) + "/?$"


class DialogCase(HostilePageCase):
    routes = {"/asker": "asker.html"}

    def dialog(self, origin):
        """The dialog window a page of `origin` shows, titled with that origin."""
        return wait_for(lambda: self.display.windows(name=titled(origin),
                                                     pid=self.client.pid),
                        f"a dialog of {origin}")[0]

    def restart(self):
        loads = len(self.site.report_values("loaded"))
        self.start_client()
        self.launcher_wid = self.launcher()
        wait_for(lambda: len(self.site.report_values("loaded")) > loads, "the login page")


class LauncherDialogs(DialogCase):
    def test_the_launcher_closes_however_asked_while_dialogs_keep_coming(self):
        ways = [
            ("its close button", lambda: self.click_control(self.launcher_wid, "FormLogin.xml",
                                                            "closebtn")),
            ("the window manager's close", lambda: self.display.close_window(self.launcher_wid)),
            ("Alt+F4", lambda: self.display.alt_f4(self.launcher_wid)),
        ]
        for i, (way, close) in enumerate(ways):
            with self.subTest(way=way):
                if i > 0:
                    self.restart()
                self.site.send("/micro", "alerts:")
                self.dialog(OPERATOR_URL)
                close()
                self.assertEqual(self.client.wait_exit(30), 0, way)

    def test_a_page_gets_three_dialogs_in_a_row_then_none(self):
        self.site.send("/micro", "confirms:10")
        for _ in range(3):
            wid = self.dialog(OPERATOR_URL)
            self.display.key("Return", window=wid)
            wait_for(lambda: wid not in self.display.windows(pid=self.client.pid),
                     "the dialog to close")
        # The other seven answer at once, as cancelled, with no window.
        self.assertEqual(wait_for(lambda: self.site.report_values("confirmed"),
                                  "the questions to end")[0], "3")
        self.assertEqual(self.display.windows(name=titled(OPERATOR_URL),
                                              pid=self.client.pid), [])

    def test_a_frames_dialog_names_the_frames_origin(self):
        self.site.send("/micro", "frame:" + PUBLIC_URL + "/asker")
        wid = self.dialog(PUBLIC_URL)
        self.assertEqual(self.display.windows(name=titled(OPERATOR_URL),
                                              pid=self.client.pid), [])
        self.display.key("Escape", window=wid)
        self.assertEqual(wait_for(lambda: self.site.report_values("asked"), "the answer")[0],
                         "cancelled")

    def test_window_close_reloads_the_login_page(self):
        loads = len(self.site.report_values("loaded"))
        self.site.send("/micro", "close:")
        wait_for(lambda: len(self.site.report_values("loaded")) > loads, "the login page again")
        self.assertTrue(self.site.report_values("loaded")[-1].endswith("/micro"))
        self.assertTrue(self.display.is_viewable(self.launcher_wid))
        self.assertEqual(self.visible_windows("LoginBrowser"), [self.login_browser()])


class LeavingTheLoginPage(DialogCase):
    def test_the_login_page_never_asks_to_be_left(self):
        # A login page that, once clicked, asks before it is left: it is the program's page,
        # sent back behind the game window, and never asks.
        self.site.send("/micro", "hold:")
        self.round_trip()
        x, y, w, h = self.display.geometry(self.login_browser())
        self.display.click(x + w // 2, y + h // 2)
        logins = len([u for u in self.site.report_values("loaded") if u.endswith("/micro")])
        url = OPERATOR_URL + "/game?client=2"
        self.site.send("/micro", "go:" + url)
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page")
        wait_for(lambda: len([u for u in self.site.report_values("loaded")
                              if u.endswith("/micro")]) > logins, "the login page sent back")
        self.assertEqual(self.display.windows(name=titled(OPERATOR_URL), pid=self.client.pid), [])


class GameDialogs(GameWindowCase):
    def test_the_boss_key_and_the_close_button_work_while_the_game_shows_dialogs(self):
        self.site.send("/game", "alerts:")
        wait_for(lambda: self.display.windows(name=titled(OPERATOR_URL),
                                              pid=self.client.pid), "the game's dialog")
        self.display.key("ctrl+alt+b")
        wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
        self.display.key("ctrl+alt+b")
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        self.click_control(self.game, "FormGame.xml", "closebtn")
        wait_for(lambda: not self.display.is_viewable(self.game), "the game window to close")
        self.assertTrue(self.client.running())


if __name__ == "__main__":
    unittest.main()
