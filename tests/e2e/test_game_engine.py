"""A game made with a real engine nobody here wrote (Phaser, from npm, the version pinned for the
benchmarks) plays in the game window: the engine gets the WebGL renderer it asks for, on the GPU
or, on the tests' display, on the software rasterizer; its picture reaches the screen; and its
own keyboard input hears keys typed with no click into the page."""

import os
import sys
import unittest

from harness import ClientCase, OPERATOR_PORT, OPERATOR_URL, build_dir, wait_for
from fixture_site import FixtureSite

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from games import install  # noqa: E402  (npm ci of bench/engines into the build tree)

MAGENTA = (255, 0, 255)


class PhaserGame(ClientCase):
    @classmethod
    def setUpClass(cls):
        cls.phaser = os.path.join(install(build_dir()), "phaser", "dist", "phaser.min.js")

    def setUp(self):
        super().setUp()

        def engine(handler, query):
            with open(self.phaser, "rb") as f:
                return 200, {"Content-Type": "text/javascript"}, f.read()
        self.site = FixtureSite(OPERATOR_PORT, {"/micro": "remote.html", "/game": "phaser_game.html",
                                                "/engines/phaser.min.js": engine})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.start_client()
        self.launcher_wid = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page to load")

    def play(self, renderer, address):
        self.site.send("/micro", "go:" + OPERATOR_URL + address)
        # The launcher, of the same title, goes when the game window comes.
        wait_for(lambda: not self.display.is_viewable(self.launcher_wid), "the launcher to hide")
        game = self.display.window("Orvenhal", pid=self.client.pid)
        ran = wait_for(lambda: self.site.report_values("phaser")
                       or self.site.report_values("phaser_error"), "Phaser to start")
        self.assertEqual(ran, [renderer], self.site.report_values("phaser_error"))
        x, y, w, h = self.display.geometry(game)
        try:
            # The middle of the window: the game filled the view it was shown in.
            wait_for(lambda: self.display.pixel(x + w // 2, y + h // 2) == MAGENTA,
                     "the game's picture on the screen")
        except AssertionError as failure:
            self.screenshot("phaser-" + renderer)
            raise AssertionError(f"{failure}; the game was made for a view of "
                                 f"{self.site.report_values('phaser_size')} in a window of "
                                 f"{w}x{h}") from failure
        return game

    def test_a_phaser_game_draws_with_webgl_and_hears_keys_without_a_click(self):
        game = self.play("webgl", "/game?client=2")
        wait_for(lambda: self.display.active_window() == game, "the game window to be active")
        self.display.key("Left", "Right", "space")
        heard = wait_for(lambda: len(self.site.report_values("phaser_key")) == 3 and
                         self.site.report_values("phaser_key"), "Phaser to hear the keys",
                         timeout=10)
        self.assertEqual(sorted(heard), sorted(["ArrowLeft", "ArrowRight", " "]))

    def test_a_phaser_game_draws_with_its_canvas_renderer(self):
        self.play("canvas", "/game?client=2&renderer=canvas")


if __name__ == "__main__":
    unittest.main()
