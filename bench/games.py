#!/usr/bin/env python3
"""Real game content in both programs: a scene drawn by a game engine from npm (Phaser, pinned in
bench/engines) with its canvas renderer and with its WebGL renderer, and a keyboard game page
that measures how long after the game opened the first key press reaches it, with nobody
clicking into it.

`make bench` runs this after the other figures (bench/run.py calls `run` and `section`); on its
own, `python3 bench/games.py --build build-bench` runs just these figures and prints their table.

The engines are installed by `install` with npm from bench/engines/package-lock.json (pinned
versions and their integrity hashes) into the bench's build tree, never into the source tree.
Chromium has no GPU here either and, as shipped, refuses WebGL on a software rasterizer; for
the WebGL scene it runs with --enable-unsafe-swiftshader where the machine has no graphics
device (its software WebGL), and the results say so.
"""

import argparse
import contextlib
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINES = os.path.join(HERE, "engines")

SETTLE_SECONDS = 3.0    # the scene runs this long before its steps are counted
KEY_INTERVAL = 0.05     # the runner presses a key this often until the page has one
KEY_PATIENCE = 5.0      # a page that gets no key within this long never got one
SOFTWARE_WEBGL_FLAG = "--enable-unsafe-swiftshader"
# The background every scene clears to (#0b1020 in bench/site), looked for on the screen.
SCENE_BACKGROUND = (0x0B, 0x10, 0x20)
MIN_SCENE_PIXELS_BEFORE = 1  # none of it may be there before the game
FIRST_FRAME_PATIENCE = 30.0  # seconds after the page's own report

# The scenes of real engines: key, address, what it shows, whether it needs WebGL.
SCENES = [
    ("phaser_canvas", "/phaser?client=2&renderer=canvas",
     "Phaser 4 scene (640 sprites, 3 particle emitters), canvas renderer", False),
    ("phaser_webgl", "/phaser?client=2&renderer=webgl", "the same Phaser scene, WebGL renderer",
     True),
    ("pixi8_webgl", "/engine?client=2&kind=pixi8", "PixiJS 8, WebGL, 1000 rotating sprites", True),
    ("pixi7_canvas", "/engine?client=2&kind=pixi7canvas",
     "PixiJS 7 canvas renderer (pixi.js-legacy), 1500 rotating sprites", False),
    ("three_webgl", "/engine?client=2&kind=three", "three.js, 500 lit rotating meshes", True),
]
# The scenes whose first frame is a figure of its own: navigation to the engine's first frame.
FIRST_FRAME_SCENES = ("pixi8_webgl", "phaser_canvas")

# key, what is measured, unit, how a value is shown, target (as in report.FIGURES).
FIGURES = []
for _key, _path, _what, _webgl in SCENES:
    FIGURES.append((f"{_key}_fps", _what, "fps", 1, ("ratio>=", 1.0)))
    FIGURES.append((f"{_key}_cpu", "  CPU of the process tree per frame", "ms", 1000, None))
for _key in FIRST_FRAME_SCENES:
    FIGURES.append((f"{_key}_first_frame", f"navigation → {_key.split('_')[0]}'s first frame on "
                    "screen", "ms", 1000, ("ratio<=", 1.0)))
FIGURES.append(("first_key", "game page's first paint to the first key it receives, no click "
                f"(a key every {KEY_INTERVAL * 1000:.0f} ms)", "ms", 1000, ("client<=", 1000)))


def log(text):
    sys.stderr.write(f"bench: {text}\n")
    sys.stderr.flush()


class PageFailed(Exception):
    """A game page reported that its engine could not start."""


def has_graphics_device(devices="/dev"):
    return bool(glob.glob(os.path.join(devices, "dri", "card*")) +
                glob.glob(os.path.join(devices, "dri", "renderD*")) +
                glob.glob(os.path.join(devices, "nvidia*")))


def install(build):
    """Installs the pinned engines into <build>/bench-engines (again only when the lock file
    changed) and returns its node_modules folder."""
    target = os.path.join(build, "bench-engines")
    lock = os.path.join(ENGINES, "package-lock.json")
    installed = os.path.join(target, "node_modules", ".package-lock.json")
    stamp = os.path.join(target, "installed-from.json")
    with open(lock) as f:
        wanted = f.read()
    if os.path.exists(installed) and os.path.exists(stamp):
        with open(stamp) as f:
            if f.read() == wanted:
                return os.path.join(target, "node_modules")
    npm = shutil.which("npm")
    if npm is None:
        sys.exit("bench: npm is missing; install it with scripts/install-deps --bench")
    os.makedirs(target, exist_ok=True)
    for name in ("package.json", "package-lock.json"):
        shutil.copyfile(os.path.join(ENGINES, name), os.path.join(target, name))
    log(f"installing the game engines of {lock} into {target}")
    # npm ci installs exactly the lock file's versions and checks each package's integrity hash.
    subprocess.run([npm, "ci", "--no-audit", "--no-fund", "--ignore-scripts"], cwd=target,
                   check=True, stdout=sys.stderr)
    with open(stamp, "w") as f:
        f.write(wanted)
    return os.path.join(target, "node_modules")


def engine_versions(node_modules):
    found = {}
    for name in ("phaser", "pixi.js", "pixi.js-legacy", "three"):
        try:
            with open(os.path.join(node_modules, name, "package.json")) as f:
                found[name] = json.load(f)["version"]
        except (OSError, ValueError, KeyError):
            found[name] = "?"
    return found


class Games:
    def __init__(self, bench):
        import contenders
        self.bench = bench
        self.site = bench.site
        self.client = bench.client
        self.chromium = bench.chromium
        self.software_webgl = not has_graphics_device()
        self.chromium_webgl = contenders.Chromium(
            bench.display, bench.workdir, self.chromium.login_url,
            extra_flags=[SOFTWARE_WEBGL_FLAG] if self.software_webgl else [])

    def facts(self, contender):
        return self.bench.facts[contender.name].setdefault("games", {})

    def open_page(self, contender, path, tag, watch_screen=False):
        """Starts `contender` on a fresh profile, has its login page go to the game address
        `path` and returns the page's paint report once the game's view painted it. With
        `watch_screen`, the report's `on_screen` is when the scene's background colour first
        covered part of the screen (`time.time()`)."""
        import run
        from screen_watch import ScreenWatch
        profile = self.bench.fresh_profile()
        _, login = self.bench.start(contender, profile, f"{contender.name}-{tag}")
        watching = (ScreenWatch(f":{self.bench.display.number}", self.bench.display.size,
                                SCENE_BACKGROUND) if watch_screen else contextlib.nullcontext())
        with watching as watch:
            if watch is not None and watch.already >= MIN_SCENE_PIXELS_BEFORE:
                raise RuntimeError("the scene's colour was on the screen before the game")
            mark = self.site.mark()
            mark_time = time.time()
            self.site.send(login["id"], f"go:{path}&run={tag}")
            page = path.split("?")[0].lstrip("/")
            found = self.site.wait_report(
                lambda r: (r.get("page") == page and r.get("event") in ("paint", "error")
                           and int(r.get("w", 0)) >= run.GAME_MIN_WIDTH), mark,
                f"{contender.label}'s {page} page to paint", timeout=60)
            if found["event"] == "error":
                raise PageFailed(found.get("message", "?"))
            if watch is not None:
                found = dict(found, on_screen=watch.wait(FIRST_FRAME_PATIENCE))
        # When the game view's own request for the page reached the site (its last one).
        asked = [t for t, url in self.site.requests_since(mark_time)
                 if url.startswith(path.split("?")[0] + "?") and f"run={tag}&" in url + "&"]
        found = dict(found, requested=asked[-1] * 1000 if asked else None)
        return found

    def frames(self, page):
        mark = self.site.mark()
        self.site.send(page["id"], "frames")
        return self.site.wait_report(
            lambda r: r.get("id") == page["id"] and r.get("event") == "frames", mark,
            "the scene's frame count", timeout=10)

    def note_stages(self, contender, key, page, first):
        """Where the time to the first frame went, in ms after the navigation began: the page's
        request at the site, the document's time origin, the engine's code loaded and run, the
        scene built, the page's second animation frame after the engine's first render, and the
        scene on the screen. The page's frames may run ahead of the screen: a graphics process
        still compiling the scene's shaders holds back what they drew, not the frames."""
        navstart = float(page["navstart"])
        stages = json.loads(page.get("stages") or "{}")
        if page.get("requested") is not None:
            stages["requested"] = page["requested"]
        stages["drawn"] = page["at"]
        shown = {name: round(float(stages[name]) - navstart) for name in
                 ("requested", "origin", "loaded", "built", "drawn") if name in stages}
        shown["on screen"] = round(first * 1000)
        self.facts(contender).setdefault(f"{key}_first_frame_stages_ms", []).append(shown)

    def scene(self, contender, key, path, wanted):
        import run
        tag = f"{key}{self.bench.runs}"
        try:
            page = self.open_page(contender, path, tag, watch_screen=key in FIRST_FRAME_SCENES)
            if page.get("navstart") and key in FIRST_FRAME_SCENES:
                first = page["on_screen"] - float(page["navstart"]) / 1000
                self.bench.record(contender, f"{key}_first_frame", first)
                self.note_stages(contender, key, page, first)
            time.sleep(SETTLE_SECONDS)
            tree = self.bench.tree(contender.program_pid)
            cpu0, f0 = self.bench.cpu_seconds(tree), self.frames(page)
            time.sleep(run.WINDOW_SECONDS)
            f1 = self.frames(page)
            cpu1 = self.bench.cpu_seconds(self.bench.tree(contender.program_pid))
        except PageFailed as failure:
            # The game does not run at all: no frames, and the reason in the results.
            log(f"{contender.name:8} {key:14} did not start: {failure}")
            self.facts(contender).setdefault("failed", []).append(f"{key}: {failure}")
            self.bench.record(contender, f"{key}_fps", 0.0)
            return
        finally:
            self.bench.stop(contender)
        frames = int(f1["frames"]) - int(f0["frames"])
        fps = frames / ((float(f1["now"]) - float(f0["now"])) / 1000)
        cpu = self.bench.cpu_used_between(cpu0, cpu1) / frames if frames > 0 else None
        facts = self.facts(contender)
        facts[f"{key}_renderer"] = f1.get("renderer")
        if f1.get("gl"):
            facts["webgl_renderer"] = f1["gl"]
        if f1.get("renderer") != wanted:
            # The engine fell back (no WebGL): the figure is not what its row says.
            log(f"{contender.name}: {key} asked for {wanted} ran with {f1.get('renderer')}")
            facts.setdefault("fell_back", []).append(f"{key} -> {f1.get('renderer')}")
        log(f"{contender.name:8} {key:14} {fps:5.1f} fps, "
            f"{cpu * 1000 if cpu is not None else float('nan'):5.0f} ms CPU a frame (ran with "
            f"{f1.get('renderer')}{', ' + f1['gl'] if f1.get('gl') else ''})")
        self.bench.record(contender, f"{key}_fps", fps)
        self.bench.record(contender, f"{key}_cpu", cpu)

    def first_key(self, contender):
        tag = f"keys{self.bench.runs}"
        pressed = 0
        try:
            page = self.open_page(contender, "/keys?client=2", tag)
            mark = self.site.mark()
            deadline = time.monotonic() + KEY_PATIENCE
            got = None
            while got is None and time.monotonic() < deadline:
                # To whatever has the keyboard, as a player types: no window is chosen.
                self.bench.display.run("xdotool", "key", "k")
                pressed += 1
                time.sleep(KEY_INTERVAL)
                got = next((r for r in self.site.reports_since(mark)
                            if r.get("id") == page["id"] and r.get("event") == "key"), None)
        finally:
            self.bench.stop(contender)
        facts = self.facts(contender)
        facts.setdefault("keys_pressed_before_the_first_arrived", []).append(
            pressed if got else None)
        if got is None:
            log(f"{contender.name:8} first key: none reached the page in {KEY_PATIENCE:.0f} s")
            self.bench.record(contender, "first_key", KEY_PATIENCE)
            facts.setdefault("no_key_within_s", []).append(KEY_PATIENCE)
            return
        waited = (float(got["at"]) - float(page["at"])) / 1000
        log(f"{contender.name:8} first key after {waited * 1000:5.0f} ms ({pressed} pressed)")
        self.bench.record(contender, "first_key", waited)

    def run(self, rounds):
        for round_number in range(1, rounds + 1):
            log(f"game engines, round {round_number} of {rounds}")
            for key, path, _, webgl in SCENES:
                chromium = self.chromium_webgl if webgl else self.chromium
                for contender in (self.client, chromium):
                    self.scene(contender, key, path, "webgl" if webgl else "canvas")
            for contender in (self.client, self.chromium):
                self.first_key(contender)
        self.bench.facts["chromium"].setdefault("games", {})["webgl_switches"] = (
            SOFTWARE_WEBGL_FLAG if self.software_webgl else "none (a graphics device is there)")


def run(bench):
    """The game figures, recorded into `bench`'s samples and facts."""
    node_modules = install(bench.args.build)
    bench.site.engines = node_modules
    bench.facts["client"]["engines_from_npm"] = engine_versions(node_modules)
    Games(bench).run(bench.args.rounds)


def section(bench):
    """The markdown of the game figures: their table and what the runs found."""
    import report
    if not any(key in bench.samples.get("client", {}) for key, *_ in FIGURES):
        return ""
    client = bench.facts["client"].get("games", {})
    chromium = bench.facts["chromium"].get("games", {})
    versions = bench.facts["client"].get("engines_from_npm", {})
    lines = [
        "### Real game content",
        "",
        report.table(report.rows(bench.samples, FIGURES)),
        "",
        "- engines from npm (bench/engines/package-lock.json): "
        + ", ".join(f"{name} {version}" for name, version in versions.items()),
        f"- Chromium's extra switches for the WebGL scene: {chromium.get('webgl_switches', '?')}"
        " (without it Chromium gives no WebGL on a software rasterizer)",
        "- renderers the engines ran with: client "
        + ", ".join(f"{key} {client.get(key + '_renderer')}" for key, *_ in SCENES)
        + f" ({client.get('webgl_renderer', 'no GL')}); Chromium "
        + ", ".join(f"{key} {chromium.get(key + '_renderer')}" for key, *_ in SCENES)
        + f" ({chromium.get('webgl_renderer', 'no GL')})"
        + (f"; fell back: client {client.get('fell_back')}, Chromium {chromium.get('fell_back')}"
           if client.get("fell_back") or chromium.get("fell_back") else "")
        + (f"; did not start (counted 0 fps): client {client.get('failed')}, Chromium "
           f"{chromium.get('failed')}" if client.get("failed") or chromium.get("failed") else ""),
        "- where the time to the first frame went (ms after the navigation began: request at "
        "the site, the document's time origin, the engine's code run, the scene built, the "
        "page's second animation frame after the engine's first render, the scene's colour on "
        "the screen), by run: "
        + "; ".join(f"{key} client {client.get(key + '_first_frame_stages_ms')}, Chromium "
                    f"{chromium.get(key + '_first_frame_stages_ms')}"
                    for key in FIRST_FRAME_SCENES),
        "- keys pressed until the first reached the page: client "
        f"{client.get('keys_pressed_before_the_first_arrived')}, Chromium "
        f"{chromium.get('keys_pressed_before_the_first_arrived')}",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description="the game-engine figures of the benchmark alone")
    parser.add_argument("--build", default=os.path.join(os.path.dirname(HERE), "build-bench"))
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--client-env", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("--debian13", action="store_true",
                        help="the client of --build runs in the Debian 13 root (bench/run.py)")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.client_env = dict(item.split("=", 1) for item in args.client_env)
    sys.path.insert(0, HERE)
    import run as bench_run
    operator = bench_run.cmake_setting(args.build, "ORVENHAL_OPERATOR_URL")
    port = int(operator.rsplit(":", 1)[1])
    os.environ["ORVENHAL_BUILD_DIR"] = args.build
    import contenders  # noqa: F401 (puts the end-to-end harness on the path)
    from harness import Display
    from bench_site import BenchSite
    workdir = tempfile.mkdtemp(prefix="orvenhal-bench-games-")
    try:
        with Display(tray=True, workdir=workdir) as display, BenchSite(port) as site:
            bench = bench_run.Bench(args, display, site, workdir)
            run(bench)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print(section(bench))


if __name__ == "__main__":
    main()
