"""The desktops players have: small and scaled screens, two monitors, a tray that speaks
StatusNotifierItem, and none at all. Every window opens where all of it can be used."""

import os
import re
import subprocess
import sys
import threading
import unittest

from harness import OPERATOR_URL, PUBLISHER_URL, SCREEN_H, SCREEN_W, wait_for
from skin_layout import bar_opening_x, control_center
from test_game_window import GameWindowCase, LauncherCase

HERE = os.path.dirname(os.path.abspath(__file__))
LAUNCHER_SIZE = (1400, 900)
LOGIN_PAGE = (483, 217, 900, 650)  # its place and size in the launcher's own pixels


def inside(rect, area):
    x, y, w, h = rect
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + w <= ax + aw and y + h <= ay + ah


class FittingCase(LauncherCase):
    """The launcher and the game window on a screen smaller than either."""

    extra_env = None

    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        return super().start_client(executable, dict(self.extra_env or {}, **(extra_env or {})),
                                    name)

    def scale(self):
        """X's pixels per Qt's pixel."""
        return float((self.extra_env or {}).get("QT_SCALE_FACTOR", "1"))

    def assert_launcher_fits(self):
        area = self.display.work_area()
        launcher = self.display.geometry(self.launcher_wid)
        self.assertTrue(inside(launcher, area), f"launcher {launcher} outside {area}")
        login = self.display.geometry(self.login_browser())
        # The skin and the page are drawn smaller together: the page keeps its place and its
        # share of the launcher.
        s = launcher[2] / LAUNCHER_SIZE[0]  # screen pixels per pixel of the skin
        self.assertLess(s / self.scale(), 1.0)
        self.assertAlmostEqual(launcher[3], LAUNCHER_SIZE[1] * s, delta=2)
        expected = (launcher[0] + LOGIN_PAGE[0] * s, launcher[1] + LOGIN_PAGE[1] * s,
                    LOGIN_PAGE[2] * s, LOGIN_PAGE[3] * s)
        for got, want in zip(login, expected):
            self.assertAlmostEqual(got, want, delta=2, msg=f"login page {login}, {expected}")
        return launcher, s

    def enter_game(self):
        return self.open_game(OPERATOR_URL + "/game?client=2&server=1")

    def click_game(self, game, name):
        # The toolbar is laid out for the window's size in Qt's pixels.
        x, y, w, h = self.display.geometry(game)
        f = self.scale()
        cx, cy = control_center("FormGame.xml", name, (0, 0), (round(w / f), round(h / f)))
        self.display.click(x + round(cx * f), y + round(cy * f))

    def check_small_screen(self):
        launcher, s = self.assert_launcher_fits()
        self.screenshot("launcher")
        # Its buttons answer where the smaller drawing shows them.
        cx, cy = control_center("FormLogin.xml", "officialbtn", (0, 0), LAUNCHER_SIZE)
        self.display.click(launcher[0] + round(cx * s), launcher[1] + round(cy * s))
        wait_for(lambda: self.recorder.calls() == [[PUBLISHER_URL]], "the official site to open")
        # The launcher's close button is on the screen and works: it is drawn where the skin
        # puts it, scaled with the rest.
        game = self.enter_game()
        area = self.display.work_area()
        # 1440 x 900 does not fit: the game window takes the work area, its caption buttons
        # and toolbar on the screen.
        wait_for(lambda: self.display.geometry(game) == area, "the game window to take the work area")
        self.screenshot("game")
        self.enter_full_screen(game, click=lambda name: self.click_game(game, name))
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.display.window_states(game))
        self.display.key("F11")
        wait_for(lambda: self.display.geometry(game) == area, "the windowed placement again")
        self.assertNotIn("_NET_WM_STATE_FULLSCREEN", self.display.window_states(game))
        self.click_game(game, "closebtn")
        wait_for(lambda: self.display.is_viewable(self.launcher_wid), "the launcher again")
        self.assertEqual(self.display.geometry(self.launcher_wid), launcher)
        # The login page is laid out for its own size, drawn smaller with the launcher: never
        # less, and no more than the rounding to the screen's pixels adds (Qt WebEngine 6.8 was
        # seen to give 902 x 652 at 150 %, 6.4 the size exactly).
        self.site.reports.clear()
        self.site.send("/micro", "report:size")
        size = wait_for(lambda: self.site.report_values("size"), "the page's size")[-1]
        width, height = (int(n) for n in size.split("x"))
        self.assertTrue(LOGIN_PAGE[2] <= width <= LOGIN_PAGE[2] + 2 and
                        LOGIN_PAGE[3] <= height <= LOGIN_PAGE[3] + 2, size)
        # The launcher's own close button, where the smaller drawing shows it, ends the program.
        cx, cy = control_center("FormLogin.xml", "closebtn", (0, 0), LAUNCHER_SIZE)
        self.display.click(launcher[0] + round(cx * s), launcher[1] + round(cy * s))
        self.assert_exits_cleanly()


class SmallScreen(FittingCase):
    screen_size = (1366, 768)

    def test_launcher_and_game_window_fit_the_work_area(self):
        self.check_small_screen()


class ScaledScreen(FittingCase):
    """1920 x 1080 at 150 %: 1280 x 720 of Qt's pixels."""

    extra_env = {"QT_SCALE_FACTOR": "1.5"}

    def test_launcher_and_game_window_fit_the_work_area(self):
        self.check_small_screen()


class LauncherDrag(LauncherCase):
    def test_the_login_page_follows_a_drag_step_by_step(self):
        x, y, w, h = self.display.geometry(self.launcher_wid)
        s = w / LAUNCHER_SIZE[0]
        login = self.login_browser()

        def login_at(lx, ly):
            got = self.display.geometry(login)[:2]
            want = (lx + LOGIN_PAGE[0] * s, ly + LOGIN_PAGE[1] * s)
            return all(abs(g - v) <= 1 for g, v in zip(got, want))
        self.assertTrue(login_at(x, y), self.display.geometry(login))
        # The launcher's caption is its top 217 pixels of its own, the login page below them.
        grab = (x + round(700 * s), y + round(190 * s))
        self.display.run("xdotool", "mousemove", str(grab[0]), str(grab[1]), "mousedown", "1")
        for step in (1, 2, 3):
            self.display.move_mouse(grab[0] - 40 * step, grab[1] + 25 * step)
            # Before the button is let go: the page goes along, not after the drag.
            wait_for(lambda: login_at(x - 40 * step, y + 25 * step), f"the page at step {step}")
        self.display.run("xdotool", "mouseup", "1")
        self.assertEqual(self.display.geometry(self.launcher_wid)[:2], (x - 120, y + 75))


class SmallScreenDrag(LauncherDrag):
    screen_size = (1366, 768)


class TwoMonitors(GameWindowCase):
    """A wide X screen made of two monitors, the primary one on the right."""

    screen_size = (3840, 1080)
    monitors = [(0, 0, 1920, 1080, False), (1920, 0, 1920, 1080, True)]

    def test_windows_and_full_screen_are_on_the_primary_monitor(self):
        ax, ay, aw, ah = self.display.work_area()
        primary_area = (1920, ay, 1920, ah)
        self.assertEqual(self.display.geometry(self.game),
                         (1920 + (1920 - 1440) // 2, ay + (ah - 900) // 2, 1440, 900))
        self.enter_full_screen(self.game, (1920, 0, 1920, 1080))
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.display.window_states(self.game))
        bar = self.full_screen_bar()
        self.assertEqual(self.display.geometry(bar)[:2], (bar_opening_x(1920, 1920), 0))
        # The bar shows above the game that the window manager now has full screen.
        green = (0x2a, 0x6e, 0x3f)
        self.display.move_mouse(1920 + 960, 0)  # down again, should it have hidden already
        wait_for(lambda: self.display.geometry(bar)[1] in (0, -1), "the bar shown")
        self.assertFalse(self.display.pixel(1920 + 960 - 100, 17) == green)
        self.assertEqual(self.display.pixel(1920 + 960 - 100, 60), green)
        self.screenshot("full-screen")
        self.display.key("F11")
        wait_for(lambda: inside(self.display.geometry(self.game), primary_area),
                 "the windowed placement")
        self.click("closebtn")
        wait_for(lambda: self.display.is_viewable(self.launcher_wid), "the launcher again")
        self.assertTrue(inside(self.display.geometry(self.launcher_wid), primary_area))


class SessionBus:
    """A private D-Bus session bus with a StatusNotifierItem watcher on it, as a current
    desktop's tray provides; with `portal`, a desktop portal that offers global shortcuts too."""

    def __init__(self, workdir, portal=False):
        self.workdir = workdir
        self.portal = portal
        self.procs = []

    def __enter__(self):
        try:
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                   stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                   start_new_session=True, text=True)
            self.procs.append(bus)
            self.address = bus.stdout.readline().strip()
            if not self.address:
                raise RuntimeError("dbus-daemon gave no address")
            env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
            watcher = subprocess.Popen([sys.executable, os.path.join(HERE, "desktop",
                                                                     "sni_watcher.py")],
                                       env=env, stdout=subprocess.PIPE, text=True,
                                       stdin=subprocess.DEVNULL, start_new_session=True)
            self.procs.append(watcher)
            if watcher.stdout.readline().strip() != "ready":
                raise RuntimeError("the StatusNotifierItem watcher did not start")
            if self.portal:
                portal = subprocess.Popen(
                    [sys.executable, os.path.join(HERE, "desktop", "global_shortcuts_portal.py")],
                    env=env, stdout=subprocess.PIPE, text=True, stdin=subprocess.DEVNULL,
                    start_new_session=True)
                self.procs.append(portal)
                if portal.stdout.readline().strip() != "ready":
                    raise RuntimeError("the global shortcuts portal did not start")
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait(5)
            if proc.stdout:
                proc.stdout.close()
        self.procs = []

    def call(self, *code):
        """Runs a few lines of python3-dbus against the bus (`bus` is connected) in a process of
        its own, so that this test needs no main loop; returns what they print."""
        script = "import dbus\nbus = dbus.bus.BusConnection(%r)\n" % self.address + "\n".join(code)
        return subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                              timeout=20, check=True).stdout.strip()

    def items(self):
        out = self.call(
            "w = bus.get_object('org.kde.StatusNotifierWatcher', '/StatusNotifierWatcher')",
            "print('\\n'.join(w.Get('org.kde.StatusNotifierWatcher',",
            "    'RegisteredStatusNotifierItems', dbus_interface=dbus.PROPERTIES_IFACE)))")
        return [line for line in out.splitlines() if line]

    def item_call(self, item, *code):
        service, path = item.split("/", 1)
        return self.call(f"item = bus.get_object({service!r}, '/' + {path!r})", *code)


class StatusNotifierTray(GameWindowCase):
    """No XEmbed tray; the desktop shows tray icons through StatusNotifierItem."""

    tray = False

    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        self.bus = SessionBus(self.workdir).__enter__()
        self.addCleanup(self.bus.__exit__)
        env = dict(extra_env or {}, DBUS_SESSION_BUS_ADDRESS=self.bus.address)
        return super().start_client(executable, env, name)

    def test_the_item_shows_the_program_and_brings_the_game_back(self):
        before = self.display.geometry(self.game)
        self.click("bosskeybtn")
        wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
        self.assertNotIn("Iconic", self.display.run("xprop", "-id", str(self.game), "WM_STATE"))
        item = wait_for(self.bus.items, "the item to register")[0]
        prop = "item.Get('org.kde.StatusNotifierItem', %r, dbus_interface=dbus.PROPERTIES_IFACE)"
        self.assertEqual(self.bus.item_call(item, "print(" + prop % "Title" + ")"), "Orvenhal")
        tooltip = self.bus.item_call(item, "print(" + prop % "ToolTip" + "[2])")
        self.assertEqual(tooltip, "微端")
        self.bus.item_call(item, "item.Activate(0, 0, dbus_interface='org.kde.StatusNotifierItem')")
        wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
        self.assertEqual(self.display.geometry(self.game), before)
        wait_for(lambda: not self.bus.items(), "the item to go")


class XfceGameWindow(GameWindowCase):
    """Xfce's 26-px panel along the top takes the top of the screen from the work area."""

    desktop = "xfce"

    def test_the_game_window_is_centred_on_the_work_area(self):
        ax, ay, aw, ah = self.display.work_area()
        self.assertGreater(ay, 20)
        x, y, w, h = self.display.geometry(self.game)
        self.assertEqual((w, h), (1440, 900))
        # As much room above as below it, and left as right, to the pixel that does not halve.
        self.assertLessEqual(abs((y - ay) - (ay + ah - y - h)), 1, (x, y, ax, ay, aw, ah))
        self.assertLessEqual(abs((x - ax) - (ax + aw - x - w)), 1, (x, y, ax, ay, aw, ah))
        self.screenshot("centred")


class XfceFullScreen(GameWindowCase):
    """Xfce keeps its panel above a full-screen window only while that window is not the active
    one: the game stays active while its bar is down, so nothing of the panel is over it."""

    desktop = "xfce"
    PAGE = (0x2a, 0x6e, 0x3f)  # remote.html's background

    def page_colour(self, c):
        """The page's background, its white text, or the blends of the two at the text's edges."""
        t = (c[1] - self.PAGE[1]) / (255 - self.PAGE[1])
        return -0.02 <= t <= 1.02 and all(
            abs(v - (p + t * (255 - p))) <= 4 for v, p in zip(c, self.PAGE))

    def assert_the_page_covers_the_panels_place(self, situation):
        ax, ay, aw, ah = self.display.work_area()
        bx, by, bw, bh = self.display.geometry(self.full_screen_bar())
        # The strip left and right of the bar, all but a margin at the bar's edges.
        for x, w in ((0, bx - 10), (bx + bw + 10, SCREEN_W - bx - bw - 10)):
            colours = self.display.colours(x, 0, w, ay)
            others = {c: n for c, n in colours.items() if not self.page_colour(c)}
            if others:
                self.screenshot("panel-" + situation.replace(" ", "-"))
                raise AssertionError(f"{situation}: the panel's strip at x {x}..{x + w} shows "
                                     f"{sorted(others.items(), key=lambda c: -c[1])[:4]}")

    def test_the_panel_stays_under_the_game_with_the_bar_down(self):
        ax, ay, aw, ah = self.display.work_area()
        self.assertGreater(ay, 20)
        self.enter_full_screen(self.game)
        bar = self.full_screen_bar()
        self.assertEqual(self.display.geometry(bar)[1], 0)
        self.assert_the_page_covers_the_panels_place("the bar down as it opened")
        self.screenshot("full-screen-bar-down")
        wait_for(lambda: self.display.geometry(bar)[1] == -33, "the bar to hide", timeout=10)
        self.display.move_mouse(SCREEN_W // 2, SCREEN_H // 2)
        self.display.move_mouse(40, 0)
        wait_for(lambda: self.display.geometry(bar)[1] == -1, "the bar to come down")
        self.assert_the_page_covers_the_panels_place("the bar brought down")
        self.screenshot("full-screen-bar-brought-down")
        self.assertEqual(self.display.active_window(), self.game)


class XfceSmallScreen(SmallScreen):
    desktop = "xfce"


class ClientListSampler(threading.Thread):
    """Reads the window manager's _NET_CLIENT_LIST over and over while the test goes on, and
    writes down, for each window of one process that it ever lists, every (title, taskbar
    entry) it is seen with."""

    def __init__(self, display, pid):
        super().__init__(daemon=True)
        self.display, self.pid = display, pid
        self.seen = {}  # window -> set of (title, has a taskbar entry)
        self.samples = 0
        self.error = None
        self._stopping = threading.Event()

    def run(self):
        others = set()
        try:
            while not self._stopping.is_set():
                out = self.display.run("xprop", "-root", "_NET_CLIENT_LIST", check=False)
                for wid in (int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)):
                    if wid in others:
                        continue
                    # WM_STATE last: a window that is still managed once the rest is read had
                    # that state while managed (the window manager drops a window's
                    # _NET_WM_STATE when it withdraws it, as the launcher and the login page
                    # are when the game starts).
                    props = self.display.run("xprop", "-id", str(wid), "_NET_WM_PID", "WM_NAME",
                                             "_NET_WM_STATE", "WM_STATE", check=False)
                    pid = re.search(r"_NET_WM_PID\(CARDINAL\) = (\d+)", props)
                    managed = re.search(r"window state: (Normal|Iconic)", props)
                    if not pid or not managed:
                        continue  # gone again, or not yet described
                    if int(pid.group(1)) != self.pid:
                        others.add(wid)
                        continue
                    title = re.search(r'WM_NAME\([A-Z_]+\) = "(.*)"', props)
                    entry = "_NET_WM_STATE_SKIP_TASKBAR" not in props
                    self.seen.setdefault(wid, set()).add((title and title.group(1), entry))
                self.samples += 1
        except Exception as error:  # reported by the test, not lost in the thread
            self.error = error

    def stop(self):
        self._stopping.set()
        self.join(10)
        if self.error:
            raise self.error


class XfceTaskbar(FittingCase):
    """Xfce's task list shows what the window manager lists without _NET_WM_STATE_SKIP_TASKBAR:
    the launcher and the game window only, from the first moment on."""

    desktop = "xfce"

    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        client = super().start_client(executable, extra_env, name)
        self.sampler = ClientListSampler(self.display, client.pid)
        self.sampler.start()
        self.addCleanup(self.sampler.stop)
        return client

    def test_only_the_launcher_and_the_game_window_have_taskbar_entries(self):
        game = self.enter_game()
        self.enter_full_screen(game)
        # A notice over the full-screen game.
        self.display.key("ctrl+alt+m", window=game)
        self.display.window("OrvenhalNotice", pid=self.client.pid)
        self.display.key("F11")
        wait_for(lambda: self.display.geometry(game) != (0, 0, SCREEN_W, SCREEN_H),
                 "the windowed game")
        self.screenshot("windowed")
        self.sampler.stop()
        seen = self.sampler.seen
        self.assertGreater(self.sampler.samples, 20)
        titles = {title for states in seen.values() for title, _ in states}
        # The login page's window is managed (and so could have an entry); the bar and the
        # notices bypass the window manager and are never listed.
        self.assertIn("LoginBrowser", titles)
        for wid in (self.launcher_wid, game):
            self.assertEqual({entry for _, entry in seen[wid]}, {True}, seen[wid])
        for wid, states in seen.items():
            if wid not in (self.launcher_wid, game):
                self.assertEqual({entry for _, entry in states}, {False}, (hex(wid), states))


if __name__ == "__main__":
    unittest.main()
