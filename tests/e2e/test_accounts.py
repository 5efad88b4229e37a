"""A second account side by side: the launcher's "多开 Second account" starts a client of its own
(profile, cookies, lock in a folder of its own), whose windows say which account they are; the
session cookies of one account never reach the other; the boss key hides and brings back the
games of both."""

import os
import signal
import unittest

from harness import ClientCase, OPERATOR_PORT, OPERATOR_URL, build_dir, wait_for
from fixture_site import PAGES as PAGES_DIR, FixtureSite


class SessionSite(FixtureSite):
    """The fixture site whose login pages take their commands by session: the page at /micro
    with the cookie sid=N asks for role "/micro-N", so that each account's page gets its own."""

    def _handle(self, handler):
        cookie = handler.headers.get("Cookie", "")
        if handler.path.startswith("/command?") and cookie.startswith("sid="):
            handler.path = handler.path.replace("role=%2Fmicro&", f"role=%2Fmicro-{cookie[4:]}&")
        super()._handle(handler)


class TwoAccounts(ClientCase):
    def setUp(self):
        super().setUp()
        self.sessions = 0

        def login(handler, query):
            # A session cookie (no expiry) for a browser that comes without one.
            headers = {"Content-Type": "text/html; charset=utf-8"}
            if "sid=" not in handler.headers.get("Cookie", ""):
                self.sessions += 1
                headers["Set-Cookie"] = f"sid={self.sessions}; Path=/"
            with open(os.path.join(PAGES_DIR, "remote.html"), "rb") as f:
                return 200, headers, f.read()

        self.site = SessionSite(OPERATOR_PORT, {"/micro": login, "/game": "remote.html"})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.start_client()
        self.first_launcher = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the first login page")

    def second_client(self):
        self.click_control(self.first_launcher, "FormLogin.xml", "secondaccountbtn")
        launcher = self.display.window("Orvenhal · 2")
        pid = int(self.display.run("xdotool", "getwindowpid", str(launcher)).strip())
        self.addCleanup(self.stop_pid, pid)
        return launcher, pid

    @staticmethod
    def stop_pid(pid):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass

    def game_cookies(self):
        return [h.get("Cookie", "") for p, h in self.site.requests_to("/game")]

    def test_two_accounts_keep_their_own_cookies_and_share_the_boss_key(self):
        launcher2, pid2 = self.second_client()
        with open(f"/proc/{pid2}/cmdline") as f:
            self.assertIn("--account=2", f.read().replace("\0", " "))
        wait_for(lambda: len(self.site.report_values("loaded")) >= 2, "the second login page")
        folder = os.path.join(self.workdir, "home", ".config", "Orvenhal", "account-2")
        self.assertTrue(os.path.exists(os.path.join(folder, "orvenhal.lock")))

        game = OPERATOR_URL + "/game?client=2"
        self.site.send("/micro-1", "go:" + game + "&who=first")
        wait_for(lambda: len(self.game_cookies()) >= 1, "one account in the game")
        self.site.send("/micro-2", "go:" + game + "&who=second")
        wait_for(lambda: len(set(self.game_cookies())) >= 2, "both accounts in the game")
        # Each account's own session, never the other's.
        self.assertEqual(sorted(set(self.game_cookies())), ["sid=1", "sid=2"])

        def games():
            first = [w for w in self.display.windows(name="^Orvenhal$", pid=self.client.pid)
                     if w != self.first_launcher]
            second = [w for w in self.display.windows(name="^Orvenhal · 2$", pid=pid2)
                      if w != launcher2]
            return first + second if first and second else None

        games = wait_for(games, "both game windows")
        self.screenshot("two-accounts")
        self.display.key("ctrl+alt+b")
        wait_for(lambda: not any(self.display.is_viewable(w) for w in games),
                 "the boss key to hide both games")
        self.display.key("ctrl+alt+b")
        wait_for(lambda: all(self.display.is_viewable(w) for w in games),
                 "both games to come back")
        # The in-game keys pass between the accounts with the active window, unreported (the
        # second client, started by the first, writes to the same standard error).
        self.assertNotIn("Orvenhal: keys:", self.client.output())

    def test_a_plain_second_launch_still_hands_over_to_the_first_account(self):
        second = self.start([os.path.join(build_dir(), "orvenhal")], "again")
        self.assertEqual(second.wait_exit(30), 0, second.output()[-2000:])
        self.assertEqual(self.display.windows(name="^Orvenhal · 2$"), [])


if __name__ == "__main__":
    unittest.main()
