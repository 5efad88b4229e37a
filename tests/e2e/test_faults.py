"""What the network, the engine and the desktop do to a player's client: it survives, says
what happened, and gets going again without a restart."""

import json
import os
import signal
import socket
import threading
import unittest
import urllib.request

from harness import (ClientCase, OPERATOR_PORT, OPERATOR_URL, descendants, holds_for, wait_for,
                     _cmdline)
from fixture_site import FixtureSite
from test_browser_client import closed_port


class SilentServer:
    """Accepts connections on the operator's port and never answers."""

    def __init__(self, port):
        self.sock = socket.socket()
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("127.0.0.1", port))
        self.sock.listen(16)
        self.accepted = []
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.accepted.append(conn)

    def close(self):
        # shutdown() wakes the thread blocked in accept(); close() alone would not free the port.
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()
        self.thread.join(5)
        for conn in self.accepted:
            conn.close()


class DebuggedClientCase(ClientCase):
    def start_debugged(self, extra_env=None):
        self.debug_port = closed_port()
        self.start_client(extra_env={
            "QTWEBENGINE_REMOTE_DEBUGGING": f"127.0.0.1:{self.debug_port}", **(extra_env or {})})

    def pages(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.debug_port}/json", timeout=5) as r:
            return [p for p in json.load(r) if p.get("type") == "page"]


class SiteDownAtStart(DebuggedClientCase):
    def test_refused_then_back_after_f5(self):
        self.start_debugged()
        page = self.login_browser()
        login = OPERATOR_URL + "/micro"
        # Refused: the error page stands at the login address.
        wait_for(lambda: self.display.pixel(*self.inside(page)) == (255, 255, 255),
                 "the white error page")
        self.assertEqual([p["url"] for p in self.pages()], [login])
        self.screenshot("site-down")
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}) as site:
            self.display.click(*self.inside(page))
            self.display.key("F5")
            wait_for(lambda: site.report_values("loaded"), "the login page once the site is back")
        self.assertTrue(self.client.running())

    def test_a_server_that_never_answers_then_back_after_f5(self):
        silent = SilentServer(OPERATOR_PORT)
        try:
            self.start_debugged()
            page = self.login_browser()
            wait_for(lambda: silent.accepted, "the client to connect")
        finally:
            silent.close()
        # The connection dropped: the load failed, and the error page stands at the address.
        wait_for(lambda: self.display.pixel(*self.inside(page)) == (255, 255, 255),
                 "the white error page")
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}) as site:
            self.display.click(*self.inside(page))
            self.display.key("F5")
            wait_for(lambda: site.report_values("loaded"), "the login page once the site answers")
        self.assertTrue(self.client.running())

    def test_the_error_page_asks_nothing_of_the_address_that_failed(self):
        # The server takes each request and drops it unanswered: the login page fails, and any
        # further request at its address (an icon, a resource of the error page) shows here.
        def drop(handler, query):
            handler.close_connection = True
            handler.connection.shutdown(socket.SHUT_RDWR)
            raise ConnectionResetError()

        with FixtureSite(OPERATOR_PORT, {"/micro": drop}) as site:
            self.start_debugged()
            page = self.login_browser()
            wait_for(lambda: self.display.pixel(*self.inside(page)) == (255, 255, 255),
                     "the white error page")
            self.assertEqual([p["url"] for p in self.pages()], [OPERATOR_URL + "/micro"])
            holds_for(lambda: [p for p in site.requested("/") if p != "/micro"] == [],
                      "a request of the error page", 3)

    def inside(self, wid):
        # The login browser's window by its name, not by `wid`: with OpenGL, Qt makes the native
        # window anew once when the first browser view is put into it.
        x, y, w, h = self.display.geometry(self.login_browser())
        return x + w // 2, y + h - 40


class RendererDies(DebuggedClientCase):
    def test_the_game_window_says_the_game_stopped_and_the_launcher_still_works(self):
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html", "/game": "remote.html"}) as site:
            self.start_debugged()
            launcher = self.launcher()
            wait_for(lambda: site.report_values("loaded"), "the login page")
            url = OPERATOR_URL + "/game?client=2&crash=1"
            site.send("/micro", "go:" + url)
            wait_for(lambda: url in site.report_values("loaded"), "the game page")
            game = self.display.window("Orvenhal", pid=self.client.pid)
            # The login page and the game may share a renderer (one site, one process): both die.
            for pid in wait_for(self.renderers, "the renderers"):
                os.kill(pid, signal.SIGKILL)
            wait_for(lambda: any("The game stopped" in p["title"] for p in self.pages()),
                     "the page that says the game stopped")
            self.screenshot("game-stopped")
            self.assertTrue(self.display.is_viewable(game))
            # The way back: its reload link goes to the game's address again.
            site.reports.clear()
            x, y, w, h = self.display.geometry(game)
            self.display.click(x + w // 2, y + h // 2)
            self.display.key("F5")
            wait_for(lambda: url in site.report_values("loaded"), "the game page again")
            self.click_control(game, "FormGame.xml", "closebtn")
            wait_for(lambda: self.display.is_viewable(launcher), "the launcher to come back")

    def renderers(self):
        # The engine forks its renderers from a zygote, and the fork keeps the zygote's command
        # line: a renderer is a process whose parent is a zygote.
        zygotes = {p for p in descendants(self.client.pid) if "--type=zygote" in _cmdline(p)}
        return [p for z in zygotes for p in descendants(z)]


class PageHangs(ClientCase):
    def test_f5_leaves_a_login_page_stuck_in_script(self):
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}) as site:
            self.start_client()
            wait_for(lambda: site.report_values("loaded"), "the login page")
            site.send("/micro", "hang:")
            wait_for(lambda: site.report_values("hung"), "the page to go into its loop")
            loads = len(site.report_values("loaded"))
            x, y, w, h = self.display.geometry(self.login_browser())
            self.display.click(x + w // 2, y + h - 40)
            self.display.key("F5")
            wait_for(lambda: len(site.report_values("loaded")) > loads,
                     "the login page loaded again in a fresh renderer", timeout=30)
            self.assertTrue(self.client.running())

    def test_f5_leaves_a_game_page_stuck_in_script(self):
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html", "/game": "remote.html"}) as site:
            self.start_client()
            wait_for(lambda: site.report_values("loaded"), "the login page")
            url = OPERATOR_URL + "/game?client=2"
            site.send("/micro", "go:" + url)
            wait_for(lambda: url in site.report_values("loaded"), "the game page")
            game = self.display.window("Orvenhal", pid=self.client.pid)
            site.send("/game", "hang:")
            wait_for(lambda: site.report_values("hung"), "the game page to go into its loop")
            loads = site.report_values("loaded").count(url)
            x, y, w, h = self.display.geometry(game)
            self.display.click(x + w // 2, y + h // 2)
            self.display.key("F5")
            wait_for(lambda: site.report_values("loaded").count(url) > loads,
                     "the game page loaded again in a fresh renderer", timeout=30)
            self.assertTrue(self.client.running())


class PageGrows(DebuggedClientCase):
    def test_a_renderer_past_the_memory_bound_is_stopped(self):
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}) as site:
            # A low bound, so that the test costs the machine little; the page stops at 1 GiB
            # by itself should the client let it grow.
            self.start_debugged({"ORVENHAL_RENDERER_MEMORY_LIMIT_MIB": "400"})
            wait_for(lambda: site.report_values("loaded"), "the login page")
            site.send("/micro", "grow:1024")
            wait_for(lambda: any("The game stopped" in p["title"] for p in self.pages()),
                     "the page that says the game stopped", timeout=30)
            # And the player sees it: its dark background, where the login page was.
            x, y, w, h = self.display.geometry(self.login_browser())
            wait_for(lambda: self.display.pixel(x + 10, y + 10) == (11, 16, 32),
                     "the game-stopped page on the screen")
            self.screenshot("renderer-too-big")
            self.assertEqual(site.report_values("grown"), [])
            self.assertTrue(self.client.running())


class DataFolderCannotBeMade(ClientCase):
    def test_the_client_says_nothing_will_be_kept_and_starts(self):
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}) as site:
            blocker = os.path.join(self.workdir, "not-a-folder")
            with open(blocker, "w") as f:
                f.write("a file where the configuration folder should be\n")
            self.start_client(extra_env={"XDG_CONFIG_HOME": blocker})
            wait_for(lambda: "nothing" in self.client.output() and "kept" in self.client.output(),
                     "the message that nothing will be kept")
            box = wait_for(lambda: self.display.windows(name="^Orvenhal$", pid=self.client.pid),
                           "the message box")[0]
            self.display.key("Return", window=box)
            self.launcher()
            wait_for(lambda: site.report_values("loaded"), "the login page")


if __name__ == "__main__":
    unittest.main()
