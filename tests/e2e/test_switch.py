"""Game addresses reported from every kind of navigation open the game window; the game's end
brings the launcher back, however the game window was closed."""

import unittest

from harness import ClientCase, OPERATOR_PORT, OPERATOR_URL, wait_for
from fixture_site import FixtureSite

GAME_W, GAME_H = 1440, 900


def redirect_to_game(handler, query):
    return 302, {"Location": "/game?client=3&via=redirect"}, b""


class Switch(ClientCase):
    def setUp(self):
        super().setUp()
        self.site = FixtureSite(OPERATOR_PORT, {
            "/micro": "remote.html", "/game": "remote.html", "/redirect": redirect_to_game,
            "/frame": "remote.html"})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.start_client()
        self.launcher_wid = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page to load")

    def game_window(self):
        return self.display.window("Orvenhal", pid=self.client.pid)

    def wait_for_game(self, url):
        wait_for(lambda: url in self.site.report_values("loaded"), f"the game page at {url}")
        wait_for(lambda: not self.display.is_viewable(self.launcher_wid), "the launcher to hide")
        return self.game_window()

    def test_login_page_navigation_opens_the_game_window_centred(self):
        url = OPERATOR_URL + "/game?server=7&client=3&account=ann%20b"
        self.site.send("/micro", "go:" + url)
        game = self.wait_for_game(url)
        self.assertEqual(self.visible_windows("LoginBrowser"), [])
        x, y, w, h = self.display.geometry(game)
        self.assertEqual((w, h), (GAME_W, GAME_H))
        ax, ay, aw, ah = self.display.work_area()
        self.assertEqual((x, y), (ax + (aw - GAME_W) // 2, ay + (ah - GAME_H) // 2))
        # The login page went back to its start behind the scenes.
        wait_for(lambda: len(self.site.requested("/micro")) >= 2, "the login page to reload")
        self.screenshot("game")

    def test_frame_and_redirect_navigations_count_too(self):
        for how, command, url in (
                ("frame", "frame:" + OPERATOR_URL + "/frame?client=2&in=frame",
                 OPERATOR_URL + "/frame?client=2&in=frame"),
                ("redirect", "go:" + OPERATOR_URL + "/redirect",
                 OPERATOR_URL + "/game?client=3&via=redirect")):
            with self.subTest(how=how):
                self.site.send("/micro", command)
                game = self.wait_for_game(url)
                self.display.close_window(game)
                wait_for(lambda: self.display.is_viewable(self.launcher_wid),
                         "the launcher to come back")

    def test_a_second_game_address_opens_no_second_window(self):
        first = OPERATOR_URL + "/game?client=2&n=1"
        self.site.send("/micro", "go:" + first)
        game = self.wait_for_game(first)
        second = OPERATOR_URL + "/game?client=2&n=2"
        self.site.send("/game", "go:" + second)
        wait_for(lambda: second in self.site.report_values("loaded"), "the game's own navigation")
        self.assertEqual(self.visible_windows("Orvenhal"), [game])

    def test_closing_the_game_any_way_brings_the_launcher_back(self):
        for way in ("closebtn", "window manager", "alt+f4"):
            with self.subTest(way=way):
                url = OPERATOR_URL + f"/game?client=2&way={way.replace(' ', '-')}"
                self.site.send("/micro", "go:" + url)
                game = self.wait_for_game(url)
                if way == "closebtn":
                    self.click_control(game, "FormGame.xml", "closebtn")
                elif way == "window manager":
                    self.display.close_window(game)
                else:
                    self.display.alt_f4(game)
                wait_for(lambda: self.display.is_viewable(self.launcher_wid),
                         "the launcher to come back")
                wait_for(lambda: self.visible_windows("LoginBrowser"), "the login page to come back")
                wait_for(lambda: self.visible_windows("Orvenhal") == [self.launcher_wid],
                         "the game window to be gone")


if __name__ == "__main__":
    unittest.main()
