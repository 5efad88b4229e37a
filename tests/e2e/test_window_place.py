"""The game window as the player left it: the same place and size after a restart, full screen
if it was left so, and centred on the primary monitor when its monitor has gone."""

import unittest

from harness import SCREEN_H, SCREEN_W, wait_for
from test_game_window import GameWindowCase


class WindowPlaceCase(GameWindowCase):
    def restart_into_game(self, meanwhile=None):
        self.display.close_window(self.game)
        launcher = self.launcher()
        wait_for(lambda: self.display.is_viewable(launcher), "the launcher to come back")
        self.click_control(launcher, "FormLogin.xml", "closebtn")
        self.assert_exits_cleanly()
        if meanwhile:
            meanwhile()
        self.site.reports.clear()
        self.start_client()
        self.launcher_wid = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page again")
        self.site.send("/micro", "go:" + self.url)
        wait_for(lambda: self.url in self.site.report_values("loaded"), "the game page again")
        self.game = wait_for(lambda: [w for w in self.visible_windows("Orvenhal")
                                      if w != self.launcher_wid], "the game window")[0]

    def move(self, x, y, w, h):
        self.display.run("xdotool", "windowsize", "--sync", str(self.game), str(w), str(h))
        self.display.run("xdotool", "windowmove", "--sync", str(self.game), str(x), str(y))
        wait_for(lambda: self.display.geometry(self.game) == (x, y, w, h), "the window moved")


class AsLeft(WindowPlaceCase):
    def test_place_size_and_full_screen_are_kept_across_a_restart(self):
        self.move(120, 60, 1200, 760)
        self.restart_into_game()
        wait_for(lambda: self.display.geometry(self.game) == (120, 60, 1200, 760),
                 "the game where it was left")
        self.click("fullscreenbtn")
        screen = (0, 0, SCREEN_W, SCREEN_H)
        wait_for(lambda: self.display.geometry(self.game) == screen, "full screen")
        self.restart_into_game()
        wait_for(lambda: self.display.geometry(self.game) == screen, "full screen again")
        self.display.key("F11")
        wait_for(lambda: self.display.geometry(self.game) == (120, 60, 1200, 760),
                 "back to the place it had windowed")


class MonitorGone(WindowPlaceCase):
    screen_size = (3200, 1080)
    monitors = [(0, 0, 1920, 1080, True), (1920, 0, 1280, 1024, False)]

    def unplug_second_monitor(self):
        # Xvfb has one output: deleting the monitor brings back one for the output that covers
        # the whole screen, so the output's monitor is made a small one in a far corner instead.
        self.display.run("xrandr", "--delmonitor", "M1")
        self.display.run("xrandr", "--setmonitor", "M2", "200/52x200/52+3000+880", "screen")

    def test_on_its_monitor_while_there_centred_on_the_primary_once_it_is_gone(self):
        self.move(2000, 100, 1100, 700)
        self.restart_into_game()
        wait_for(lambda: self.display.geometry(self.game) == (2000, 100, 1100, 700),
                 "the game on the second monitor")
        self.restart_into_game(meanwhile=self.unplug_second_monitor)
        ax, ay, aw, ah = self.display.work_area()
        x, y, w, h = wait_for(lambda: self.display.geometry(self.game), "the game")
        self.assertEqual((w, h), (1440, 900))
        # Centred as on a first run: on the primary monitor, by its work area's right and bottom.
        self.assertEqual((x, y), ((1920 - 1440) // 2, (ay + ah - 900) // 2))
        self.screenshot("monitor-gone")


if __name__ == "__main__":
    unittest.main()
