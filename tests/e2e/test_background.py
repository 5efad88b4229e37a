"""Quiet in the background: with the setting on, the game is silent while another program is the
active window and sounds again when the player comes back; the player's own mute and the boss
key's stay as they were. (Off, the default, is seen in test_player_keys: another program's
activation leaves the sound alone.)"""

import unittest

from harness import wait_for
from test_extras import Traced, write_settings
from test_game_window import GameWindowCase


class QuietInBackground(Traced, GameWindowCase):
    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        write_settings(self, "quiet_in_background=true\n")
        return super().start_client(executable, extra_env, name)

    def other_program(self):
        self.start(["xev", "-event", "keyboard"], "xev")
        return self.display.window("Event Tester")  # xev's window names no process

    def activate(self, wid):
        self.display.run("xdotool", "windowactivate", "--sync", str(wid))
        wait_for(lambda: self.display.active_window() == wid, f"window {wid} to be active")

    def test_silent_while_another_program_is_active(self):
        seen = self.wait_audio(False)
        other = self.other_program()
        self.activate(other)
        seen = self.wait_audio(True, seen)
        self.activate(self.game)
        seen = self.wait_audio(False, seen)

        # The player's own mute outlasts the return from the other program.
        self.display.key("ctrl+alt+m")
        seen = self.wait_audio(True, seen)
        self.activate(other)
        seen = self.wait_audio(True, seen)
        self.activate(self.game)
        seen = self.wait_audio(True, seen)
        self.display.key("ctrl+alt+m")
        seen = self.wait_audio(False, seen)

        # The boss key's mute holds while the game is away, whoever is active meanwhile.
        self.display.key("ctrl+alt+b")
        wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
        seen = self.wait_audio(True, seen)
        self.activate(other)
        self.display.key("ctrl+alt+b")
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        # Back, the game sounds if the window manager made it the active window, else not yet.
        wait_for(lambda: self.audio_states()[-1] == (self.display.active_window() != self.game),
                 "the sound to follow the active window")
        self.activate(other)
        wait_for(lambda: self.audio_states()[-1] is True, "silent behind the other program")
        self.activate(self.game)
        wait_for(lambda: self.audio_states()[-1] is False, "the game to sound once it is active")

if __name__ == "__main__":
    unittest.main()
