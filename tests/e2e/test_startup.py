"""The program starts as the real thing and ends cleanly however its launcher is closed."""

import os
import subprocess
import unittest

from harness import (ClientCase, LOGIN_OFFSET, OPERATOR_PORT, PUBLISHER_URL, build_dir,
                     wait_for)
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


class QuietStart(ClientCase):
    """What a player sees on the terminal: the engine's report of its set-up only when asked."""

    def test_the_engines_start_up_report_only_when_asked(self):
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}) as site:
            for rules, shown in ((None, False), ("qt.webenginecontext=true", True)):
                with self.subTest(QT_LOGGING_RULES=rules):
                    site.reports.clear()
                    env = {"QT_LOGGING_RULES": rules} if rules else {}
                    self.start_client(extra_env=env, name=f"orvenhal-{shown}")
                    launcher = self.launcher()
                    wait_for(lambda: site.report_values("loaded"), "the login page to load")
                    self.display.close_window(launcher)
                    self.assert_exits_cleanly()
                    output = self.client.output()
                    for line in ("qt.webenginecontext:", "Init Parameters:"):
                        self.assertEqual(line in output, shown, output[-3000:])


class NoDisplayOutput(unittest.TestCase):
    def run_without_display(self, extra_env):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        home = os.path.join(build_dir(), "quiet-no-display-home")
        self.addCleanup(subprocess.run, ["rm", "-rf", home])
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), **extra_env)
        result = subprocess.run([os.path.join(build_dir(), "orvenhal")], env=env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1, result.stderr)
        return result.stderr

    def test_only_the_clients_own_words_unless_qt_is_asked(self):
        self.assertEqual(self.run_without_display({}).splitlines(), [
            "orvenhal: cannot open a window: no graphical display could be opened "
            "(DISPLAY is not set).",
            "Start orvenhal from a desktop session."])
        # Qt's own account of its plugins, for whoever debugs them; the client's words last.
        told = self.run_without_display({"QT_DEBUG_PLUGINS": "1"})
        self.assertIn("qt.core.plugin", told)
        self.assertTrue(told.rstrip().endswith("Start orvenhal from a desktop session."), told)


if __name__ == "__main__":
    unittest.main()
