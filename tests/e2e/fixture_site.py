"""A local web site for end-to-end tests: fixture pages from files, on loopback, with an endpoint
that pages report to (`/report?...`) and a log of every request the browser made."""

import http.server
import os
import threading
import time
import urllib.parse

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")


class FixtureSite:
    """Serves tests/e2e/pages on 127.0.0.1:`port`. `routes` maps a path to a page file or to a
    function (handler, query) -> (status, headers, body) for pages that must be made per test."""

    def __init__(self, port, routes=None):
        self.port = port
        self.routes = dict(routes or {})
        self.requests = []  # (path with query, headers)
        self.reports = []   # query dicts posted to /report
        self.commands = {}  # page role (its path) -> command lines waiting for it
        self._lock = threading.Lock()
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def handle_one_request(self):
                # As the standard handler, with room for the long addresses that the hostile
                # tests send (its own limit is 64 kB a request line; a browser's is 2 MB).
                try:
                    self.raw_requestline = self.rfile.readline(4 * 1024 * 1024)
                    if not self.raw_requestline:
                        self.close_connection = True
                        return
                    if not self.parse_request():
                        return
                    method = getattr(self, "do_" + self.command, None)
                    if method is None:
                        self.send_error(501)
                        return
                    method()
                    self.wfile.flush()
                except (TimeoutError, ConnectionResetError):
                    self.close_connection = True

            def do_GET(self):
                try:
                    site._handle(self)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the page navigated away while its request was answered

            def do_POST(self):
                # A beacon (navigator.sendBeacon): its query is what counts, its body is dropped.
                self.rfile.read(int(self.headers.get("Content-Length") or 0))
                self.do_GET()

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()

    def _handle(self, handler):
        parsed = urllib.parse.urlsplit(handler.path)
        query = dict(urllib.parse.parse_qsl(parsed.query, keep_blank_values=True))
        with self._lock:
            self.requests.append((handler.path, dict(handler.headers)))
            if parsed.path == "/report":
                self.reports.append(query)
        status, headers, body = 200, {"Content-Type": "text/plain"}, b"ok"
        route = self.routes.get(parsed.path)
        if parsed.path == "/command":
            with self._lock:
                body = "\n".join(self.commands.pop(query.get("role", ""), []))
        elif callable(route):
            status, headers, body = route(handler, query)
        elif route is not None:
            with open(os.path.join(PAGES, route), "rb") as f:
                body = f.read()
            headers = {"Content-Type": "text/html; charset=utf-8"}
        elif parsed.path not in ("/report", "/command"):
            status, body = 404, b"<html><body>not here</body></html>"
            headers = {"Content-Type": "text/html"}
        if isinstance(body, str):
            body = body.encode("utf-8")
        handler.send_response(status)
        for key, value in headers.items():
            handler.send_header(key, value)
        handler.send_header("Content-Length", str(len(body)))
        if not any(key.lower() == "cache-control" for key in headers):
            handler.send_header("Cache-Control", "no-store")
        handler.end_headers()
        handler.wfile.write(body)

    def requested(self, path_prefix):
        with self._lock:
            return [p for p, _ in self.requests if p.startswith(path_prefix)]

    def requests_to(self, path_prefix):
        """(path, headers) of every request whose path starts with `path_prefix`."""
        with self._lock:
            return [(p, h) for p, h in self.requests if p.startswith(path_prefix)]

    def report_values(self, key):
        with self._lock:
            return [r[key] for r in self.reports if key in r]

    def send(self, role, command):
        """Queues a command ("go:URL", "popup:URL", "frame:URL", "title:TEXT", "report:FACT")
        for the remote page at path `role`."""
        with self._lock:
            self.commands.setdefault(role, []).append(command)
