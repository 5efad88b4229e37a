"""Zoom of the game page: Ctrl+= / Ctrl+- / Ctrl+0 and Ctrl+wheel, kept across a restart; on a
work area smaller than the game a "fit" zoom shows the whole game, laid out at its own
1437 x 866 CSS pixels and drawn smaller."""

import unittest

from harness import wait_for
from test_window_place import WindowPlaceCase


def css_size(text):
    w, h = text.split("x")
    return int(w), int(h)


class ZoomKeys(WindowPlaceCase):
    def test_keys_zoom_the_game_and_the_zoom_is_kept(self):
        self.assertEqual(self.page_size(), "1437x866")
        self.display.key("ctrl+equal", window=self.game)
        wait_for(lambda: css_size(self.page_size())[0] < 1437, "the page to zoom in")
        zoomed = self.page_size()
        self.display.key("ctrl+minus", "ctrl+minus")
        wait_for(lambda: css_size(self.page_size())[0] > 1437, "the page to zoom out")
        self.display.key("ctrl+0")
        wait_for(lambda: self.page_size() == "1437x866", "100 % again")
        # The engine's own Ctrl+wheel, over the page; the keys go on from where it left.
        x, y, w, h = self.display.geometry(self.game)
        self.display.move_mouse(x + w // 2, y + h // 2)
        self.display.run("xdotool", "keydown", "ctrl", "click", "5", "keyup", "ctrl")
        wait_for(lambda: css_size(self.page_size())[0] > 1437, "the wheel to zoom out")
        self.display.key("ctrl+0")
        wait_for(lambda: self.page_size() == "1437x866", "100 % again")
        self.display.key("ctrl+plus")
        wait_for(lambda: self.page_size() == zoomed, "zoomed in again")
        self.restart_into_game()
        wait_for(lambda: self.page_size() == zoomed, "the zoom kept across a restart")


class FitOnASmallScreen(WindowPlaceCase):
    screen_size = (1366, 768)

    def test_the_whole_game_shows_drawn_smaller(self):
        # The page's own layout, the game's size in CSS pixels, in a smaller view.
        wait_for(lambda: self.page_size() == "1437x866", "the game's layout in the fit zoom")
        x, y, w, h = self.display.geometry(self.game)
        self.assertLessEqual(w, 1366)
        self.screenshot("fit")
        self.display.key("ctrl+equal", window=self.game)
        wait_for(lambda: css_size(self.page_size())[1] < 866, "zoomed in past the fit")
        self.display.key("ctrl+0")
        wait_for(lambda: self.page_size() == "1437x866", "back to the fit")


if __name__ == "__main__":
    unittest.main()
