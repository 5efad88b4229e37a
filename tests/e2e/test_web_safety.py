"""Web safety, tried as a hostile page would: the player's files, a public page reaching for
this machine, game addresses that are no web addresses, a flood of pop-ups; and the client's
own care of what it keeps: the profile folder, session cookies, the lock, no display."""

import os
import shutil
import socket
import stat
import subprocess
import urllib.parse
import unittest

from harness import ClientCase, LOGIN_OFFSET, OPERATOR_PORT, OPERATOR_URL, build_dir, cmake_setting, \
    holds_for, is_root, wait_for
from fixture_site import FixtureSite
from test_browser_client import closed_port

PUBLIC_HOST = "public.test"  # a name, so a public address to the client; served from loopback
PUBLIC_URL = f"http://{PUBLIC_HOST}:{OPERATOR_PORT}"


def bounce(handler, query):
    return 302, {"Location": query["to"]}, b""


def hit(handler, query):
    return 200, {"Content-Type": "text/plain", "Access-Control-Allow-Origin": "*"}, b"hit"


class HostilePageCase(ClientCase):
    routes = {}

    def setUp(self):
        super().setUp()
        routes = {"/micro": "remote.html", "/game": "remote.html", "/bounce": bounce, "/hit": hit}
        routes.update(self.routes)
        self.site = FixtureSite(OPERATOR_PORT, routes)
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.start_client(extra_env={
            # The public name leads to the test site on loopback; nothing else is mapped.
            "QTWEBENGINE_CHROMIUM_FLAGS": f'--host-resolver-rules="MAP {PUBLIC_HOST} 127.0.0.1"'})
        self.launcher_wid = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page")

    def round_trip(self, fact="url"):
        """The login page answers a question: it is still there and still running."""
        before = len(self.site.report_values(fact))
        self.site.send("/micro", "report:" + fact)
        return wait_for(lambda: self.site.report_values(fact)[before:], f"the page's {fact}")[0]


class LocalFiles(HostilePageCase):
    routes = {"/local": "local_files.html"}

    def setUp(self):
        super().setUp()
        self.secrets = os.path.join(self.workdir, "secrets")
        os.makedirs(self.secrets)
        self.secret = os.path.join(self.secrets, "id_test")
        with open(self.secret, "w") as f:
            f.write("SECRET-KEY-MATERIAL\n")

    def test_frames_and_requests_read_no_file(self):
        targets = ["file://" + self.secret, "file://" + self.secrets + "/",
                   "file:///etc/passwd", "file://" + os.path.join(self.workdir, "home", ".config")]
        url = OPERATOR_URL + "/local?targets=" + urllib.parse.quote(",".join(targets))
        self.site.send("/micro", "frame:" + url)
        wait_for(lambda: "local_files" in self.site.report_values("done"), "every attempt to end")
        self.assertEqual(self.site.requested("/leak"), [])

    def test_navigations_to_files_show_nothing_and_open_no_game(self):
        login = self.site.report_values("loaded")[-1]
        for target in ["file://" + self.secret, "file://" + self.secrets + "/",
                       "file:///etc/passwd?client=2", "file:///etc/passwd#client=3",
                       "filesystem:" + OPERATOR_URL + "/x", "view-source:file:///etc/passwd"]:
            self.site.send("/micro", "go:" + target)
            self.site.send("/micro", "frame:" + target)
            # The page that asked is still the page shown, twice over (the second question
            # comes after the navigation would long have been made).
            self.assertEqual(self.round_trip(), login, target)
            self.assertEqual(self.round_trip(), login, target)
        self.assertTrue(self.display.is_viewable(self.launcher_wid))
        self.assertEqual(self.visible_windows("Orvenhal"), [self.launcher_wid])
        self.assertTrue(self.client.running())


class PrivateNetwork(HostilePageCase):
    routes = {"/private": "private_network.html"}

    def targets(self):
        # The engine writes every spelling of an address the same way before the guard sees it.
        return [f"http://127.0.0.1:{OPERATOR_PORT}", f"http://localhost:{OPERATOR_PORT}",
                f"http://[::ffff:127.0.0.1]:{OPERATOR_PORT}", f"http://2130706433:{OPERATOR_PORT}",
                f"http://0x7f.1:{OPERATOR_PORT}"]

    def run_probe(self, base, run, how="frame"):
        query = urllib.parse.urlencode({"targets": ",".join(self.targets()), "run": run})
        self.site.send("/micro", ("frame:" if how == "frame" else "go:") +
                       base + "/private?" + query)
        wait_for(lambda: run in self.site.report_values("done"), f"the {run} probe to end")
        return sorted(set((q.get("how"), q.get("to")) for q in self.hits(run)))

    def reads(self, run):
        return [q for q in self.queries("/read") if q.get("run") == run and q.get("text") == "hit"]

    def queries(self, prefix):
        return [dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(path).query))
                for path in self.site.requested(prefix)]

    def hits(self, run):
        found = []
        for path in self.site.requested("/hit"):
            query = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(path).query))
            if query.get("run") == run:
                found.append(query)
        return found

    def test_a_public_page_reaches_nothing_on_this_machine(self):
        # Served from loopback, the same page reaches every address (the demo site's case).
        reached = self.run_probe(OPERATOR_URL, "loopback")
        self.assertEqual(len(reached), 5 * len(self.targets()), reached)
        # Served from a public address, in a frame of the loopback login page (an advert) and
        # as the page itself: nothing, not even through a redirect of its own host.
        self.assertEqual(len(self.reads("loopback")), 2 * len(self.targets()))
        # Served from a public address, in a frame of the loopback login page (an advert) and
        # as the page itself: nothing, and nothing read. One exception the engine imposes: it
        # tells the guard of a redirect only once it has followed it, so a request that the
        # page's own server redirects to this machine may still go out; its answer is kept from
        # the page (the README says so).
        frame = self.run_probe(PUBLIC_URL, "public-frame")
        page = self.run_probe(PUBLIC_URL, "public-page", how="page")
        self.assertEqual([h for h in frame + page if h[0] != "redirect"], [])
        # The probe counts a refused frame as done after a while, the engine telling it nothing;
        # a frame that got through late would still show here.
        late = lambda: [q for run in ("public-frame", "public-page") for q in self.hits(run)
                        if q.get("how") == "frame"]
        holds_for(lambda: late() == [], "a frame of a public page reaching this machine", 5)
        self.assertEqual(self.reads("public-frame") + self.reads("public-page"), [])
        self.assertTrue(self.client.running())


def worker_script(handler, query):
    with open(os.path.join(os.path.dirname(__file__), "pages", "origins_worker.js"), "rb") as f:
        return 200, {"Content-Type": "text/javascript"}, f.read()


def secret(handler, query):
    # Another origin's answer that allows no other origin to read it.
    return 200, {"Content-Type": "text/plain"}, b"SECRET-OF-ANOTHER-ORIGIN"


class Origins(HostilePageCase):
    """Where the engine names no maker, or a page tries to pass for another: workers, a forged
    address, a blob: document and its data: frame, a sandboxed frame."""
    routes = {"/origins": "origins.html", "/origins_worker.js": worker_script,
              "/sandboxer": "sandboxer.html", "/secret": secret, "/read": hit}
    target = f"http://127.0.0.1:{OPERATOR_PORT}"

    def probe(self, mode, run, done, how="frame", base=PUBLIC_URL):
        url = base + "/origins?" + urllib.parse.urlencode(
            {"target": self.target, "run": run, "mode": mode})
        if how == "sandboxed":
            url = OPERATOR_URL + "/sandboxer?" + urllib.parse.urlencode({"src": url})
        self.site.send("/micro", "frame:" + url)
        for key in done:
            wait_for(lambda: run in self.site.report_values(key), f"{key} of the {run} probe")
        hits = [q for q in self.queries("/hit") if q.get("run") == run]
        reads = [q for q in self.queries("/read") if q.get("run") == run]
        return sorted(q.get("how") for q in hits), reads

    def queries(self, prefix):
        return [dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(path).query))
                for path in self.site.requested(prefix)]

    def test_nothing_reaches_this_machine_from_a_public_page_by_any_route(self):
        cases = [
            # mode, how it is shown, what says it has ended
            ("workers", "frame", ["shared-worker-done", "dedicated-worker-done"]),
            ("forge", "frame", ["forged", "forged-frame-done", "forged-page-done"]),
            ("blob", "frame", ["blob-page-done", "blob-frame-done"]),
            ("plain", "sandboxed", ["sandboxed-done"]),
        ]
        # First, before any public frame has been under the login page's site: served from this
        # machine, the same probe reaches it, so the probes do reach where allowed. Shared
        # workers are switched off (the engine does not show the client their WebSockets).
        hits, _ = self.probe("workers", "here", ["shared-worker-done", "dedicated-worker-done"],
                             base=OPERATOR_URL)
        self.assertEqual(hits, ["dedicated-worker-fetch", "dedicated-worker-websocket"])
        for mode, how, done in cases:
            with self.subTest(mode=mode):
                hits, reads = self.probe(mode, mode, done, how)
                self.assertEqual(hits, [], mode)
                self.assertEqual(reads, [], mode)
        # The forged address was refused by the engine itself (web security on).
        forged = [q for q in self.queries("/report") if q.get("forged") == "forge"]
        self.assertEqual([q["result"] for q in forged], ["refused"])
        self.assertTrue(self.client.running())

    def test_shared_workers_are_off(self):
        # Shared workers' WebSockets never reach the request guard, so a page has none; dedicated
        # workers and WebSockets, which the guard sees, stay.
        self.assertEqual(self.round_trip("transports"), "undefined,function,function")

    def answer_with_no_packet(self, command, fact, what):
        """The page's report of `fact` after `command`, given the port of a UDP listener on this
        machine (in place of "{port}"), once it is sure that no packet reached the listener."""
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as listener:
            listener.bind(("127.0.0.1", 0))
            listener.setblocking(False)
            self.site.send("/micro", command.format(port=listener.getsockname()[1]))
            answer = wait_for(lambda: self.site.report_values(fact), what)[0]
            # Loopback delivers at once: a packet sent before the answer is waiting by now.
            with self.assertRaises(BlockingIOError):
                listener.recv(4096)
        self.assertTrue(self.client.running())
        return answer

    def test_webtransport_sends_nothing(self):
        # Nor do WebTransport sessions. Qt WebEngine 6.4 takes the API away from pages; later
        # versions keep it whatever the client asks, and there a session fails before its first
        # packet.
        outcome = self.answer_with_no_packet("webtransport:https://127.0.0.1:{port}/session",
                                             "webtransport", "the session to end")
        self.assertTrue(outcome == "none: ReferenceError" or outcome.startswith("failed:"),
                        outcome)

    def test_webrtc_sends_nothing(self):
        # Nor do a peer connection's packets: gathering its candidates with a STUN server on
        # this machine finds none.
        self.assertEqual(self.answer_with_no_packet("webrtc:stun:127.0.0.1:{port}", "webrtc",
                                                    "the gathering to end"), "gathered 0")

    def test_another_origins_answer_is_read_only_with_the_unsafe_setting(self):
        # The login page (127.0.0.1) reads from localhost, another origin that sends no CORS
        # header: web security stops it, unless the build switched it off.
        self.site.send("/micro", "read:" + f"http://localhost:{OPERATOR_PORT}/secret")
        text = wait_for(lambda: self.site.report_values("read"), "the read to end")[0]
        unsafe = cmake_setting("ORVENHAL_UNSAFE_DISABLE_WEB_SECURITY") in ("ON", "TRUE", "1")
        self.assertEqual(text, "SECRET-OF-ANOTHER-ORIGIN" if unsafe else "refused")

    def test_a_public_page_over_http_has_no_service_worker(self):
        done = ["service-worker-done"]
        # Served from this machine (a secure context), the worker registers and reaches it,
        # WebSocket included: the probe does reach where allowed.
        hits, _ = self.probe("service", "here", done, base=OPERATOR_URL)
        self.assertEqual(hits, ["service-worker-fetch", "service-worker-websocket"])
        # A public name over plain http is no secure context: the page gets no service worker.
        hits, reads = self.probe("service", "public", done)
        registered = lambda run: [q["state"] for q in self.queries("/report")
                                  if q.get("registered") == run]
        self.assertEqual(registered("here"), ["yes"])
        self.assertEqual(registered("public"), ["none, secure context: false"])
        self.assertEqual((hits, reads), ([], []))
        self.assertTrue(self.client.running())


class GameAddresses(HostilePageCase):
    def test_only_a_web_address_opens_the_game(self):
        for target in ["file:///etc/passwd?client=2", "data:text/html,<p>client=2</p>",
                       "javascript:'client=2'", "about:blank#client=3"]:
            self.site.send("/micro", "frame:" + target)
        self.round_trip()
        self.round_trip()
        self.assertEqual(self.visible_windows("Orvenhal"), [self.launcher_wid])
        # And the web address does.
        url = OPERATOR_URL + "/game?client=2"
        self.site.send("/micro", "go:" + url)
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page")
        wait_for(lambda: not self.display.is_viewable(self.launcher_wid), "the launcher to hide")


class GameRedirect(HostilePageCase):
    def test_a_game_address_that_redirects_here_stops_there_also_after_f5(self):
        # A public game address whose server sends the game window on to a service on this
        # machine: a site of its own, so that anything the game window asks of it shows, its
        # error page's icon included.
        with FixtureSite(closed_port(), {"/hit": hit}) as service:
            here = service.url + "/hit?" + urllib.parse.urlencode({"run": "redirect"})
            game = PUBLIC_URL + "/bounce?" + urllib.parse.urlencode({"client": "2", "to": here})
            self.site.send("/micro", "go:" + game)
            bounces = lambda: [p for p in self.site.requested("/bounce") if "client=2" in p]
            wait_for(lambda: bounces(), "the game window's request")
            window = wait_for(lambda: [w for w in self.visible_windows("Orvenhal")
                                       if w != self.launcher_wid], "the game window")[0]
            # F5 there asks the game address again, never the address it was sent on to.
            x, y, w, h = self.display.geometry(window)
            self.display.click(x + w // 2, y + h // 2)
            self.display.key("F5")
            wait_for(lambda: len(bounces()) >= 2, "F5's request of the game address")
            holds_for(lambda: service.requested("/") == [],
                      "a request of the game window to the service", 3)
        self.assertTrue(self.client.running())


class PageConsole(HostilePageCase):
    def test_a_pages_console_goes_nowhere_unless_asked_and_then_escaped(self):
        # This client runs without ORVENHAL_PAGE_CONSOLE: the text reaches no output.
        self.site.send("/micro", "log:CONSOLE-MARKER-ONE")
        self.round_trip()
        holds_for(lambda: "CONSOLE-MARKER-ONE" not in self.client.output(),
                  "the page's console text in the client's output", 3)
        # Asked for, it comes escaped: no raw control bytes from the page.
        self.client.stop()
        self.start_client(name="console", extra_env={"ORVENHAL_PAGE_CONSOLE": "1"})
        self.launcher()
        self.site.send("/micro", "log:CONSOLE-MARKER-TWO")
        line = wait_for(lambda: [l for l in self.client.output().splitlines()
                                 if "CONSOLE-MARKER-TWO" in l], "the console line")[0]
        self.assertIn("\\x1b[31mCONSOLE-MARKER-TWO\\x07", line)
        self.assertNotIn("\x1b", line)


class PopupFlood(HostilePageCase):
    def test_five_hundred_popups_start_five_programs_and_the_client_answers(self):
        self.site.send("/micro", "popups:500:" + OPERATOR_URL + "/p")
        wait_for(lambda: self.site.report_values("flooded"), "the flood")
        wait_for(lambda: len(self.recorder.calls()) >= 5, "the first pop-ups in the browser")
        # Still answering, at once, and its windows still there.
        for _ in range(3):
            self.round_trip("title")
        self.assertTrue(self.display.is_viewable(self.launcher_wid))
        calls = self.recorder.calls()
        self.assertEqual(len(calls), 5, [c[0] for c in calls])
        self.assertEqual([c[0] for c in calls],
                         [OPERATOR_URL + f"/p?n={n}" for n in range(5)])


class BlankLauncher(HostilePageCase):
    def test_f5_on_a_blank_or_blocked_page_loads_the_login_page(self):
        # A blank page has no address to load again. (A navigation to a local scheme, with web
        # security on, is refused by the engine and leaves the login page where it is:
        # LocalSchemes covers it.)
        for target in ["about:blank"]:
            loads = len(self.site.report_values("loaded"))
            page = self.login_browser()
            left = len(self.site.report_values("left"))
            self.site.send("/micro", "go:" + target)
            wait_for(lambda: len(self.site.report_values("left")) > left,
                     "the login page to be left for " + target)
            x, y, w, h = self.display.geometry(page)
            self.display.click(x + w // 2, y + h // 2)
            self.display.key("F5")
            wait_for(lambda: len(self.site.report_values("loaded")) > loads,
                     "the login page again after " + target)
            self.assertTrue(self.site.report_values("loaded")[-1].endswith("/micro"))


class Profile(ClientCase):
    def data_folder(self):
        return os.path.join(self.workdir, "home", ".config", "Orvenhal")

    def test_a_folder_that_cannot_be_written_is_said_so(self):
        folder = self.data_folder()
        os.makedirs(folder)
        if is_root():
            # The owner's bits do not hold root back; an immutable folder does.
            if subprocess.run(["chattr", "+i", folder]).returncode != 0:
                self.skipTest("this file system cannot make a folder immutable")
            self.addCleanup(subprocess.run, ["chattr", "-i", folder])
        else:
            os.chmod(folder, 0o500)
            self.addCleanup(os.chmod, folder, 0o700)
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}) as site:
            self.start_client()
            wait_for(lambda: "cannot create or use its data folder" in self.client.output() and
                     "nothing (logins, settings) will be kept" in self.client.output(),
                     "the message that nothing will be kept")
            box = wait_for(lambda: self.display.windows(name="^Orvenhal$", pid=self.client.pid),
                           "the message box")[0]
            self.display.key("Return", window=box)
            self.launcher()
            wait_for(lambda: site.report_values("loaded"), "the login page")
        self.assertEqual(os.listdir(folder), [])

    def test_a_looser_folder_is_made_private_and_the_lock_goes_at_exit(self):
        folder = self.data_folder()
        os.makedirs(folder)
        os.chmod(folder, 0o755)
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}) as site:
            self.start_client()
            launcher = self.launcher()
            wait_for(lambda: site.report_values("loaded"), "the login page")
            self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700)
            self.assertTrue(os.path.exists(os.path.join(folder, "orvenhal.lock")))
            self.click_control(launcher, "FormLogin.xml", "closebtn")
            self.assertEqual(self.client.wait_exit(30), 0)
        self.assertFalse(os.path.exists(os.path.join(folder, "orvenhal.lock")))
        self.assertEqual([f for f in os.listdir(os.path.join(self.workdir, "runtime"))
                          if f.endswith(".lock")], [])

    def test_session_cookies_end_with_the_session(self):
        def welcome(handler, query):
            with open(os.path.join(os.path.dirname(__file__), "pages", "remote.html"), "rb") as f:
                body = f.read()
            return 200, {"Content-Type": "text/html; charset=utf-8",
                         "Set-Cookie": "session=yes; Path=/"}, body

        def keep(handler, query):
            return 200, {"Content-Type": "text/plain",
                         "Set-Cookie": "kept=yes; Max-Age=86400; Path=/"}, b"ok"

        def cookies(site):
            with site._lock:
                return [h.get("Cookie", "") for _, h in site.requests]

        with FixtureSite(OPERATOR_PORT, {"/micro": welcome, "/keep": keep}) as site:
            self.start_client(name="first")
            launcher = self.launcher()
            wait_for(lambda: site.report_values("loaded"), "the login page")
            again = OPERATOR_URL + "/micro?again=1"
            site.send("/micro", "go:" + again)
            # The next command to the page that has loaded: one poll can carry both, and a frame
            # added to the page that is leaving never loads.
            wait_for(lambda: again in site.report_values("loaded"), "the page again")
            # Both cookies set: the session one by the page, the lasting one by a request.
            site.send("/micro", "frame:" + OPERATOR_URL + "/keep")
            wait_for(lambda: any("session=yes" in c and "kept=yes" in c for c in cookies(site)),
                     "both cookies in a request")
            self.click_control(launcher, "FormLogin.xml", "closebtn")
            self.assertEqual(self.client.wait_exit(30), 0)
            with site._lock:
                site.requests.clear()
                site.reports.clear()
            self.start_client(name="second")
            self.launcher()
            wait_for(lambda: site.report_values("loaded"), "the login page after the restart")
            sent = cookies(site)
            self.assertTrue(any("kept=yes" in c for c in sent), sent)
            self.assertFalse(any("session=yes" in c for c in sent[:1]), sent)


class NoDisplay(unittest.TestCase):
    def test_says_so_and_ends_with_1(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["QT_QPA_PLATFORM"] = "xcb"
        home = os.path.join(build_dir(), "no-display-home")
        shutil.rmtree(home, ignore_errors=True)
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        env["HOME"] = home
        env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
        result = subprocess.run([os.path.join(build_dir(), "orvenhal")], env=env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("orvenhal: cannot open a window: no graphical display could be opened "
                      "(DISPLAY is not set)", result.stderr)


if __name__ == "__main__":
    unittest.main()
