"""The game has the keyboard whenever its window is the active window: keys typed right after it
opens, after the boss key brought it back, after full-screen mode and its bar, and after another
program had the focus reach the game page with no click into it. The page also gets WebGL that
draws, and its sound starts without a click."""

import string
import subprocess
import time
import unittest

from harness import SCREEN_H, SCREEN_W, wait_for
from test_game_window import GameWindowCase

KEYS = ["a", "s", "d"]
# Three and a half seconds of typing: longer than the bar stays down after it opens.
STREAM = list(string.ascii_lowercase + "0123456789")[:35]


class GameKeyboard(GameWindowCase):
    def assert_keys_reach_the_page(self, situation):
        self.site.reports.clear()
        wait_for(lambda: self.display.active_window() == self.game,
                 f"the game window to be active {situation}")
        self.display.key(*KEYS)
        try:
            # Each key is its own report; they may arrive in any order.
            wait_for(lambda: sorted(self.site.report_values("key")) == sorted(KEYS),
                     f"the page to get the keys {situation}", timeout=10)
        except AssertionError as failure:
            self.screenshot("keys-" + situation.replace(" ", "-"))
            raise AssertionError(f"{failure}; the page got {self.site.report_values('key')}, "
                                 f"active window {self.display.active_window()}") from None

    def hide_by_the_boss_key_from_the_page(self):
        """The boss key pressed while the page has the keyboard: its Ctrl and Alt reach the page
        before the game hides, and their reports are waited for, so that none arrives among the
        keys typed after the game is back."""
        self.display.key("ctrl+alt+b")
        wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
        wait_for(lambda: {"Control", "Alt"} <= set(self.site.report_values("key")),
                 "the page's reports of the boss key's Ctrl and Alt")

    def test_keys_reach_the_page_without_a_click(self):
        self.assert_keys_reach_the_page("right after it opened")

        self.hide_by_the_boss_key_from_the_page()
        self.display.key("ctrl+alt+b")
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        self.assert_keys_reach_the_page("after the boss key")

        other = subprocess.Popen(["xmessage", "-title", "otherprogram", "another program"],
                                 env=self.display.env())
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        wid = self.display.window("otherprogram")
        self.display.run("xdotool", "windowactivate", "--sync", str(wid))
        wait_for(lambda: self.display.active_window() == wid, "the other program to be active")
        # Back to the game as from a taskbar: the other program stays open.
        self.display.run("xdotool", "windowactivate", "--sync", str(self.game))
        self.assert_keys_reach_the_page("after another program")

    def type_from(self, start, situation):
        """Types STREAM one key every 100 ms from 0.3 s after `start` (a monotonic time), as a
        player who starts playing at once, and checks that every key reaches the page."""
        self.site.reports.clear()
        # The schedule is the test's input, not a wait for the program.
        time.sleep(max(0.0, start + 0.3 - time.monotonic()))
        self.display.run("xdotool", "key", "--delay", "100", *STREAM)
        try:
            wait_for(lambda: sorted(self.site.report_values("key")) == sorted(STREAM),
                     f"every key to reach the page {situation}", timeout=10)
        except AssertionError as failure:
            self.screenshot("stream-" + situation.replace(" ", "-"))
            raise AssertionError(f"{failure}; the page got {self.site.report_values('key')}")

    def test_keys_reach_the_page_in_and_after_full_screen(self):
        before = self.display.geometry(self.game)
        entered = time.monotonic()
        self.click("fullscreenbtn")
        self.type_from(entered, "right after entering full screen")
        self.assertEqual(self.display.geometry(self.game), (0, 0, SCREEN_W, SCREEN_H))
        self.assertTrue(self.bar_shown())
        self.display.key("F5")  # still the browser's: the page loads again
        wait_for(lambda: self.url in self.site.report_values("loaded"),
                 "F5 to load the page again")

        self.hide_by_the_boss_key_from_the_page()  # and back to full screen
        back = time.monotonic()
        self.display.key("ctrl+alt+b")
        self.type_from(back, "after the boss key in full screen")
        self.assertEqual(self.display.geometry(self.game), (0, 0, SCREEN_W, SCREEN_H))

        self.display.key("F11")  # the way back while the page has the keys
        wait_for(lambda: self.display.geometry(self.game) == before, "the windowed placement")
        self.assert_keys_reach_the_page("after leaving full screen")

    def test_webgl_draws_and_sound_starts_without_a_click(self):
        self.site.send("/game", "report:webgl")
        pixels = wait_for(lambda: self.site.report_values("webgl"), "the page's WebGL")[-1]
        self.assertEqual(pixels, "255,0,0,255;255,0,0,255", "WebGL 1;2 read back")
        self.site.send("/game", "report:audio")
        self.assertEqual(wait_for(lambda: self.site.report_values("audio"), "audio")[-1],
                         "running")


if __name__ == "__main__":
    unittest.main()
