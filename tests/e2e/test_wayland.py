"""The client in a Wayland session (weston with XWayland), started as a desktop starts it, with
WAYLAND_DISPLAY set: it talks X11 through XWayland, and the login page, full screen with its
bar, and the boss key with a StatusNotifierItem tray work there."""

import re
import unittest

from harness import OPERATOR_URL, holds_for, wait_for
from skin_layout import control_center
from test_desktops import LAUNCHER_SIZE, LOGIN_PAGE, SessionBus
from test_game_window import LauncherCase
from wayland_session import WaylandSession

SIZE = (1366, 768)
PAGE_GREEN = (0x2a, 0x6e, 0x3f)  # the fixture page's background


class WaylandCase(LauncherCase):
    portal = False  # whether the desktop offers global shortcuts through its portal

    def make_display(self):
        return WaylandSession(workdir=self.workdir, size=SIZE)

    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        # The desktop's tray speaks StatusNotifierItem on the session bus.
        self.bus = SessionBus(self.workdir, portal=self.portal).__enter__()
        self.addCleanup(self.bus.__exit__)
        env = dict(extra_env or {}, DBUS_SESSION_BUS_ADDRESS=self.bus.address)
        return super().start_client(executable, env, name)

    def pixel(self, x, y):
        out = self.display._outer("import", "-window", "root", "-crop", f"1x1+{x}+{y}",
                                  "-depth", "8", "txt:-", timeout=30)
        m = re.search(r"\((\d+),(\d+),(\d+)", out.splitlines()[-1])
        return tuple(int(v) for v in m.groups())

    def shows_page(self, x, y):
        return all(abs(a - b) <= 8 for a, b in zip(self.pixel(x, y), PAGE_GREEN))

    def shows_white(self, x, y):
        return all(v >= 240 for v in self.pixel(x, y))

    def click_game(self, game, name):
        x, y, w, h = self.display.geometry(game)
        cx, cy = control_center("FormGame.xml", name, (x, y), (w, h))
        self.display.click(cx, cy)



class WaylandDesktop(WaylandCase):
    def test_login_page_full_screen_and_boss_key(self):
        launcher = self.display.geometry(self.launcher_wid)
        s = launcher[2] / LAUNCHER_SIZE[0]
        # The login page is over the launcher, at its place, and shown.
        left = launcher[0] + round(LOGIN_PAGE[0] * s)
        top = launcher[1] + round(LOGIN_PAGE[1] * s)
        right = left + round(LOGIN_PAGE[2] * s)
        bottom = top + round(LOGIN_PAGE[3] * s)
        wait_for(lambda: self.shows_page(left + 100, top + 200), "the login page on the screen")
        # Its edges are where the launcher has them: page just inside, skin just outside.
        for inside_x, inside_y, outside_x, outside_y in ((left + 2, top + 2, left - 3, top - 3),
                                                         (right - 3, bottom - 3, right + 2, bottom + 2)):
            self.assertTrue(self.shows_page(inside_x, inside_y), (inside_x, inside_y))
            self.assertFalse(self.shows_page(outside_x, outside_y), (outside_x, outside_y))
        self.screenshot("launcher")
        # The login page takes the keyboard: a field in it (the 300 x 100 frame below the page's
        # first line) gets what is typed.
        self.site.routes["/typing"] = "typing.html"
        self.site.send("/micro", "frame:/typing")
        wait_for(lambda: any(r[0] == "/typing" for r in self.site.requests), "the field")
        wait_for(lambda: self.shows_white(left + round(150 * s), top + round(110 * s)),
                 "the field on the screen")
        self.display.click(left + round(150 * s), top + round(110 * s))
        self.display.run("xdotool", "type", "--delay", "50", "abc")
        wait_for(lambda: "abc" in self.site.report_values("typed"), "the typed text")

        url = OPERATOR_URL + "/game?client=2&server=1"
        self.site.send("/micro", "go:" + url)
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page")
        game = self.display.window("Orvenhal", pid=self.client.pid)
        wait_for(lambda: not self.display.is_viewable(self.launcher_wid), "the launcher to hide")
        x, y, w, h = self.display.geometry(game)
        wait_for(lambda: self.shows_page(x + w // 2, y + h // 2), "the game page on the screen")
        self.screenshot("game")

        # The page follows the window's size at once: from the moment the window covers the
        # screen, the page reaches its far corners; no look finds it at its windowed size.
        self.click_game(game, "fullscreenbtn")
        looks = []

        def covered():
            full = self.display.geometry(game) == (0, 0) + SIZE
            corners = (self.shows_page(5, SIZE[1] - 5), self.shows_page(SIZE[0] - 5, SIZE[1] - 5))
            if full:
                looks.append(corners)
            return full and all(corners)

        wait_for(covered, "the game page on the whole screen", interval=0)
        self.assertEqual(looks[0], (True, True), f"the page's corners, look by look: {looks}")
        bar = self.full_screen_bar()
        wait_for(lambda: self.display.geometry(bar)[1] == -33, "the bar to hide", timeout=10)
        self.screenshot("full-screen")
        self.display.move_mouse(SIZE[0] // 2, 0)
        wait_for(lambda: self.display.geometry(bar)[1] == -1, "the bar to come down")
        # The game has the keyboard in full screen here too: Esc with the pointer on the bar is
        # the way back, as its button is.
        self.display.key("Escape")
        wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" not in self.display.window_states(game) and
                 self.display.geometry(game)[:2] != (0, 0), "the windowed game")
        self.enter_full_screen(game, click=lambda name: self.click_game(game, name))
        bx, by, bw, bh = self.display.geometry(self.full_screen_bar())
        cx, cy = control_center("FormFullScreen.xml", "fullscreenbtn", (bx, by), (bw, bh))
        self.display.click(cx, cy)
        wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" not in self.display.window_states(game) and
                 self.display.geometry(game)[:2] != (0, 0), "the windowed game")

        self.click_game(game, "bosskeybtn")
        wait_for(lambda: not self.display.is_viewable(game), "the game to hide")
        item = wait_for(self.bus.items, "the tray item")[0]
        self.bus.item_call(item, "item.Activate(0, 0, dbus_interface='org.kde.StatusNotifierItem')")
        wait_for(lambda: self.display.is_viewable(game), "the game to come back")


class BossKeyCase(WaylandCase):
    """The boss key under XWayland: an X key grab, which reaches the program only while one of
    its X windows has the keyboard, so it hides the game but cannot bring it back."""

    def open_game(self):
        url = OPERATOR_URL + "/game?client=2&server=1"
        self.site.send("/micro", "go:" + url)
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page")
        game = self.display.window("Orvenhal", pid=self.client.pid)
        wait_for(lambda: not self.display.is_viewable(self.launcher_wid), "the launcher to hide")
        return game

    def notices(self):
        return self.display.windows(name="^OrvenhalNotice$", pid=self.client.pid)

    def press_boss_key(self, game):
        self.display.key("ctrl+alt+b", window=game)
        wait_for(lambda: not self.display.is_viewable(game), "the game to hide")

    def back_by_tray(self, game):
        item = wait_for(self.bus.items, "the tray item")[0]
        self.bus.item_call(item, "item.Activate(0, 0, dbus_interface='org.kde.StatusNotifierItem')")
        wait_for(lambda: self.display.is_viewable(game), "the game to come back")



class WaylandBossKey(BossKeyCase):
    def test_without_global_shortcuts_the_first_use_says_how_the_game_comes_back(self):
        game = self.open_game()
        self.press_boss_key(game)
        # Over where the game was, while it is away.
        notice = wait_for(self.notices, "the notice")[0]
        self.assertTrue(self.display.is_viewable(notice))
        x, y, w, h = self.display.geometry(game)
        # Weston fades a window out: until then the page shows through.
        wait_for(lambda: sum(abs(a - b) for a, b in zip(self.pixel(x + w // 2, y + h // 2),
                                                        PAGE_GREEN)) > 120,
                 "the game off the screen", timeout=10)
        self.screenshot("boss-key-notice")
        self.back_by_tray(game)
        wait_for(lambda: not self.notices(), "the notice to go")
        # Once: the second time the key hides the game without a word.
        self.press_boss_key(game)
        holds_for(lambda: not self.notices(), "a second notice", 2)
        self.back_by_tray(game)


class WaylandPortalBossKey(BossKeyCase):
    """A desktop whose portal offers global shortcuts: the boss key is bound there, and the
    desktop's report of a press brings the game back."""

    portal = True

    def bound(self):
        out = self.bus.call("p = bus.get_object('org.freedesktop.portal.Desktop',"
                            " '/org/freedesktop/portal/desktop')",
                            "for i, t, d in p.Bound(dbus_interface='test.GlobalShortcuts'):",
                            "    print(i, t, d, sep='\\t')")
        return [line.split("\t") for line in out.splitlines() if line]

    def test_the_desktop_brings_the_game_back_through_its_portal(self):
        game = self.open_game()
        boss = wait_for(lambda: [b for b in self.bound() if b[1] == "CTRL+ALT+b"],
                        "the boss key bound at the portal")[0]
        self.assertEqual(boss[2], "Orvenhal: CTRL+ALT+b")
        press = f"p.Press({boss[0]!r}, dbus_interface='test.GlobalShortcuts')"
        call = ("p = bus.get_object('org.freedesktop.portal.Desktop',"
                " '/org/freedesktop/portal/desktop')")
        self.bus.call(call, press)
        wait_for(lambda: not self.display.is_viewable(game), "the game to hide")
        self.assertEqual(self.notices(), [])
        self.bus.call(call, press)
        wait_for(lambda: self.display.is_viewable(game), "the game to come back")


if __name__ == "__main__":
    unittest.main()
