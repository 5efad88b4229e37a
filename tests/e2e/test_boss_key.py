"""The boss key hides the game behind a tray icon, quietly; the icon or the key brings it back
where it was. Without a tray the game is never lost, and comes back from the taskbar as it would
from the tray."""

import os
import unittest

from harness import SCREEN_H, SCREEN_W, build_dir, wait_for
from harness import tray_icons as icons_on
from test_extras import Traced
from test_game_window import GameWindowCase


class TrayCase(GameWindowCase):
    def tray_icons(self):
        return icons_on(self.display)


class BossKey(TrayCase):
    def hide(self):
        before = self.display.geometry(self.game)
        self.click("bosskeybtn")
        wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
        return before

    def test_tray_icon_right_click_does_nothing(self):
        before = self.hide()
        self.assertFalse(self.display.is_viewable(self.launcher_wid))
        x, y, w, h = wait_for(lambda: self.tray_icons(), "the tray icon")[0]
        self.screenshot("tray")
        self.display.click(x + w // 2, y + h // 2, button=3)
        # The boss key reaches the game window after the right click, through the same queue:
        # had the right click brought the game back, the key would hide it again.
        self.display.key("ctrl+alt+b")
        shown = lambda: self.display.is_viewable(self.game) and not self.tray_icons()
        wait_for(shown, "the boss key to bring the game back")
        self.site.send("/game", "report:url")  # a round trip: the state has settled
        wait_for(lambda: self.site.report_values("url"), "the page to answer")
        self.assertTrue(shown())
        self.assertEqual(self.display.geometry(self.game), before)

    def test_each_way_back_brings_the_game_where_it_was(self):
        def click_icon(repeat):
            x, y, w, h = wait_for(self.tray_icons, "the tray icon")[0]
            self.display.click(x + w // 2, y + h // 2, repeat=repeat)

        def second_launch():
            wait_for(self.tray_icons, "the tray icon")
            second = self.start([os.path.join(build_dir(), "orvenhal")], "second")
            self.assertEqual(second.wait_exit(30), 0, second.output()[-2000:])

        def hotkey():
            before = self.display.geometry(self.game)
            self.display.key("ctrl+alt+b")
            wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
            return before

        # (how the game is sent away, how it comes back)
        ways = (
            ("left click", self.hide, lambda: click_icon(1)),
            # A double click restores on its first release; the second finds nothing to do.
            ("double click", self.hide, lambda: click_icon(2)),
            ("boss key", hotkey, lambda: self.display.key("ctrl+alt+b")),
            ("second launch", self.hide, second_launch),
        )
        for way, away, back in ways:
            with self.subTest(way=way):
                before = away()
                back()
                wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
                self.assertEqual(self.display.geometry(self.game), before)
                wait_for(lambda: not self.tray_icons(), "the tray icon to go")
                self.assertFalse(self.display.is_viewable(self.launcher_wid))


class BossKeyInFullScreen(TrayCase):
    def test_the_game_and_its_bar_hide_and_the_tray_brings_back_full_screen(self):
        windowed = self.display.geometry(self.game)
        screen = (0, 0, SCREEN_W, SCREEN_H)
        for round in (1, 2):
            with self.subTest(round=round):
                self.enter_full_screen(self.game, screen)
                wait_for(self.bar_shown, "the bar")
                self.display.key("ctrl+alt+b")
                wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
                wait_for(lambda: not self.bar_shown(), "the bar to go")
                wait_for(self.tray_icons, "the tray icon")
                # The full-screen key is the game window's own: pressed while the game is away,
                # it changes nothing, and the boss key brings the game back to full screen.
                self.display.key("F11")
                self.display.key("ctrl+alt+b")
                wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
                self.assertEqual(self.display.geometry(self.game), screen)
                wait_for(self.bar_shown, "the bar to come back")
                wait_for(lambda: not self.tray_icons(), "the tray icon to go")
                # Away again, and back through the icon this time.
                self.display.key("ctrl+alt+b")
                wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
                x, y, w, h = wait_for(self.tray_icons, "the tray icon")[0]
                self.assertEqual(len(self.tray_icons()), 1)
                self.display.click(x + w // 2, y + h // 2)
                wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
                self.assertEqual(self.display.geometry(self.game), screen)
                wait_for(self.bar_shown, "the bar to come back")
                wait_for(lambda: not self.tray_icons(), "the tray icon to go")
                # The full-screen key works again.
                self.display.key("F11")
                wait_for(lambda: self.display.geometry(self.game) == windowed, "windowed again")
                self.assertEqual(self.tray_icons(), [])


class NoTray(Traced, GameWindowCase):
    tray = False

    def wait_minimised(self):
        wait_for(lambda: "Iconic" in self.display.run("xprop", "-id", str(self.game), "WM_STATE"),
                 "the game to be minimised")

    def test_the_boss_key_never_loses_the_window(self):
        self.click("bosskeybtn")
        # Minimised, not hidden: the taskbar brings it back wherever the hotkey cannot.
        self.wait_minimised()
        self.display.key("ctrl+alt+b")
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")

    def test_back_from_the_taskbar_the_game_sounds_and_shows_as_the_player_left_it(self):
        windowed = self.display.geometry(self.game)
        seen = self.wait_audio(False)
        # The player's own mute, then the boss key's on top of it.
        self.display.key("ctrl+alt+m")
        seen = self.wait_audio(True, seen)
        self.display.key("ctrl+alt+b")
        self.wait_minimised()
        seen = self.wait_audio(True, seen)
        # As the taskbar brings a window back: through the window manager.
        self.display.run("xdotool", "windowactivate", str(self.game))
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        # The boss key's mute goes; the player's stays as they set it.
        seen = self.wait_audio(True, seen)
        self.assertEqual(self.display.geometry(self.game), windowed)
        self.display.key("ctrl+alt+m")
        seen = self.wait_audio(False, seen)

    def test_back_from_the_taskbar_full_screen_comes_back_with_its_bar_and_sound(self):
        windowed = self.display.geometry(self.game)
        screen = (0, 0, SCREEN_W, SCREEN_H)
        seen = self.wait_audio(False)
        self.enter_full_screen(self.game, screen)
        wait_for(self.bar_shown, "the bar")
        self.display.key("ctrl+alt+b")
        self.wait_minimised()
        seen = self.wait_audio(True, seen)
        wait_for(lambda: not self.bar_shown(), "the bar to go")
        # The full-screen key changes nothing while the game is away.
        self.display.key("F11")
        # As the taskbar brings a window back: through the window manager.
        self.display.run("xdotool", "windowactivate", str(self.game))
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        seen = self.wait_audio(False, seen)
        wait_for(self.bar_shown, "the bar to come back")
        wait_for(lambda: self.display.geometry(self.game) == screen, "full screen again")
        self.display.key("F11")  # the game's again
        wait_for(lambda: self.display.geometry(self.game) == windowed, "windowed again")


if __name__ == "__main__":
    unittest.main()
