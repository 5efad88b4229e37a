"""Hostile input from pages: pop-up targets of every shape, huge game addresses, a storm of
navigations through frames, markup in titles. The client stays up, opens at most one game window
and hands nothing but web addresses to the user's browser, each as one argument."""

import unittest

from harness import ClientCase, OPERATOR_PORT, OPERATOR_URL, wait_for
from fixture_site import FixtureSite


class Hostile(ClientCase):
    def setUp(self):
        super().setUp()
        self.site = FixtureSite(OPERATOR_PORT, {
            "/micro": "remote.html", "/game": "remote.html", "/frames": "frames.html",
            "/frame": lambda handler, query: (200, {"Content-Type": "text/html"}, b"<p>frame</p>")})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.start_client()
        self.launcher_wid = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page")

    def test_popup_targets_of_every_shape(self):
        refused = ["file:///etc/passwd", "javascript:alert(document.cookie)", "data:text/html,<b>",
                   "ftp://127.0.0.1/x", "mailto:a@example.com", "orvenhal-test://run?x=1",
                   "about:blank", "view-source:http://127.0.0.1/", "blob:http://127.0.0.1/x"]
        accepted = [OPERATOR_URL + "/p?q=\"quoted\" 'single' $(touch /tmp/pwned) `id`;&|",
                    OPERATOR_URL + "/p?line=one\ntwo",
                    OPERATOR_URL + "/p?名=值&emoji=🎮",
                    OPERATOR_URL + "/p?big=" + "x" * 100_000]
        for target in refused:
            self.site.send("/micro", "popup:" + target)
        for target in accepted:
            self.site.send("/micro", "popup:" + target)
        calls = wait_for(lambda: len(self.recorder.calls()) >= len(accepted) and
                         self.recorder.calls(), "the web pop-ups to reach the user's browser")
        self.assertEqual(len(calls), len(accepted), [c[0][:80] for c in calls])
        for call in calls:
            self.assertEqual(len(call), 1, "one argument per pop-up")
            self.assertTrue(call[0].startswith(OPERATOR_URL + "/p?"), call[0][:80])
            self.assertNotIn("\n", call[0])
        self.assertTrue(any(len(c[0]) > 100_000 for c in calls))
        self.assertTrue(self.client.running())

    def test_a_100_kb_game_address_opens_the_game_with_all_of_it(self):
        url = OPERATOR_URL + "/game?client=2&pad=" + "a" * 100_000
        self.site.send("/micro", "go:" + url)
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page", timeout=60)
        wait_for(lambda: not self.display.is_viewable(self.launcher_wid), "the launcher to hide")
        self.assertEqual(len(self.visible_windows("Orvenhal")), 1)

    def test_a_thousand_frame_navigations_to_game_addresses_open_one_game_window(self):
        self.site.send("/micro", "go:" + OPERATOR_URL + "/frames?count=1000")
        wait_for(lambda: self.site.report_values("frames"), "the page to make its frames")
        wait_for(lambda: not self.display.is_viewable(self.launcher_wid), "the launcher to hide")
        game = self.display.window("Orvenhal", pid=self.client.pid)
        # The game window is the frame's address; the storm is over once the login page has
        # been sent back to its start and reports in again.
        wait_for(lambda: self.site.report_values("loaded")[-1].endswith("/micro"),
                 "the login page to be back at its start")
        self.assertEqual(self.visible_windows("Orvenhal"), [game])
        self.assertTrue(self.client.running())

    def test_markup_in_titles_stays_off_the_captions(self):
        self.site.send("/micro", "title:<script>alert(1)</script>\"'&<b>")
        self.site.send("/micro", "report:title")
        wait_for(lambda: self.site.report_values("title"), "the new title")
        self.assertEqual(self.display.title(self.launcher_wid), "Orvenhal")
        self.assertEqual(self.display.title(self.login_browser()), "LoginBrowser")


if __name__ == "__main__":
    unittest.main()
