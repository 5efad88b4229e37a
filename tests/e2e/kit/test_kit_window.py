#!/usr/bin/python3
"""End-to-end test of the window kit: a skinned window (tests/e2e/kit/skins/demo_window.xml,
opened by kit_demo_window) on a real X server under openbox. It must appear with its skin's size,
show the buttons' hot and pushed colours under the real pointer, take clicks, move by its
caption, and close when its close button is clicked."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SKIN = os.path.join(HERE, "skins", "demo_window.xml")
BROKEN_SKIN = os.path.join(HERE, "skins", "broken_window.xml")
TITLE = "Kit demo"

# From demo_window.xml: client coordinates of places to look at and their colours.
SKIN_SIZE = (360, 240)
OK_BUTTON = (60, 126)  # inside the OK button, clear of its text and rounded corners
CLOSE_BUTTON = (343, 16)
MIN_BUTTON = (275, 16)
MAX_BUTTON = (309, 16)  # the restore button takes this place while the window is maximised
MAX_BACKGROUND = (294, 3)
CLOSE_BACKGROUND = (328, 3)  # inside the close button, clear of its icon
CAPTION = (150, 16)  # the title label in the caption band
EMPTY = (180, 105)  # window background, no control
OK_NORMAL, OK_HOT, OK_PUSHED = (0x2E, 0x7D, 0x32), (0x43, 0xA0, 0x47), (0x1B, 0x5E, 0x20)
CLOSE_NORMAL, CLOSE_HOT = (0x2B, 0x34, 0x45), (0xE8, 0x11, 0x23)
MAX_HOT, RESTORE_HOT = (0x3D, 0x4A, 0x61), (0x4A, 0x6A, 0x90)
DISABLED = (0x55, 0x5B, 0x66)
DISABLED_BUTTON = (200, 126)


def demo_program():
    path = os.environ.get("ORVENHAL_KIT_DEMO") or os.path.join(
        harness.build_dir(), "tests", "e2e", "kit", "kit_demo_window")
    if not os.access(path, os.X_OK):
        raise unittest.SkipTest(f"{path} is not built")
    return path


class KitWindowTest(harness.Case):
    tray = False

    def open_demo(self):
        proc = self.start([demo_program(), SKIN, TITLE], "kit_demo")
        wid = self.display.window(TITLE, pid=proc.pid)
        # The window is made visible and then centred on the work area, so the window manager
        # may map it elsewhere first: wait for the centred place before reading pixels there.
        ax, ay, aw, ah = self.display.work_area()
        centred = ((2 * ax + aw) // 2 - SKIN_SIZE[0] // 2,
                   (2 * ay + ah) // 2 - SKIN_SIZE[1] // 2) + SKIN_SIZE
        wait_for(lambda: self.display.geometry(wid) == centred,
                 f"the window to take its skin's size, centred on the work area: {centred}")
        self.origin = centred[:2]
        # Drawn once the OK button shows its normal colour.
        self.wait_colour(OK_BUTTON, OK_NORMAL, "the window to be painted")
        return proc, wid

    def screen(self, point):
        return self.origin[0] + point[0], self.origin[1] + point[1]

    def colour(self, point):
        return self.display.pixel(*self.screen(point))

    def wait_colour(self, point, colour, what):
        wait_for(lambda: self.colour(point) == colour,
                 f"{what}: #{''.join(f'{c:02X}' for c in colour)} at client {point}", timeout=15)

    def test_window_shows_its_skin_follows_the_pointer_and_closes_on_closebtn(self):
        self.display.move_mouse(5, 5)
        proc, wid = self.open_demo()
        self.assertEqual(self.colour(CLOSE_BACKGROUND), CLOSE_NORMAL)
        self.assertEqual(self.colour(DISABLED_BUTTON), DISABLED)

        # Hover and press under the real pointer.
        self.display.move_mouse(*self.screen(OK_BUTTON))
        self.wait_colour(OK_BUTTON, OK_HOT, "the OK button hot under the pointer")
        self.display.run("xdotool", "mousedown", "1")
        self.wait_colour(OK_BUTTON, OK_PUSHED, "the OK button pushed")
        # Dragged off while held it looks normal, and releasing there clicks nothing.
        self.display.move_mouse(*self.screen(EMPTY))
        self.wait_colour(OK_BUTTON, OK_NORMAL, "the held OK button normal off the pointer")
        self.display.run("xdotool", "mouseup", "1")

        # A real click: one "click okbtn", so the release above clicked nothing.
        self.display.click(*self.screen(OK_BUTTON))
        wait_for(lambda: "click okbtn" in proc.output(), "the click on OK to be reported")
        self.assertEqual(proc.output().count("click okbtn"), 1, proc.output())
        # The disabled button takes no click.
        self.display.click(*self.screen(DISABLED_BUTTON))

        self.display.move_mouse(*self.screen(CLOSE_BUTTON))
        self.wait_colour(CLOSE_BACKGROUND, CLOSE_HOT, "the close button hot")
        self.screenshot("kit-window")
        self.display.click(*self.screen(CLOSE_BUTTON))
        self.assertEqual(proc.wait_exit(), 0, proc.output())
        self.assertIn("click closebtn", proc.output())
        self.assertNotIn("click offbtn", proc.output())
        self.assertEqual(self.display.windows(name="^" + TITLE + "$"), [])

    def test_caption_buttons_maximise_restore_and_minimise(self):
        self.display.move_mouse(5, 5)
        proc, wid = self.open_demo()
        normal = self.display.geometry(wid)
        area = self.display.work_area()

        def maximised():
            return self.display.geometry(wid) == area

        def restored():
            return self.display.geometry(wid) == normal

        self.display.click(*self.screen(MAX_BUTTON))
        wait_for(maximised, f"maxbtn to maximise the window to the work area {area}")
        self.origin = area[:2]
        # The restore button now stands where maxbtn was; each lights up in its own colour.
        self.display.move_mouse(*self.screen(MAX_BUTTON))
        self.wait_colour(MAX_BACKGROUND, RESTORE_HOT, "restorebtn shown while maximised")
        self.display.click(*self.screen(MAX_BUTTON))
        wait_for(restored, f"restorebtn to restore the window to {normal}")
        self.origin = normal[:2]
        self.display.move_mouse(*self.screen(MAX_BUTTON))
        self.wait_colour(MAX_BACKGROUND, MAX_HOT, "maxbtn shown again once restored")

        self.display.click(*self.screen(MIN_BUTTON))
        wait_for(lambda: "_NET_WM_STATE_HIDDEN" in self.display.window_states(wid),
                 "minbtn to minimise the window")
        # Closed by the window manager while minimised: the modal loop ends all the same.
        self.display.close_window(wid)
        self.assertEqual(proc.wait_exit(), 0, proc.output())
        self.assertEqual(proc.output().split(),
                         ["click", "maxbtn", "click", "restorebtn", "click", "minbtn"])

    def test_dragging_the_caption_moves_the_window(self):
        self.display.move_mouse(5, 5)
        proc, wid = self.open_demo()
        start = self.display.geometry(wid)[:2]
        grab = self.screen(CAPTION)
        self.display.move_mouse(*grab)
        self.display.run("xdotool", "mousedown", "1")
        # The press hands the move to the window manager, which takes the pointer a moment
        # later and counts from where the pointer was when the program asked. Until it has
        # taken it the pointer only twitches, by one pixel across, so that start point is the
        # grab point or one pixel beside it.
        twitch = [0]

        def moving():
            twitch[0] ^= 1
            self.display.move_mouse(grab[0] + twitch[0], grab[1])
            return self.display.geometry(wid)[:2] != start

        wait_for(moving, "the window manager to start moving the window", timeout=15)
        # In steps, as a hand moves: the window manager follows motion, not jumps.
        for step in range(1, 11):
            self.display.move_mouse(grab[0] + 8 * step, grab[1] + 6 * step)

        def followed():
            x, y = self.display.geometry(wid)[:2]
            return abs(x - (start[0] + 80)) <= 1 and y == start[1] + 60

        wait_for(followed, "the window to follow the pointer by (80, 60)", timeout=15)
        self.display.run("xdotool", "mouseup", "1")
        self.assertTrue(proc.running(), proc.output())
        self.origin = self.display.geometry(wid)[:2]
        self.display.click(*self.screen(CLOSE_BUTTON))
        self.assertEqual(proc.wait_exit(), 0, proc.output())

    def test_a_broken_skin_is_reported_and_no_window_is_made(self):
        proc = self.start([demo_program(), BROKEN_SKIN, TITLE], "kit_demo_broken")
        self.assertEqual(proc.wait_exit(), 3, proc.output())
        self.assertIn(f"{BROKEN_SKIN}:5: malformed XML", proc.output())
        self.assertEqual(self.display.windows(name="^" + TITLE + "$"), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
