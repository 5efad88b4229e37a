"""The boss key hides the game behind a tray icon, quietly; the icon or the key brings it back
where it was. Without a tray the game is never lost."""

import os
import unittest

from harness import build_dir, tray_icons, wait_for
from test_game_window import GameWindowCase


class BossKey(GameWindowCase):
    def hide(self):
        before = self.display.geometry(self.game)
        self.click("bosskeybtn")
        wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
        return before

    def test_tray_icon_left_click_restores_and_right_click_does_nothing(self):
        before = self.hide()
        self.assertFalse(self.display.is_viewable(self.launcher_wid))
        x, y, w, h = wait_for(lambda: tray_icons(self.display), "the tray icon")[0]
        self.screenshot("tray")
        self.display.click(x + w // 2, y + h // 2, button=3)
        self.site.send("/game", "report:url")  # a round trip through the page: time has passed
        wait_for(lambda: self.site.report_values("url"), "the page to answer")
        self.assertFalse(self.display.is_viewable(self.game))
        self.display.click(x + w // 2, y + h // 2)
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        self.assertEqual(self.display.geometry(self.game), before)
        wait_for(lambda: not tray_icons(self.display), "the tray icon to go")

    def test_double_click_restores_on_its_first_release(self):
        self.hide()
        x, y, w, h = wait_for(lambda: tray_icons(self.display), "the tray icon")[0]
        self.display.click(x + w // 2, y + h // 2, repeat=2)
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        wait_for(lambda: not tray_icons(self.display), "the tray icon to go")

    def test_the_boss_hotkey_hides_and_restores(self):
        self.display.key("ctrl+alt+b")
        wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
        self.display.key("ctrl+alt+b")
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        wait_for(lambda: not tray_icons(self.display), "the tray icon to go")

    def test_a_second_launch_brings_the_game_back_as_its_icon_would(self):
        before = self.hide()
        wait_for(lambda: tray_icons(self.display), "the tray icon")
        second = self.start([os.path.join(build_dir(), "orvenhal")], "second")
        self.assertEqual(second.wait_exit(30), 0, second.output()[-2000:])
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        self.assertEqual(self.display.geometry(self.game), before)
        wait_for(lambda: not tray_icons(self.display), "the tray icon to go")
        self.assertFalse(self.display.is_viewable(self.launcher_wid))


class NoTray(GameWindowCase):
    tray = False

    def test_the_boss_key_never_loses_the_window(self):
        self.click("bosskeybtn")
        # Minimised, not hidden: the taskbar brings it back wherever the hotkey cannot.
        wait_for(lambda: "Iconic" in self.display.run("xprop", "-id", str(self.game), "WM_STATE"),
                 "the game to be minimised")
        self.display.key("ctrl+alt+b")
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")


if __name__ == "__main__":
    unittest.main()
