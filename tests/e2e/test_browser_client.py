"""Pop-ups go to the user's browser (web addresses only, each as one argument), failed loads
show the error page at the failed address, and titles stay off the windows' captions."""

import json
import socket
import unittest
import urllib.request

from harness import ClientCase, OPERATOR_PORT, OPERATOR_URL, wait_for
from fixture_site import FixtureSite


def closed_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class BrowserClient(ClientCase):
    def setUp(self):
        super().setUp()
        self.site = FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.debug_port = closed_port()
        self.start_client(extra_env={"QTWEBENGINE_REMOTE_DEBUGGING": f"127.0.0.1:{self.debug_port}"})
        self.launcher()
        self.page = self.login_browser()
        wait_for(lambda: self.site.report_values("loaded"), "the login page to load")

    def pages(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.debug_port}/json", timeout=5) as r:
            return [p for p in json.load(r) if p.get("type") == "page"]

    def test_popups_reach_the_users_browser_only_for_web_addresses(self):
        refused = ["file:///etc/passwd", "javascript:alert(1)", "orvenhal-test://x", "data:text/html,hi"]
        for target in refused:
            self.site.send("/micro", "popup:" + target)
        accepted = OPERATOR_URL + "/landing?a=1&b=two words&c=\"quoted\"'s"
        self.site.send("/micro", "popup:" + accepted)
        calls = wait_for(self.recorder.calls, "the accepted pop-up to reach the user's browser")
        wait_for(lambda: not self.site.commands.get("/micro"), "the page to take every command")
        # One call, one argument: the web address as the engine canonicalised it.
        self.assertEqual(len(calls), 1, calls)
        self.assertEqual(len(calls[0]), 1, calls)
        self.assertTrue(calls[0][0].startswith(OPERATOR_URL + "/landing?a=1&b=two"), calls)
        self.assertEqual(len(self.pages()), 1, "no pop-up browser may open inside the program")

    def test_a_failed_load_shows_the_error_page_at_the_failed_address(self):
        failed = f"http://127.0.0.1:{closed_port()}/nothing-here?x=<b>"
        self.site.send("/micro", "go:" + failed)
        page = wait_for(lambda: [p for p in self.pages() if "nothing-here" in p["url"]],
                        "the failed address to stay the page's address")[0]
        self.assertIn("127.0.0.1", page["url"])
        # The error page is white where the fixture page was green.
        x, y, w, h = self.display.geometry(self.page)
        wait_for(lambda: self.display.pixel(x + 450, y + 600) == (255, 255, 255),
                 "the white error page")
        self.screenshot("error-page")

    def test_a_title_change_leaves_the_window_captions_alone(self):
        self.site.send("/micro", "title:<b>Ein Titel & mehr</b>")
        self.site.send("/micro", "report:title")
        wait_for(lambda: self.site.report_values("title"), "the page to take its new title")
        self.assertEqual(self.display.title(self.page), "LoginBrowser")
        self.assertEqual(self.display.title(self.launcher()), "Orvenhal")


if __name__ == "__main__":
    unittest.main()
