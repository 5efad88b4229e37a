"""A second launch while the client runs: the profile holds one client at a time, so the second
launch brings the running client's window to the front and ends with 0, touching nothing."""

import os
import re
import unittest

from harness import ClientCase, OPERATOR_PORT, OPERATOR_URL, build_dir, holds_for, wait_for
from fixture_site import FixtureSite, PAGES


def page_with_cookie(handler, query):
    with open(os.path.join(PAGES, "remote.html"), "rb") as f:
        body = f.read()
    return 200, {"Content-Type": "text/html; charset=utf-8",
                 "Set-Cookie": "player=ann; Max-Age=86400; Path=/"}, body


def stacking(display):
    """The managed windows from the bottom of the stack to its top, as the window manager has
    them."""
    out = display.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out)]


class SecondLaunch(ClientCase):
    def client_executable(self):
        return os.path.join(build_dir(), "orvenhal")

    def cookie_sent(self, site):
        with site._lock:
            return any("player=ann" in h.get("Cookie", "") for _, h in site.requests[-20:])

    def test_brings_the_running_client_forward_and_keeps_its_profile(self):
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html",
                                         "/welcome": page_with_cookie}) as site:
            first = self.start_client(name="first")
            launcher = self.launcher()
            wait_for(lambda: site.report_values("loaded"), "the login page")
            site.send("/micro", "go:" + OPERATOR_URL + "/welcome")
            wait_for(lambda: self.cookie_sent(site), "the page's cookie in the client")

            self.display.run("xdotool", "windowminimize", "--sync", str(launcher))
            second = self.start([self.client_executable()], "second")
            self.assertEqual(second.wait_exit(30), 0, second.output()[-2000:])
            wait_for(lambda: self.display.is_viewable(launcher), "the launcher to come forward")
            wait_for(lambda: self.display.active_window() in (launcher, self.login_browser()),
                     "the launcher to be active")
            self.assertEqual(len(self.display.windows(name="^Orvenhal$")), 1)
            self.wait_for_login_page_on_top(launcher)

            # The first client carries on with its profile, which survives its own restart.
            site.requests.clear()
            wait_for(lambda: self.cookie_sent(site), "the cookie after the second launch")
            self.click_control(launcher, "FormLogin.xml", "closebtn")
            self.assertEqual(first.wait_exit(30), 0)
            site.requests.clear()
            self.client = self.start_client(name="third")
            self.launcher()
            wait_for(lambda: self.cookie_sent(site), "the cookie after a restart")

    def wait_for_login_page_on_top(self, launcher):
        page = self.login_browser()

        def page_above_launcher():
            order = stacking(self.display)
            return launcher in order and page in order and order.index(page) > order.index(launcher)
        wait_for(page_above_launcher, "the login page above the launcher")

    def test_active_launcher_keeps_its_login_page_above_it(self):
        # The launcher already in front: the second launch raises it once more, and the page
        # it carries must come up with it rather than stay behind it.
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}) as site:
            self.start_client(name="first")
            launcher = self.launcher()
            wait_for(lambda: site.report_values("loaded"), "the login page")
            self.display.run("xdotool", "windowactivate", "--sync", str(launcher))
            wait_for(lambda: self.display.active_window() in (launcher, self.login_browser()),
                     "the launcher to be active")
            self.wait_for_login_page_on_top(launcher)

            second = self.start([self.client_executable()], "second")
            self.assertEqual(second.wait_exit(30), 0, second.output()[-2000:])
            # The raise the second launch asked for may reach the window manager after the
            # second launch has ended: the order is watched for a while.
            self.wait_for_login_page_on_top(launcher)
            page = self.login_browser()
            holds_for(lambda: stacking(self.display).index(page) >
                      stacking(self.display).index(launcher),
                      "the launcher went over its login page", 1.5)


if __name__ == "__main__":
    unittest.main()
