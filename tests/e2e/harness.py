"""End-to-end harness: a virtual X display with a real window manager and tray, the program under
test, a recorder in place of the desktop's URL opener, and helpers that look at windows from
outside (xdotool, xwininfo, screenshots).

Everything a test starts is stopped again when its `with` block ends, also when the test fails.
Every wait has a deadline; nothing sleeps for a fixed time to "let things settle".
"""

import contextlib
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

SCREEN_W, SCREEN_H = 1920, 1080
DEFAULT_TIMEOUT = 30.0


class Timeout(AssertionError):
    pass


def wait_for(condition, what, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls `condition` until it returns something truthy and returns that; fails with `what`."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the condition may fail while things start up
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Timeout(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def holds_for(condition, what, seconds):
    """Fails with `what` as soon as `condition` turns false within the next `seconds`: for what
    must not happen (a reload, a window), watched over a period that shows it if it would."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            raise AssertionError(what)
        time.sleep(0.05)


def _kill_group(proc, grace=5.0):
    if proc is None or proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(proc.pid, signal.SIGKILL)
        proc.wait(grace)


# Everything _spawn started, for a test that is stopped from outside.
_spawned = []


def _spawn(args, env=None, log=None, **kwargs):
    proc = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                            stdout=log or subprocess.DEVNULL, stderr=subprocess.STDOUT,
                            start_new_session=True, **kwargs)
    _spawned[:] = [p for p in _spawned if p.poll() is None] + [proc]
    return proc


def _stop_everything_and_exit(signum, _frame):
    """A test stopped with SIGTERM (a time limit, a CI runner) takes its X servers, window
    managers and clients with it: they run in sessions of their own and would outlive it."""
    for proc in _spawned:
        if proc.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(proc.pid, signal.SIGKILL)
    os._exit(128 + signum)


if threading.current_thread() is threading.main_thread():
    signal.signal(signal.SIGTERM, _stop_everything_and_exit)


class Display:
    """Xvfb + openbox (+ trayer when `tray` is set). `panel` reserves a strip of the screen
    ("top" or "left") like a desktop panel does, which moves the work area off (0, 0).
    `size` is the X screen's (width, height); `monitors` divides it as a desktop with several
    monitors does: (x, y, width, height, primary) each, declared with `xrandr --setmonitor`.
    `desktop="xfce"` runs Xfce instead (xfwm4 and xfce4-panel's top panel with its status tray
    on a session bus of its own), and `tray` and `panel` do not apply."""

    def __init__(self, tray=True, panel=None, workdir=None, size=None, monitors=None,
                 desktop="openbox"):
        if desktop not in ("openbox", "xfce"):
            raise ValueError(f"unknown desktop {desktop!r}")
        self.desktop = desktop
        self.bus_address = None
        self.tray = tray
        self.panel = panel
        self.size = tuple(size or (SCREEN_W, SCREEN_H))
        self.monitors = monitors or []
        self.workdir = workdir or tempfile.mkdtemp(prefix="orvenhal-e2e-")
        self.procs = []
        self.number = None

    # ---- life cycle ----
    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start_xvfb(self):
        """A virtual screen of `size` on a free display number; `self.log` must be open."""
        for attempt in range(20):
            number = _free_display_number()
            width, height = self.size
            xvfb = _spawn(["Xvfb", f":{number}", "-screen", "0", f"{width}x{height}x24",
                           "-nolisten", "tcp", "-noreset"], log=self.log)
            self.number = number
            try:
                wait_for(lambda: xvfb.poll() is None and self._xdpyinfo_ok(),
                         f"Xvfb :{number}", timeout=10)
                self.procs.append(xvfb)
                return
            except Timeout:
                _kill_group(xvfb)
        raise RuntimeError("could not start Xvfb")

    def _start(self):
        self.log = open(os.path.join(self.workdir, "display.log"), "ab")
        self._start_xvfb()
        for i, (x, y, w, h, primary) in enumerate(self.monitors):
            # Millimetres at 96 dpi; "none": a monitor of its own, not tied to an output.
            name = ("*" if primary else "") + f"M{i}"
            self.run("xrandr", "--setmonitor", name,
                     f"{w}/{w * 254 // 960}x{h}/{h * 254 // 960}+{x}+{y}", "none")
        if self.desktop == "xfce":
            self._start_xfce()
            return
        # The tray first: openbox then manages it like any window already there, and its
        # strut reserves the panel's strip. Started the other way round, openbox was seen to
        # miss the tray now and then.
        if self.tray:
            edge = {"top": "top", "left": "left"}.get(self.panel, "bottom")
            args = ["trayer", "--edge", edge, "--align", "right", "--widthtype", "pixel",
                    "--width", "160", "--heighttype", "pixel", "--height", "28",
                    "--SetDockType", "true", "--SetPartialStrut", "true",
                    "--transparent", "false", "--tint", "0x202530"]
            if self.panel == "left":
                args[args.index("--align") + 1] = "left"
            self.procs.append(_spawn(args, env=self.env(), log=self.log))
            wait_for(lambda: self._root_property("_NET_SYSTEM_TRAY_S0", selection=True),
                     "the tray to take its selection")
        self.procs.append(_spawn(["openbox", "--sm-disable"], env=self.env(), log=self.log))
        wait_for(lambda: self._root_property("_NET_SUPPORTING_WM_CHECK"), "openbox to manage")
        # The tray's strut too: a program started before openbox has taken it in places its
        # windows in a work area that shrinks under them (seen on a small screen).
        if self.panel or self.tray:
            wait_for(lambda: self.work_area() != (0, 0) + self.size,
                     "the panel to reserve its strip")

    def _start_xfce(self):
        """Xfce as a new user's first session has it: xfwm4, then the panel, both on a session
        bus of their own (the settings daemon xfconfd starts on it when first asked), with their
        settings in the work folder and the panel's first-start layout from desktop/xfce."""
        home = os.path.join(self.workdir, "xfce-home")
        runtime = os.path.join(self.workdir, "xfce-runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        socket = os.path.join(runtime, "bus")
        self.procs.append(_spawn(["dbus-daemon", "--session", "--nofork",
                                  f"--address=unix:path={socket}"], log=self.log))
        wait_for(lambda: os.path.exists(socket), "the session bus")
        self.bus_address = f"unix:path={socket}"
        here = os.path.dirname(os.path.abspath(__file__))
        env = self.env({
            "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CONFIG_DIRS": os.path.join(here, "desktop", "xfce") + ":/etc/xdg",
            "XDG_RUNTIME_DIR": runtime, "GSETTINGS_BACKEND": "memory",
            "XDG_CURRENT_DESKTOP": "XFCE"})
        self.procs.append(_spawn(["xfwm4"], env=env, log=self.log))
        wait_for(lambda: self._root_property("_NET_SUPPORTING_WM_CHECK"), "xfwm4 to manage",
                 timeout=20)
        self.procs.append(_spawn(["xfce4-panel"], env=env, log=self.log))
        wait_for(lambda: self.selection_owner("_NET_SYSTEM_TRAY_S0"),
                 "the panel's status tray to take its selection", timeout=20)
        wait_for(lambda: self.work_area() != (0, 0) + self.size, "the panel's strut", timeout=20)

    def selection_owner(self, name):
        """The window that owns the X selection `name`, or 0."""
        return _selection_owner(f":{self.number}", name)

    def close(self):
        for proc in reversed(self.procs):
            _kill_group(proc)
        self.procs = []
        if getattr(self, "log", None):
            self.log.close()

    # ---- environment ----
    def env(self, extra=None):
        env = dict(os.environ)
        env["DISPLAY"] = f":{self.number}"
        env.pop("WAYLAND_DISPLAY", None)
        env["QT_QPA_PLATFORM"] = "xcb"
        if self.bus_address:
            # The desktop's programs share its session bus (its tray speaks StatusNotifierItem
            # there too).
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
            env["XDG_CURRENT_DESKTOP"] = "XFCE"
        if extra:
            env.update(extra)
        return env

    def run(self, *args, check=True, timeout=20):
        result = subprocess.run(list(args), env=self.env(), capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError(f"{args!r} failed: {result.stderr.strip()}")
        return result.stdout

    def _xdpyinfo_ok(self):
        return subprocess.run(["xdpyinfo"], env=self.env(), capture_output=True).returncode == 0

    def _root_property(self, name, selection=False):
        if selection:
            # xprop cannot read selections; a tray that owns its selection docks a window
            # of class "trayer", which we can see.
            out = subprocess.run(["xdotool", "search", "--class", "trayer"], env=self.env(),
                                 capture_output=True, text=True).stdout
            return out.strip()
        out = subprocess.run(["xprop", "-root", name], env=self.env(), capture_output=True,
                             text=True).stdout
        return "not found" not in out and "no such atom" not in out and out.strip()

    # ---- screen facts ----
    def work_area(self):
        """(x, y, width, height) of the window manager's work area."""
        out = self.run("xprop", "-root", "_NET_WORKAREA")
        numbers = [int(n) for n in re.findall(r"-?\d+", out.split("=", 1)[1])][:4]
        return tuple(numbers)

    # ---- windows ----
    def windows(self, name=None, pid=None, visible=True, cls=None):
        args = ["xdotool", "search"]
        if sum(c is not None for c in (name, pid, cls)) > 1:
            args.append("--all")  # xdotool matches any one of its criteria unless told all
        if visible:
            args.append("--onlyvisible")
        if pid is not None:
            args += ["--pid", str(pid)]
        if cls is not None:
            args += ["--class", cls]
        if name is not None:
            args += ["--name", name]
        if name is None and cls is None:
            args += ["--name", ".*"]
        out = subprocess.run(args, env=self.env(), capture_output=True, text=True).stdout
        return [int(w) for w in out.split()]

    def window(self, name, timeout=DEFAULT_TIMEOUT, pid=None):
        """The one visible window whose title matches `name` exactly."""
        pattern = "^" + re.escape(name) + "$"
        return wait_for(lambda: _single(self.windows(name=pattern, pid=pid)),
                        f"a visible window named {name!r}", timeout=timeout)

    def geometry(self, wid):
        """(x, y, width, height) of a window on the screen, as the X server has it."""
        out = self.run("xwininfo", "-id", str(wid))
        values = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("w", "Width"), ("h", "Height")):
            values[key] = int(re.search(label + r":\s+(-?\d+)", out).group(1))
        return values["x"], values["y"], values["w"], values["h"]

    def is_viewable(self, wid):
        out = self.run("xwininfo", "-id", str(wid), check=False)
        return "IsViewable" in out

    def window_states(self, wid):
        return self.run("xprop", "-id", str(wid), "_NET_WM_STATE", check=False)

    def title(self, wid):
        return self.run("xdotool", "getwindowname", str(wid)).strip()

    def active_window(self):
        out = self.run("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out else None

    # ---- input ----
    def move_mouse(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y))

    def click(self, x, y, button=1, repeat=1):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(repeat),
                 "--delay", "80", str(button))

    def key(self, *keys, window=None):
        """Presses keys; with `window`, that window is activated first (as a player's click would)
        so that the keys arrive as real input, not as synthetic events that programs ignore."""
        if window is not None:
            self.run("xdotool", "windowactivate", "--sync", str(window), check=False)
        self.run("xdotool", "key", *keys)

    def close_window(self, wid):
        """Asks the window manager to close the window (_NET_CLOSE_WINDOW), as a click on its
        close button in a taskbar or title bar does."""
        self.run("wmctrl", "-i", "-c", hex(wid))

    def delete_window(self, wid):
        """Sends the window the close request a window manager sends (WM_DELETE_WINDOW), also to
        a window that no manager manages (the full-screen bar)."""
        _send_delete_window(f":{self.number}", wid)

    def alt_f4(self, wid):
        """Activates the window and presses Alt+F4, which openbox turns into a close."""
        self.run("xdotool", "windowactivate", "--sync", str(wid), check=False)
        self.key("alt+F4")

    # ---- pictures ----
    def screenshot(self, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self.run("import", "-window", "root", path, timeout=30)
        return path

    def colours(self, x, y, w, h):
        """{(r, g, b): pixel count} of a rectangle of the screen."""
        out = self.run("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8",
                       "-format", "%c", "histogram:info:-", timeout=30)
        return {tuple(int(v) for v in m.groups()[1:]): int(m.group(1))
                for m in re.finditer(r"(\d+): \((\d+),(\d+),(\d+)", out)}

    def pixel(self, x, y):
        """The (r, g, b) colour of one screen pixel."""
        out = self.run("import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                       "txt:-", timeout=30)
        m = re.search(r"\((\d+),(\d+),(\d+)", out.splitlines()[-1])
        return tuple(int(v) for v in m.groups())


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _send_delete_window(display_name, wid):
    xlib = _xlib()
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = wid
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        xlib.XSendEvent(display, wid, 0, 0, ctypes.byref(event))
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


def _xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XGetSelectionOwner.restype = ctypes.c_ulong
    xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XFlush.argtypes = xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def _selection_owner(display_name, selection):
    xlib = _xlib()
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    try:
        return xlib.XGetSelectionOwner(display, xlib.XInternAtom(display, selection.encode(), 0))
    finally:
        xlib.XCloseDisplay(display)


def _single(items):
    return items[0] if len(items) == 1 else None


def _display_range():
    """The display numbers the harness may take: ORVENHAL_TEST_DISPLAYS="FIRST-LAST" keeps two
    checkouts testing side by side out of each other's way (default 200-799)."""
    spec = os.environ.get("ORVENHAL_TEST_DISPLAYS") or "200-799"
    match = re.fullmatch(r"(\d+)-(\d+)", spec.strip())
    if not match or int(match.group(1)) > int(match.group(2)):
        raise RuntimeError(f"ORVENHAL_TEST_DISPLAYS={spec!r} is not a range like 200-799")
    return int(match.group(1)), int(match.group(2))


def _free_display_number():
    first, last = _display_range()
    count = last - first + 1
    start = os.getpid() % count
    for i in range(count):
        n = first + (start + i) % count
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    raise RuntimeError("no free X display number")


class UrlRecorder:
    """A stand-in for the desktop's URL opener (`xdg-open`), first on PATH, that records each
    call's arguments. Each call is one record: its arguments separated by NUL."""

    def __init__(self, workdir):
        self.dir = os.path.join(workdir, "recorder-bin")
        os.makedirs(self.dir, exist_ok=True)
        self.log = os.path.join(workdir, "xdg-open.log")
        script = os.path.join(self.dir, "xdg-open")
        with open(script, "w") as f:
            f.write("#!/bin/sh\n"
                    f"log='{self.log}'\n"
                    'for a in "$@"; do printf \'%s\\0\' "$a"; done >> "$log"\n'
                    "printf '\\036' >> \"$log\"\n")
        os.chmod(script, 0o755)

    def calls(self):
        """The recorded calls, each a list of its arguments."""
        if not os.path.exists(self.log):
            return []
        data = open(self.log, "rb").read().decode("utf-8", "replace")
        records = [r for r in data.split("\x1e") if r != ""]
        return [r.split("\0")[:-1] for r in records]

    def path_entry(self):
        return self.dir


def build_dir():
    return os.environ.get("ORVENHAL_BUILD_DIR") or os.path.abspath(
        os.path.join(os.path.dirname(__file__), "..", "..", "build"))


def is_root():
    return hasattr(os, "geteuid") and os.geteuid() == 0


class Process:
    """A program under test, in its own process group, with its output kept in a log file."""

    def __init__(self, args, env, workdir, name):
        self.log_path = os.path.join(workdir, f"{name}.log")
        self.log = open(self.log_path, "ab")
        self.proc = _spawn(args, env=env, log=self.log)
        self.pid = self.proc.pid

    def output(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            code = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout(f"process {self.pid} did not exit within {timeout:.0f} s")
        # The browser layer refuses, on standard error, what the framework forbids (a second
        # shutdown, a shutdown with browsers open, the wrong message loop): a program that ends
        # in the wrong order fails here, not on another platform.
        misuse = [line for line in self.output().splitlines() if line.startswith("cef: ")
                  and ("refused" in line or "CefShutdown was not called" in line)]
        if misuse:
            raise AssertionError("the program used the browser engine out of order:\n"
                                 + "\n".join(misuse))
        return code

    def running(self):
        return self.proc.poll() is None

    def stop(self):
        _kill_group(self.proc)
        self.log.close()


def descendants(pid):
    """PIDs of every live process below `pid`."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError):
            continue
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def processes_named(fragment):
    """PIDs whose command line contains `fragment`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            cmd = open(f"/proc/{entry}/cmdline", "rb").read().replace(b"\0", b" ").decode()
        except OSError:
            continue
        if fragment in cmd:
            found.append(int(entry))
    return found


class Case(unittest.TestCase):
    """Base of the end-to-end tests: a fresh work folder, display and recorder per test, all
    removed afterwards; screenshots of failures are kept in the build tree."""

    tray = True
    panel = None
    desktop = "openbox"  # or "xfce": see Display
    screen_size = None  # (width, height); the harness's default screen when None
    monitors = None     # see Display

    def make_display(self):
        return Display(tray=self.tray, panel=self.panel, workdir=self.workdir,
                       size=self.screen_size, monitors=self.monitors, desktop=self.desktop)

    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="orvenhal-e2e-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        self.display = self.make_display()
        self.display.__enter__()
        self.addCleanup(self.display.close)
        self.recorder = UrlRecorder(self.workdir)
        self.processes = []
        self.addCleanup(self._stop_processes)

    def _stop_processes(self):
        failed = any(err for _, err in getattr(self._outcome, "errors", []) if err) \
            if hasattr(self._outcome, "errors") else False
        for p in self.processes:
            if failed or p.running():
                sys.stderr.write(f"---- output of {p.log_path} ----\n{p.output()[-4000:]}\n")
            p.stop()

    def start(self, args, name, extra_env=None):
        env = self.display.env()
        env["PATH"] = self.recorder.path_entry() + os.pathsep + env.get("PATH", "")
        home = os.path.join(self.workdir, "home")
        os.makedirs(home, exist_ok=True)
        env["HOME"] = home
        env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
        env["XDG_RUNTIME_DIR"] = os.path.join(self.workdir, "runtime")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        if is_root():
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        env.update(extra_env or {})
        proc = Process(args, env, self.workdir, name)
        self.processes.append(proc)
        return proc

    def screenshot(self, name):
        out = os.path.join(build_dir(), "screenshots", f"{self.id().split('.')[-1]}-{name}.png")
        return self.display.screenshot(out)


def http_get(url, timeout=5):
    with urllib.request.urlopen(url, timeout=timeout) as response:
        return response.read().decode("utf-8", "replace")


def cmake_setting(name):
    """A build setting from the build tree's CMake cache."""
    with open(os.path.join(build_dir(), "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise KeyError(name)


OPERATOR_PORT = int(cmake_setting("ORVENHAL_DEMO_OPERATOR_PORT"))
PUBLISHER_PORT = int(cmake_setting("ORVENHAL_DEMO_PUBLISHER_PORT"))
OPERATOR_URL = cmake_setting("ORVENHAL_OPERATOR_URL")
PUBLISHER_URL = cmake_setting("ORVENHAL_PUBLISHER_URL")
LOGIN_OFFSET = (483, 217)


class ClientCase(Case):
    """A test of the real program against a local site on the operator's port."""

    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        exe = executable or os.path.join(build_dir(), "orvenhal")
        self.client = self.start([exe], name, extra_env)
        return self.client

    def launcher(self, timeout=60):
        return self.display.window("Orvenhal", pid=self.client.pid, timeout=timeout)

    def login_browser(self, timeout=60):
        return self.display.window("LoginBrowser", pid=self.client.pid, timeout=timeout)

    def visible_windows(self, name):
        return self.display.windows(name="^" + re.escape(name) + "$", pid=self.client.pid)

    def click_control(self, wid, skin, name):
        x, y, w, h = self.display.geometry(wid)
        from skin_layout import control_center
        cx, cy = control_center(skin, name, (x, y), (w, h))
        self.display.click(cx, cy)

    # ---- full screen ----
    BAR_NAME = "FullScreenBar"

    def full_screen_bar(self, timeout=DEFAULT_TIMEOUT):
        """The full-screen bar's window, once it is on the screen."""
        return self.display.window(self.BAR_NAME, pid=self.client.pid, timeout=timeout)

    def bar_shown(self):
        return bool(self.visible_windows(self.BAR_NAME))

    def enter_full_screen(self, game, screen=None, click=None):
        """Clicks the game window's full-screen button (through `click(name)` where the window is
        not drawn at its skin's size) and waits until the game covers `screen` (x, y, w, h; the
        whole display unless said)."""
        if click is None:
            self.click_control(game, "FormGame.xml", "fullscreenbtn")
        else:
            click("fullscreenbtn")
        screen = screen or (0, 0) + self.display.size
        wait_for(lambda: self.display.geometry(game) == screen, "the game to cover the screen")

    def open_game(self, url, what="the game page"):
        """Has the login page (the fixture site's remote page at /micro, in self.site) go to the
        game address `url`, waits until the game page has loaded there and the launcher has made
        way for it, and returns the game window."""
        self.site.send("/micro", "go:" + url)
        wait_for(lambda: url in self.site.report_values("loaded"), what)
        if getattr(self, "launcher_wid", None) is not None:
            wait_for(lambda: not self.display.is_viewable(self.launcher_wid),
                     "the launcher to hide")
        return self.display.window("Orvenhal", pid=self.client.pid)

    def engine_processes(self):
        """The engine's helper processes below the client."""
        return [p for p in descendants(self.client.pid)
                if "QtWebEngineProcess" in _cmdline(p)]

    def assert_exits_cleanly(self, timeout=20):
        helpers = self.engine_processes()
        code = self.client.wait_exit(timeout)
        self.assertEqual(code, 0, self.client.output()[-3000:])
        wait_for(lambda: not any(os.path.exists(f"/proc/{p}") and _alive(p) for p in helpers),
                 "the engine's helper processes to end", timeout=10)


def _cmdline(pid):
    try:
        return open(f"/proc/{pid}/cmdline", "rb").read().replace(b"\0", b" ").decode()
    except OSError:
        return ""


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def tray_icons(display):
    """(x, y, w, h) of every icon docked in the tray, from the X window tree."""
    trays = display.windows(cls="trayer", visible=True)
    icons = []
    for tray in trays:
        out = display.run("xwininfo", "-tree", "-id", str(tray), check=False)
        for line in out.splitlines():
            m = re.search(r"0x[0-9a-f]+ .*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)", line)
            if m and "has no name" not in line or (m and line.strip().startswith("0x")):
                w, h, x, y = (int(v) for v in m.groups())
                # An icon is a socket window with the icon's own window inside: one rectangle.
                if 8 <= w <= 64 and 8 <= h <= 64 and (x, y, w, h) not in icons:
                    icons.append((x, y, w, h))
    return icons
