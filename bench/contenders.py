"""The two programs the benchmark compares, driven the way a player drives them: the Orvenhal
client, and Debian's Chromium in app mode (`chromium --app=URL`) on the same pages.

Each knows how to start with a given profile folder, how to leave the game for the login page and
how to hide the game. Both are started in a process group of their own and stopped with it.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from harness import Process, is_root, wait_for  # noqa: E402
from skin_layout import control_center  # noqa: E402

CHROMIUM = "/usr/bin/chromium"  # Debian's launcher script, as a player starts it
GAME_TITLE = "Orvenhal"


def chromium_flags(profile, url):
    """The switches Chromium runs with in the benchmark, other than those Debian's launcher script
    adds itself (the results list the full command line read back from /proc)."""
    flags = [f"--app={url}", f"--user-data-dir={profile}", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-default-browser-check", "--window-size=1440,900"]
    if is_root():
        flags.append("--no-sandbox")  # Chromium refuses its sandbox as root; users keep it
    return flags


class Contender:
    name = ""
    label = ""
    engine_file = ""  # the file holding the browser engine's code, mapped by every process

    def __init__(self, display, workdir):
        self.display = display
        self.workdir = workdir
        self.proc = None

    def env(self, profile):
        home = os.path.join(profile, "home")
        runtime = os.path.join(profile, "runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        return self.display.env({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                                 "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                                 "XDG_RUNTIME_DIR": runtime})

    @property
    def pid(self):
        return self.proc.pid

    @property
    def program_pid(self):
        """The browser program's own process, whose tree is measured and whose windows are
        looked for; the process started, unless a wrapper started the program."""
        return self.pid

    def running(self):
        return self.proc is not None and self.proc.running()

    def stop(self):
        if self.proc is not None:
            self.proc.stop()
            self.proc = None

    def visible_windows(self, title):
        return self.display.windows(name="^" + re.escape(title) + "$", pid=self.program_pid)


class Client(Contender):
    name = "client"
    label = "Orvenhal client"
    engine_file = "libQt6WebEngineCore.so"

    def __init__(self, display, workdir, executable, extra_env=None):
        super().__init__(display, workdir)
        self.executable = executable
        self.extra_env = dict(extra_env or {})

    def start(self, profile, log_name):
        env = self.env(profile)
        if is_root():
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        env.update(self.extra_env)
        self.proc = Process([self.executable], env, self.workdir, log_name)
        return self.proc

    def game_window(self):
        # While the game runs, the launcher is hidden and the game window is the one visible
        # window with the game's title.
        return self.display.window(GAME_TITLE, pid=self.program_pid, timeout=30)

    def leave_game(self, site, game_report):
        game = self.game_window()
        x, y, w, h = self.display.geometry(game)
        self.display.click(*control_center("FormGame.xml", "closebtn", (x, y), (w, h)))

    def hide_game(self):
        game = self.game_window()
        x, y, w, h = self.display.geometry(game)
        self.display.click(*control_center("FormGame.xml", "bosskeybtn", (x, y), (w, h)))
        wait_for(lambda: not self.display.is_viewable(game), "the game window to hide",
                 timeout=10)


class ChrootClient(Client):
    """The client built in the Debian 13 root (scripts/debian13-chroot), run there: the same
    program against Qt WebEngine 6.8, on the same display and bench site."""
    label = "Orvenhal client (Debian 13 root)"

    def __init__(self, display, workdir, executable, wrapper, extra_env=None):
        super().__init__(display, workdir, executable, extra_env)
        self.wrapper = list(wrapper)
        self._program = None

    def start(self, profile, log_name):
        env = self.env(profile)
        if is_root():
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        env.update(self.extra_env)
        self._program = None
        # The wrapper runs with the runner's own environment, so that it finds the root where
        # `scripts/debian13-chroot build` made it; the client inside gets exactly its own.
        inside = ["/usr/bin/env", "-i"] + [f"{name}={value}" for name, value in env.items()]
        self.proc = Process(self.wrapper + inside + [self.executable], dict(os.environ),
                            self.workdir, log_name)
        return self.proc

    @property
    def program_pid(self):
        if self._program is None:
            from harness import descendants

            def find():
                for pid in descendants(self.pid):
                    try:
                        if os.path.basename(os.readlink(f"/proc/{pid}/exe")) == "orvenhal":
                            return pid
                    except OSError:
                        continue
                return None
            self._program = wait_for(find, "the client to start inside the Debian 13 root",
                                     timeout=30)
        return self._program


class Chromium(Contender):
    name = "chromium"
    label = "Chromium --app"
    engine_file = "/usr/lib/chromium/chromium"

    def __init__(self, display, workdir, login_url, extra_flags=()):
        super().__init__(display, workdir)
        self.login_url = login_url
        self.extra_flags = list(extra_flags)  # beyond chromium_flags; the results name them
        self.profile = None

    def start(self, profile, log_name):
        self.profile = os.path.join(profile, "chromium")
        self.proc = Process([CHROMIUM] + chromium_flags(self.profile, self.login_url)
                            + self.extra_flags, self.env(profile), self.workdir, log_name)
        return self.proc

    def app_window(self):
        # The app window carries the page's title; Chromium may keep hidden helper windows.
        def find():
            found = self.display.windows(name="^" + re.escape(GAME_TITLE), pid=self.program_pid)
            return found[0] if len(found) == 1 else None
        return wait_for(find, "Chromium's app window", timeout=30)

    def leave_game(self, site, game_report):
        site.send(game_report["id"], "go:/micro")

    def hide_game(self):
        window = self.app_window()
        self.display.run("xdotool", "windowminimize", "--sync", str(window))
