"""The program starts as the real thing and ends cleanly however its launcher is closed."""

import unittest

from harness import ClientCase, LOGIN_OFFSET, OPERATOR_PORT, PUBLISHER_URL, wait_for
from fixture_site import FixtureSite


class Startup(ClientCase):
    def setUp(self):
        super().setUp()
        self.site = FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)

    def test_launcher_shows_the_login_page_at_its_place(self):
        self.start_client()
        launcher = self.launcher()
        page = self.login_browser()
        wait_for(lambda: self.site.report_values("loaded"), "the login page to load")
        lx, ly, lw, lh = self.display.geometry(launcher)
        px, py, pw, ph = self.display.geometry(page)
        self.assertEqual((px - lx, py - ly), LOGIN_OFFSET)
        self.assertEqual((pw, ph), (900, 650))
        # The engine runs with the program's locale.
        self.assertEqual(self.site.report_values("lang")[0], "zh-CN")
        headers = [h for p, h in self.site.requests if p.startswith("/micro")][0]
        self.assertTrue(headers.get("Accept-Language", "").startswith("zh-CN"), headers)
        self.screenshot("launcher")

    def test_the_launchers_link_buttons_open_the_publishers_pages(self):
        self.start_client()
        launcher = self.launcher()
        recharge = PUBLISHER_URL + "/media.php?s=/Pay/index.html"
        expected = []
        for name, url in (("officialbtn", PUBLISHER_URL), ("rechargebtn", recharge),
                          ("forumbtn", PUBLISHER_URL), ("servicebtn", PUBLISHER_URL)):
            self.click_control(launcher, "FormLogin.xml", name)
            expected.append([url])
            wait_for(lambda: len(self.recorder.calls()) == len(expected), f"{name} to open")
        self.assertEqual(self.recorder.calls(), expected)

    def test_each_way_of_closing_the_launcher_ends_the_program(self):
        for way in ("closebtn", "alt+f4", "window manager", "the login page's window"):
            with self.subTest(way=way):
                self.site.reports.clear()
                self.start_client(name="orvenhal-" + "".join(c if c.isalnum() else "-" for c in way))
                launcher = self.launcher()
                wait_for(lambda: self.site.report_values("loaded"), "the login page to load")
                wait_for(self.engine_processes, "the engine's helper processes")
                if way == "closebtn":
                    self.click_control(launcher, "FormLogin.xml", "closebtn")
                elif way == "alt+f4":
                    self.display.alt_f4(launcher)
                elif way == "window manager":
                    self.display.close_window(launcher)
                else:
                    # The login page is part of the launcher: closing it closes the launcher.
                    self.display.close_window(self.login_browser())
                self.assert_exits_cleanly()


if __name__ == "__main__":
    unittest.main()
