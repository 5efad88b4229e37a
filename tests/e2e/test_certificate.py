"""A site whose certificate is bad (self-signed, made at test time) is never shown: the login
page's browser and the game's show the client's error page, which names the address and what is
wrong with the certificate, and no request reaches the site."""

import os
import ssl
import subprocess
import unittest

from harness import OPERATOR_PORT, wait_for
from fixture_site import FixtureSite
from test_browser_client import closed_port
from test_faults import DebuggedClientCase


class SelfSignedSite(FixtureSite):
    """The fixture site over TLS with a certificate nobody vouches for."""

    def __init__(self, workdir, routes):
        super().__init__(closed_port(), routes)
        key, cert = os.path.join(workdir, "site.key"), os.path.join(workdir, "site.crt")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", key, "-out", cert], check=True, capture_output=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        self.server.socket = context.wrap_socket(self.server.socket, server_side=True)

    @property
    def url(self):
        return f"https://127.0.0.1:{self.port}"


class BadCertificate(DebuggedClientCase):
    def setUp(self):
        super().setUp()
        self.site = FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.bad = SelfSignedSite(self.workdir, {"/game": "remote.html", "/news": "remote.html"})
        self.bad.__enter__()
        self.addCleanup(self.bad.__exit__)
        self.start_debugged()
        self.launcher_wid = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page")

    def error_page(self, url):
        title = "证书错误 Certificate error · " + url
        return wait_for(lambda: [p for p in self.pages() if p["title"] == title],
                        f"the certificate error page for {url}")[0]

    def test_the_login_page_shows_the_error_page_and_never_goes_on(self):
        url = self.bad.url + "/news"
        self.site.send("/micro", "go:" + url)
        page = self.error_page(url)
        self.assertEqual(page["url"], url)
        self.screenshot("login-certificate")
        self.assertEqual(self.bad.requests, [], "no request reached the site")

    def test_the_game_page_shows_the_error_page_and_never_goes_on(self):
        url = self.bad.url + "/game?client=2"
        self.site.send("/micro", "go:" + url)
        self.error_page(url)
        wait_for(lambda: [w for w in self.visible_windows("Orvenhal") if w != self.launcher_wid],
                 "the game window")
        self.screenshot("game-certificate")
        self.assertEqual(self.bad.requests, [], "no request reached the site")


if __name__ == "__main__":
    unittest.main()
