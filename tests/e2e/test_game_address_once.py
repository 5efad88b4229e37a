"""A game address is requested once, by the game window: the login page's browser reports it and
stays where it is. A login page that forwards a logged-in player to the game at once (script,
frame, HTTP redirect) is reloaded once for the game, not on every report, and once the player
has closed the game the launcher stays."""

import threading
import unittest

from harness import ClientCase, OPERATOR_PORT, OPERATOR_URL, holds_for, wait_for
from fixture_site import FixtureSite

# Long enough to see the reload loop this guards against (a reload about every 2 s).
WATCH_SECONDS = 5


class GameAddressOnce(ClientCase):
    def setUp(self):
        super().setUp()
        self.tickets = {}
        self.hold_reload = None  # an Event: the login page's reload for the game waits for it
        self.site = FixtureSite(OPERATOR_PORT, {
            "/micro": self.login_page, "/login": self.log_in, "/game": self.game_page})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.start_client()
        self.launcher_wid = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page to load")

    @staticmethod
    def page(name):
        with open(f"pages/{name}", "rb") as f:
            return 200, {"Content-Type": "text/html; charset=utf-8"}, f.read()

    def login_page(self, handler, query):
        how = self.player(handler)
        if how and self.hold_reload is not None and len(self.site.requested("/micro")) == 3:
            self.hold_reload.wait(60)
        if how == "redirect":
            return 302, {"Location": "/game?client=2&via=redirect"}, b""
        return self.page(f"forward_{how}.html" if how else "remote.html")

    @staticmethod
    def player(handler):
        for part in handler.headers.get("Cookie", "").split(";"):
            name, _, value = part.strip().partition("=")
            if name == "player":
                return value
        return None

    def log_in(self, handler, query):
        return 302, {"Location": "/micro", "Set-Cookie": f"player={query['how']}; Path=/"}, b""

    def game_page(self, handler, query):
        # An operator's one-time login ticket: the second request for it is refused.
        ticket = query.get("ticket")
        if ticket is not None:
            self.tickets[ticket] = self.tickets.get(ticket, 0) + 1
            if self.tickets[ticket] > 1:
                return 403, {"Content-Type": "text/plain"}, b"ticket spent"
        return self.page("remote.html")

    def game_window(self):
        wait_for(lambda: not self.display.is_viewable(self.launcher_wid), "the launcher to hide")
        return self.display.window("Orvenhal", pid=self.client.pid)

    def test_a_one_time_game_address_is_requested_once(self):
        url = OPERATOR_URL + "/game?client=2&ticket=t1"
        self.site.send("/micro", "go:" + url)
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page with its ticket")
        self.game_window()
        # The login page's reload for the game comes after anything its browser did with the
        # address; by then every request for the ticket has been made.
        wait_for(lambda: self.site.report_values("loaded").count(OPERATOR_URL + "/micro") >= 2,
                 "the login page to be back at its start")
        self.assertEqual(self.tickets, {"t1": 1})

    def check_forwarding_login_page(self, how):
        self.site.send("/micro", f"go:{OPERATOR_URL}/login?how={how}")
        url = f"{OPERATOR_URL}/game?client=2&via={how}"
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page")
        game = self.game_window()
        # Start, after logging in, and the one reload for the game.
        wait_for(lambda: len(self.site.requested("/micro")) >= 3, "the login page's reload")
        holds_for(lambda: len(self.site.requested("/micro")) == 3,
                  f"the hidden login page was reloaded again: {self.site.requested('/micro')}",
                  WATCH_SECONDS)
        self.assertEqual(len(self.site.requested("/game")), 1, self.site.requested("/game"))

        self.click_control(game, "FormGame.xml", "closebtn")
        wait_for(lambda: self.visible_windows("Orvenhal") == [self.launcher_wid],
                 "the launcher to come back and the game window to go")
        holds_for(lambda: self.visible_windows("Orvenhal") == [self.launcher_wid],
                  "a game window opened by itself after the game was closed", WATCH_SECONDS)
        self.assertEqual(len(self.site.requested("/micro")), 3, self.site.requested("/micro"))
        self.assertEqual(len(self.site.requested("/game")), 1, self.site.requested("/game"))
        self.assertTrue(self.client.running())

    def test_a_forward_after_the_game_was_closed_opens_nothing(self):
        # The player closes the game before the login page's reload for it has come back: its
        # forward then arrives with the launcher on screen.
        self.hold_reload = threading.Event()
        self.addCleanup(self.hold_reload.set)
        self.site.send("/micro", f"go:{OPERATOR_URL}/login?how=redirect")
        game = self.game_window()
        wait_for(lambda: len(self.site.requested("/micro")) >= 3, "the login page's reload")
        self.click_control(game, "FormGame.xml", "closebtn")
        wait_for(lambda: self.visible_windows("Orvenhal") == [self.launcher_wid],
                 "the launcher to come back and the game window to go")
        self.hold_reload.set()
        holds_for(lambda: self.visible_windows("Orvenhal") == [self.launcher_wid],
                  "a game window opened by itself after the game was closed", WATCH_SECONDS)
        self.assertEqual(len(self.site.requested("/game")), 1, self.site.requested("/game"))

    def test_a_login_page_forwarding_by_script(self):
        self.check_forwarding_login_page("script")

    def test_a_login_page_forwarding_by_frame(self):
        self.check_forwarding_login_page("frame")

    def test_a_login_page_forwarding_by_http_redirect(self):
        self.check_forwarding_login_page("redirect")


if __name__ == "__main__":
    unittest.main()
