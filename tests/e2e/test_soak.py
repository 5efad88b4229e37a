"""Soak: many rounds of entering and leaving the game, of full-screen mode and of the boss key.
No crash, no window or tray icon left behind, and memory that stays bounded. `make test` runs a
few rounds; `make soak` runs 200 of each (ORVENHAL_SOAK_ROUNDS) and prints the figures."""

import os
import sys
import unittest

from harness import OPERATOR_URL, descendants, tray_icons, wait_for
from test_game_window import LauncherCase

ROUNDS = int(os.environ.get("ORVENHAL_SOAK_ROUNDS", "5"))
# Growth allowed over all the rounds, per kind, once the first round has warmed everything up.
GROWTH_LIMIT_MB = float(os.environ.get("ORVENHAL_SOAK_GROWTH_MB", "150"))


def pss_mb(pid):
    total = 0
    for p in [pid] + descendants(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            continue
    return total / 1024


class Soak(LauncherCase):
    def enter_game(self, n):
        return self.open_game(OPERATOR_URL + f"/game?client=2&round={n}", f"game round {n}")

    def leave_game(self, game):
        self.click_control(game, "FormGame.xml", "closebtn")
        wait_for(lambda: self.display.is_viewable(self.launcher_wid), "the launcher to return")
        wait_for(lambda: self.visible_windows("Orvenhal") == [self.launcher_wid],
                 "the game window to go")

    def report(self, kind, start, end):
        line = f"soak: {ROUNDS} {kind}: PSS {start:.1f} MB -> {end:.1f} MB ({end - start:+.1f} MB)"
        sys.stderr.write(line + "\n")
        self.assertLess(end - start, GROWTH_LIMIT_MB, line)

    def test_rounds(self):
        # Enter and leave the game.
        self.leave_game(self.enter_game(0))
        start = pss_mb(self.client.pid)
        for n in range(1, ROUNDS + 1):
            self.leave_game(self.enter_game(n))
        self.report("enter-and-leave rounds", start, pss_mb(self.client.pid))

        # Full-screen mode and back, then the boss key and back, in one game window.
        game = self.enter_game(ROUNDS + 1)
        windowed = self.display.geometry(game)
        start = pss_mb(self.client.pid)
        for n in range(ROUNDS):
            try:
                self.enter_full_screen(game)
            except Exception:
                self.screenshot(f"full-screen-round-{n}")
                sys.stderr.write(f"geometry {self.display.geometry(game)} windowed {windowed}\n")
                raise
            self.click_control(self.full_screen_bar(), "FormFullScreen.xml", "fullscreenbtn")
            wait_for(lambda: self.display.geometry(game) == windowed, "windowed again")
            wait_for(lambda: not self.bar_shown(), "the bar to close")
        self.report("full-screen round trips", start, pss_mb(self.client.pid))

        start = pss_mb(self.client.pid)
        for _ in range(ROUNDS):
            self.click_control(game, "FormGame.xml", "bosskeybtn")
            wait_for(lambda: not self.display.is_viewable(game), "the boss key")
            x, y, w, h = wait_for(lambda: tray_icons(self.display), "the tray icon")[0]
            self.display.click(x + w // 2, y + h // 2)
            wait_for(lambda: self.display.is_viewable(game), "back from the tray")
            wait_for(lambda: not tray_icons(self.display), "the tray icon to go")
        self.report("boss-key round trips", start, pss_mb(self.client.pid))

        self.leave_game(game)
        self.assertTrue(self.client.running())
        self.assertEqual(tray_icons(self.display), [])
        self.assertFalse(self.bar_shown())


if __name__ == "__main__":
    unittest.main()
