"""The benchmark's web site on loopback: the pages in bench/site/, an endpoint that pages report
their measurements to (stamped with the site's clock on arrival), and a command channel that pages
wait on by long polling, so that a page idling for a measurement costs no CPU on polling.

Pages are addressed one by one (each load makes up an id of its own), not by role: a page that has
navigated away may leave its long poll behind in the server for a while, and a command must never
be taken by such a leftover.
"""

import http.server
import json
import os
import sys
import threading
import time
import urllib.parse

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "site")
ROUTES = {"/micro": "micro.html", "/game": "game.html", "/phaser": "phaser.html",
          "/keys": "keys.html", "/engine": "engine.html"}
# Files of the game engines from npm (bench/games.py installs them), under /engines/.
ENGINES_PREFIX = "/engines/"
TYPES = {".js": "text/javascript", ".map": "application/json", ".json": "application/json"}
# How long a command poll is held open before the page is told "nothing" and asks again.
POLL_HOLD_SECONDS = 20.0


class BenchSite:
    """Serves bench/site on 127.0.0.1:`port`. Thread-safe: the server answers on its own threads,
    the runner reads reports and queues commands from its thread."""

    def __init__(self, port):
        self.port = port
        self.reports = []   # dicts: the page's query, plus "arrived" (time.time() on arrival)
        self.requests = []  # (arrival time, path with query)
        self._commands = {}  # page id -> command lines waiting for it
        self._changed = threading.Condition()
        self._closing = False
        self.engines = None  # the node_modules folder served under /engines/, once installed
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                try:
                    site._handle(self)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the page went away while its answer was on the way

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True

            def handle_error(self, request, client_address):
                # A browser drops its connections when a page goes or the program ends.
                if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
                    super().handle_error(request, client_address)

        self.server = Server(("127.0.0.1", port), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        with self._changed:
            self._closing = True
            self._changed.notify_all()
        self.server.shutdown()
        self.server.server_close()

    # ---- serving ----
    def _handle(self, handler):
        arrived = time.time()
        parsed = urllib.parse.urlsplit(handler.path)
        query = dict(urllib.parse.parse_qsl(parsed.query, keep_blank_values=True))
        with self._changed:
            self.requests.append((arrived, handler.path))
        content_type, body = "text/plain", b"ok"
        if parsed.path == "/report":
            query["arrived"] = arrived
            with self._changed:
                self.reports.append(query)
                self._changed.notify_all()
        elif parsed.path == "/command":
            body = "\n".join(self._take_commands(query.get("id", ""))).encode("utf-8")
        elif parsed.path in ROUTES:
            with open(os.path.join(PAGES, ROUTES[parsed.path]), "rb") as f:
                body = f.read()
            content_type = "text/html; charset=utf-8"
        elif parsed.path.startswith(ENGINES_PREFIX) and self._engine_file(parsed.path):
            path = self._engine_file(parsed.path)
            with open(path, "rb") as f:
                body = f.read()
            content_type = TYPES.get(os.path.splitext(path)[1], "application/octet-stream")
        elif parsed.path == "/favicon.ico":
            content_type, body = "image/x-icon", b""
        else:
            self._answer(handler, 404, "text/html", b"<html><body>not here</body></html>")
            return
        self._answer(handler, 200, content_type, body)

    def _engine_file(self, url_path):
        """The file below the engines' folder that `url_path` names, or None: nothing outside
        that folder is ever served."""
        if self.engines is None:
            return None
        root = os.path.realpath(self.engines)
        path = os.path.realpath(os.path.join(root, urllib.parse.unquote(
            url_path[len(ENGINES_PREFIX):])))
        return path if path.startswith(root + os.sep) and os.path.isfile(path) else None

    @staticmethod
    def _answer(handler, status, content_type, body):
        handler.send_response(status)
        handler.send_header("Content-Type", content_type)
        handler.send_header("Content-Length", str(len(body)))
        # Every load of a page is a real load: neither browser may answer it from its cache.
        handler.send_header("Cache-Control", "no-store")
        handler.end_headers()
        handler.wfile.write(body)

    def _take_commands(self, page_id):
        deadline = time.monotonic() + POLL_HOLD_SECONDS
        with self._changed:
            while not self._commands.get(page_id) and not self._closing:
                left = deadline - time.monotonic()
                if left <= 0:
                    return []
                self._changed.wait(left)
            return self._commands.pop(page_id, [])

    # ---- the runner's side ----
    def send(self, page_id, command):
        """Queues a command line ("go:URL", "frames") for the page load `page_id`."""
        with self._changed:
            self._commands.setdefault(page_id, []).append(command)
            self._changed.notify_all()

    def mark(self):
        """A position in the report list; `wait_report` looks only at reports after it."""
        with self._changed:
            return len(self.reports)

    def wait_report(self, match, after, what, timeout=60.0):
        """The first report after position `after` for which `match(report)` holds."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                for report in self.reports[after:]:
                    if match(report):
                        return report
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"timed out after {timeout:.0f} s waiting for {what}")
                self._changed.wait(min(left, 0.5))

    def requests_since(self, since):
        """(arrival time, path) of the requests that arrived at or after time.time() `since`."""
        with self._changed:
            return [(t, p) for t, p in self.requests if t >= since]

    def reports_since(self, after):
        with self._changed:
            return list(self.reports[after:])

    def dump(self):
        with self._changed:
            return json.dumps(self.reports[-20:], indent=1)
