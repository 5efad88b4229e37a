"""A Wayland session as a desktop runs one: weston (nested in Xvfb, so that screenshots show what
weston composes) with XWayland for X clients. The program under test gets the session's
WAYLAND_DISPLAY and XWayland's DISPLAY, as a desktop's programs do; the harness looks at its
windows and gives its input through XWayland (weston in Xvfb was seen to miss the pointer moves of
the outer display)."""

import os
import re

from harness import Display, _spawn, wait_for


class WaylandSession(Display):
    def __init__(self, workdir=None, size=(1366, 768)):
        super().__init__(tray=False, workdir=workdir, size=size)
        self.socket = f"wayland-orvenhal-{os.getpid()}"
        self.xwayland = None

    def _start(self):
        # The outer display: a plain Xvfb, no window manager; weston's window fills it.
        self.log = open(os.path.join(self.workdir, "display.log"), "ab")
        self._start_xvfb()
        self.runtime = os.path.join(self.workdir, "session-runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        weston_log = os.path.join(self.workdir, "weston.log")
        width, height = self.size
        env = self.outer_env({"XDG_RUNTIME_DIR": self.runtime})
        self.procs.append(_spawn(
            ["weston", "--backend=x11-backend.so", f"--width={width}", f"--height={height}",
             "--use-pixman", "--xwayland", f"--socket={self.socket}", "--idle-time=0",
             f"--log={weston_log}"], env=env, log=self.log))

        def xwayland_display():
            if not os.path.exists(weston_log):
                return None
            with open(weston_log, errors="replace") as f:
                text = f.read()
            m = re.search(r"xserver listening on display :(\d+)", text)
            # A list, so that display :0 (the usual one) counts as found.
            return m and [int(m.group(1))]
        self.xwayland = wait_for(xwayland_display, "weston to offer XWayland", timeout=20)[0]
        wait_for(lambda: os.path.exists(os.path.join(self.runtime, self.socket)),
                 "weston's socket")
        # Weston's output window on the outer display, where input goes in.
        wait_for(lambda: self.outer_windows(), "weston's window")

    def _xdpyinfo_ok(self):
        import subprocess
        return subprocess.run(["xdpyinfo"], env=self.outer_env(),
                              capture_output=True).returncode == 0

    def outer_env(self, extra=None):
        env = dict(os.environ)
        env["DISPLAY"] = f":{self.number}"
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra or {})
        return env

    def outer_windows(self):
        import subprocess
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"],
                             env=self.outer_env(), capture_output=True, text=True).stdout
        return out.split()

    def env(self, extra=None):
        """What a program of the session gets: the Wayland socket and XWayland's display, and
        no say on Qt's platform."""
        env = dict(os.environ)
        if self.xwayland is not None:
            env["DISPLAY"] = f":{self.xwayland}"
        # A full path: the program's XDG_RUNTIME_DIR is its own.
        env["WAYLAND_DISPLAY"] = os.path.join(self.runtime, self.socket)
        env["XDG_SESSION_TYPE"] = "wayland"
        env.pop("QT_QPA_PLATFORM", None)
        if extra:
            env.update(extra)
        return env

    def work_area(self):
        # Weston names none to X clients: the whole output.
        return (0, 0) + self.size

    # Input goes to XWayland (its XTEST), pictures come from weston's window.
    def _outer(self, *args, check=True, timeout=20):
        import subprocess
        result = subprocess.run(list(args), env=self.outer_env(), capture_output=True,
                                text=True, timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError(f"{args!r} failed: {result.stderr.strip()}")
        return result.stdout

    def screenshot(self, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self._outer("import", "-window", "root", path, timeout=30)
        return path
