"""The player's own keys: chosen in the settings window and kept in settings.ini; the boss key
is the desktop's while the game is open, mute and screenshot only the game's while it is the
active window; a key another program holds is said, not lost quietly."""

import os
import subprocess
import sys
import unittest

from harness import SCREEN_H, SCREEN_W, wait_for
from test_extras import Traced
from test_game_window import GameWindowCase

HERE = os.path.dirname(os.path.abspath(__file__))


def settings_path(case):
    return os.path.join(case.workdir, "home", ".config", "Orvenhal", "settings.ini")


class KeyHolder:
    """Another X client holding a key combination on the root window, as a desktop tool does."""

    def __init__(self, display, keys):
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "desktop", "key_holder.py"), keys],
            env=display.env(), stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.answer = self.proc.stdout.readline().strip()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(10)


class ChosenKeys(Traced, GameWindowCase):
    def settings_window(self):
        return self.display.window("OrvenhalSettings", pid=self.client.pid)

    def settings_text(self):
        if not os.path.exists(settings_path(self)):
            return ""
        with open(settings_path(self)) as f:
            return f.read()

    def click_setting(self, wid, name):
        self.click_control(wid, "FormSettings.xml", name)

    def test_a_changed_boss_key_works_and_the_old_one_no_longer_does(self):
        self.click("settingsbtn")
        window = self.settings_window()
        self.screenshot("settings")
        self.click_setting(window, "bosskeykey")
        self.display.key("ctrl+shift+j", window=window)
        self.click_setting(window, "quietbtn")  # shown, kept with the keys
        self.screenshot("settings-chosen")
        self.click_setting(window, "savebtn")
        wait_for(lambda: not self.display.is_viewable(window), "the settings window to close")
        wait_for(lambda: "boss_key=Ctrl+Shift+J" in self.settings_text(), "the file")
        text = self.settings_text()
        self.assertIn("quiet_in_background=true", text)
        self.assertIn("mute_key=Ctrl+Alt+M", text)

        # The old key first, then the new one: had the old one still hidden the game, the new
        # one would bring it back.
        self.display.key("ctrl+alt+b", window=self.game)
        self.display.key("ctrl+shift+j")
        wait_for(lambda: not self.display.is_viewable(self.game), "the new key to hide the game")
        self.display.key("ctrl+shift+j")
        wait_for(lambda: self.display.is_viewable(self.game), "the new key to bring it back")
        # The old key is the desktop's again: another program may take it.
        holder = KeyHolder(self.display, "ctrl+alt+b")
        self.addCleanup(holder.close)
        self.assertEqual(holder.answer, "held")

    def test_a_chosen_full_screen_key_enters_and_leaves_from_the_page(self):
        self.click("settingsbtn")
        window = self.settings_window()
        self.click_setting(window, "fullscreenkey")
        self.display.key("ctrl+shift+f", window=window)
        self.click_setting(window, "savebtn")
        wait_for(lambda: not self.display.is_viewable(window), "the settings window to close")
        wait_for(lambda: "full_screen_key=Ctrl+Shift+F" in self.settings_text(), "the file")

        before = self.display.geometry(self.game)
        self.display.click(before[0] + before[2] // 2, before[1] + before[3] // 2)  # the page
        wait_for(lambda: self.display.active_window() == self.game, "the game to be active")
        self.display.key("ctrl+shift+f")
        wait_for(lambda: self.display.geometry(self.game) == (0, 0, SCREEN_W, SCREEN_H),
                 "the chosen key to cover the screen")
        self.display.key("ctrl+shift+f")
        wait_for(lambda: self.display.geometry(self.game) == before, "the windowed placement")
        # The build's key is the page's now: it gets it, and the window stays as it is.
        self.site.reports.clear()
        self.display.key("F11", "x")
        wait_for(lambda: "x" in self.site.report_values("key"), "the page's own key after F11")
        self.assertIn("F11", self.site.report_values("key"))
        self.assertEqual(self.display.geometry(self.game), before)

    def test_mute_and_screenshot_keys_are_other_programs_own_while_they_are_active(self):
        seen = self.wait_audio(False)
        self.display.key("ctrl+alt+m", window=self.game)
        seen = self.wait_audio(True, seen)
        other = self.start(["xev", "-event", "keyboard"], "xev")
        wid = self.display.window("Event Tester")  # xev's window names no process
        self.display.run("xdotool", "windowactivate", "--sync", str(wid))
        wait_for(lambda: self.display.active_window() == wid, "the other program to be active")
        self.display.key("ctrl+alt+m", "ctrl+alt+s")
        # The other program gets its keys, as no grab of ours stands in their way.
        wait_for(lambda: "keysym 0x6d, m" in other.output() and "keysym 0x73, s" in other.output(),
                 "the other program to get Ctrl+Alt+M and Ctrl+Alt+S")
        self.assertEqual(len(self.audio_states()), seen, "the game's sound is untouched")
        # Back in the game, the key is the game's again.
        self.display.key("ctrl+alt+m", window=self.game)
        self.wait_audio(False, seen)


class HeldByAnother(GameWindowCase):
    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        self.holder = KeyHolder(self.display, "ctrl+alt+b")
        self.addCleanup(self.holder.close)
        self.assertEqual(self.holder.answer, "held")
        return super().start_client(executable, extra_env, name)

    def test_a_key_another_program_holds_is_reported(self):
        said = "Orvenhal: keys: 老板键 The boss key Ctrl+Alt+B: 被其他程序占用 another program holds it"
        wait_for(lambda: said in self.client.output(), "the refused key on standard error")
        notice = self.display.window("OrvenhalNotice", pid=self.client.pid)
        self.assertTrue(self.display.is_viewable(notice))
        self.screenshot("refused")
        self.assertEqual(self.client.output().count(said), 1, "said once")


if __name__ == "__main__":
    unittest.main()
