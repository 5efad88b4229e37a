#!/usr/bin/env python3
"""Side-by-side benchmark of the Orvenhal client and Chromium's app mode on the same pages, on the
same machine, in one run (`make bench`).

Both programs open the bench site's login page (<operator>/micro; the client has the site's
address compiled in) on one virtual display, in turn: a warm-up of each, then rounds of
client, Chromium, client, Chromium. Pages report their own first paint and frame counts to the
site; the runner reads CPU and memory of each whole process tree from /proc. Nothing is measured
inside the client. One clock throughout: the pages' Date.now() and the runner's time.time() both
read CLOCK_REALTIME.

Prints the table of medians, writes it to bench/results/latest.md (raw values beside it in
latest.json) and shows it in the README's "Benchmarks" section.
"""

import argparse
import datetime
import json
import os
import platform
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

IDLE_SECONDS = 5.0      # the game page idles this long before its memory is read
WINDOW_SECONDS = 10.0   # frame rate and CPU are measured over this long
# Before and after the cycles, memory is read after this long at rest: the renderers give the
# garbage of the pages they unloaded back in their idle time, seen to take 4 to 6 s.
SETTLE_SECONDS = 10.0
GAME_MIN_WIDTH = 1000   # a game page this wide is in the game's window, not in the login browser


def log(text):
    sys.stderr.write(f"bench: {text}\n")
    sys.stderr.flush()


def cmake_setting(build, name):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise KeyError(f"{name} is not set in {build}/CMakeCache.txt")


class Bench:
    def __init__(self, args, display, site, workdir):
        import contenders
        from procs import (cpu_seconds, cpu_used_between, memory_bytes, processes_mapping,
                           pss_bytes, tree)
        self.cpu_seconds, self.cpu_used_between = cpu_seconds, cpu_used_between
        self.memory_bytes, self.pss_bytes, self.tree = memory_bytes, pss_bytes, tree
        self.processes_mapping = processes_mapping
        self.args = args
        self.display = display
        self.site = site
        self.workdir = workdir
        executable = os.path.join(args.build, "orvenhal")
        if args.debian13:
            self.client = contenders.ChrootClient(
                display, workdir, executable,
                [os.path.join(ROOT, "scripts", "debian13-chroot"), "run"], args.client_env)
        else:
            self.client = contenders.Client(display, workdir, executable, args.client_env)
        self.chromium = contenders.Chromium(display, workdir, site.url + "/micro")
        self.samples = {"client": {}, "chromium": {}}
        self.facts = {"client": {}, "chromium": {}}
        self.runs = 0

    # ---- bookkeeping ----
    def record(self, contender, key, value):
        self.samples[contender.name].setdefault(key, []).append(value)

    def fresh_profile(self):
        self.runs += 1
        return tempfile.mkdtemp(prefix=f"profile-{self.runs}-", dir=self.workdir)

    def stop(self, contender):
        if contender.proc is None:
            return
        group = contender.pid
        contender.stop()
        # The next run starts only when every process of this one is gone, helpers included.
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            try:
                os.killpg(group, 0)
            except ProcessLookupError:
                return
            time.sleep(0.05)
        try:
            os.killpg(group, signal.SIGKILL)
        except ProcessLookupError:
            pass

    # ---- steps ----
    def start(self, contender, profile, name):
        """Starts `contender` and waits for its login page's first paint; returns the seconds
        from the process's start to that paint, and the page's report."""
        mark = self.site.mark()
        started = time.time()
        contender.start(profile, name)
        report = self.site.wait_report(
            lambda r: r.get("page") == "login" and r.get("event") == "paint", mark,
            f"{contender.label}'s login page to paint", timeout=90)
        return float(report["at"]) / 1000 - started, report

    def enter_game(self, contender, login, tag):
        """Has the login page navigate to a game address; returns the game page's paint
        report, and the seconds from the navigation's start to it."""
        mark = self.site.mark()
        mark_time = time.time()
        self.site.send(login["id"], f"go:/game?client=2&server=1&run={tag}")
        game = self.site.wait_report(
            lambda r: (r.get("page") == "game" and r.get("event") == "paint"
                       and int(r.get("w", 0)) >= GAME_MIN_WIDTH), mark,
            f"{contender.label}'s game page to paint", timeout=60)
        navstart = float(game["navstart"]) / 1000
        # Where the time went: the last request for this game page is the game view's own.
        asked = [t for t, path in self.site.requests_since(mark_time)
                 if path.startswith("/game?") and f"run={tag}&" in path + "&"]
        self.diagnostics = {"game_requested": asked[-1] - navstart if asked else None}
        return game, float(game["at"]) / 1000 - navstart

    def probe(self, contender, game):
        """What the engine offers the page (WebGL), once per program: facts, not figures."""
        mark = self.site.mark()
        self.site.send(game["id"], "probe")
        found = self.site.wait_report(
            lambda r: r.get("id") == game["id"] and r.get("event") == "probe", mark,
            "the game page's probe", timeout=10)
        self.facts[contender.name]["webgl"] = found.get("webgl")

    def frames(self, game):
        mark = self.site.mark()
        self.site.send(game["id"], "frames")
        return self.site.wait_report(
            lambda r: r.get("id") == game["id"] and r.get("event") == "frames", mark,
            "the game page's frame count", timeout=10)

    def process_kinds(self, pids):
        """{pid: what the process is (browser, zygote, renderer, gpu-process, ...)}, and {pid: its
        command line}."""
        from procs import command_line
        lines = {pid: " ".join(command_line(pid)) for pid in pids}
        parents = {pid: self.parent(pid) for pid in pids}

        def kind(pid):
            found = re.search(r"--type=(\S+)", lines[pid])
            if found is None:
                return "browser"
            if found.group(1) == "zygote" and "--type=zygote" in lines.get(parents[pid], ""):
                return "renderer (forked by the zygote)"
            sub = re.search(r"--utility-sub-type=(\S+)", lines[pid])
            return found.group(1) + (f" {sub.group(1)}" if sub else "")
        return {pid: kind(pid) for pid in pids}, lines

    def memory_by_kind(self, pids):
        """{kind of process: [PSS MB, anonymous and shared PSS MB]} over the tree."""
        kinds, _ = self.process_kinds(pids)
        found = {}
        for pid, kind in kinds.items():
            pss, anon = self.memory_bytes([pid])
            total = found.setdefault(kind, [0.0, 0.0])
            total[0] += pss / 2**20
            total[1] += anon / 2**20
        return {kind: [round(v, 1) for v in values] for kind, values in found.items()}

    def note_processes(self, contender, pids):
        """Keeps, from the first counted run, what each process of the tree is and holds."""
        facts = self.facts[contender.name]
        if "processes" in facts:
            return
        kinds, lines = self.process_kinds(pids)
        facts["processes"] = [f"{kinds[pid]}: {self.pss_bytes([pid]) / 2**20:.1f} MB"
                              for pid in pids]
        facts["command_line"] = lines[pids[0]]
        facts["gpu_process"] = next((" ".join(a for a in line.split() if "gl" in a or "gpu" in a)
                                     for line in lines.values() if "--type=gpu-process" in line),
                                    "none: the GPU thread runs inside the browser process")

    @staticmethod
    def parent(pid):
        try:
            with open(f"/proc/{pid}/stat") as f:
                return int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            return 0

    def full_run(self, contender, profile, counted):
        name = f"{contender.name}-{self.runs}"
        try:
            cold, login = self.start(contender, profile, name)
            game, switch = self.enter_game(contender, login, name)
            requested = self.diagnostics["game_requested"]
            if not counted:
                self.probe(contender, game)
            time.sleep(IDLE_SECONDS)  # the measurement's idle period, not a wait for a state
            pids = self.tree(contender.program_pid)
            pss, anon = self.memory_bytes(pids)
            # Other programs mapping the same engine files lower this tree's PSS; say how many.
            sharers = len(self.processes_mapping(contender.engine_file, exclude=pids))
            if counted:
                self.note_processes(contender, pids)

            cpu0, f0 = self.cpu_seconds(self.tree(contender.program_pid)), self.frames(game)
            t0 = time.monotonic()
            time.sleep(WINDOW_SECONDS)
            f1, cpu1 = self.frames(game), self.cpu_seconds(self.tree(contender.program_pid))
            t1 = time.monotonic()
            fps = (int(f1["frames"]) - int(f0["frames"])) / (
                (float(f1["now"]) - float(f0["now"])) / 1000)
            visible = self.cpu_used_between(cpu0, cpu1) * WINDOW_SECONDS / (t1 - t0)

            mark = self.site.mark()
            contender.hide_game()
            try:
                self.site.wait_report(lambda r: r.get("id") == game["id"]
                                      and r.get("state") == "hidden", mark,
                                      "the game page to be told it is hidden", timeout=10)
                told_hidden = True
            except TimeoutError:
                told_hidden = False
            cpu0 = self.cpu_seconds(self.tree(contender.program_pid))
            t0 = time.monotonic()
            time.sleep(WINDOW_SECONDS)
            cpu1 = self.cpu_seconds(self.tree(contender.program_pid))
            hidden = self.cpu_used_between(cpu0, cpu1) * WINDOW_SECONDS / (time.monotonic() - t0)
        finally:
            self.stop(contender)
        facts = self.facts[contender.name]
        facts["user_agent"] = login.get("ua", "")
        facts["login_viewport"] = f"{login['w']}x{login['h']}"
        facts["game_viewport"] = f"{game['w']}x{game['h']}"
        facts.setdefault("page_told_hidden", []).append(told_hidden)
        facts.setdefault("other_processes_mapping_the_engine", []).append(sharers)
        log(f"{contender.name:8} cold {cold * 1000:6.0f} ms  switch {switch * 1000:5.0f} ms "
            f"(request at {(requested or 0) * 1000:4.0f})  "
            f"PSS {pss / 2**20:6.1f} MB (anonymous {anon / 2**20:5.1f}, {sharers} sharers)  "
            f"{fps:5.1f} fps  CPU visible {visible:5.2f} s  "
            f"hidden {hidden:5.2f} s{'' if told_hidden else ' (page never told hidden)'}"
            f"{'' if counted else '  (warm-up)'}")
        if counted:
            for key, value in (("cold_start", cold), ("switch", switch), ("pss", pss),
                               ("switch_to_request", requested), ("pss_anon", anon),
                               ("fps", fps), ("cpu_visible", visible), ("cpu_hidden", hidden),
                               ("hidden_share", hidden / visible if visible > 0 else None)):
                self.record(contender, key, value)

    def warm_run(self, contender, profile):
        try:
            warm, _ = self.start(contender, profile, f"{contender.name}-{self.runs}-warm")
        finally:
            self.stop(contender)
        log(f"{contender.name:8} warm {warm * 1000:6.0f} ms")
        self.record(contender, "warm_start", warm)

    def cycles(self, contender, count):
        profile = self.fresh_profile()
        try:
            _, login = self.start(contender, profile, f"{contender.name}-cycles")
            time.sleep(SETTLE_SECONDS)
            before = self.memory_bytes(self.tree(contender.program_pid))
            before_by_kind = self.memory_by_kind(self.tree(contender.program_pid))
            series = []
            for i in range(count):
                sent = time.time()
                game, _ = self.enter_game(contender, login, f"cycle{i}")
                mark = self.site.mark()
                contender.leave_game(self.site, game)
                login = self.site.wait_report(
                    lambda r: r.get("page") == "login" and r.get("event") == "paint", mark,
                    f"{contender.label}'s login page to come back", timeout=60)
                self.record(contender, "cycle_time", login["arrived"] - sent)
                series.append(self.memory_bytes(self.tree(contender.program_pid)))
            time.sleep(SETTLE_SECONDS)
            after = self.memory_bytes(self.tree(contender.program_pid))
            after_by_kind = self.memory_by_kind(self.tree(contender.program_pid))
        finally:
            self.stop(contender)
        self.record(contender, "cycle_growth", after[0] - before[0])
        self.record(contender, "cycle_growth_anon", after[1] - before[1])
        import report
        self.record(contender, "cycle_trend", report.trend([m[1] for m in series[1:]]))
        facts = self.facts[contender.name]
        facts["cycle_pss_series_mb"] = [round(m[0] / 2**20, 1) for m in series]
        facts["cycle_anonymous_pss_series_mb"] = [round(m[1] / 2**20, 1) for m in series]
        facts["cycle_pss_before_after_mb"] = [round(before[0] / 2**20, 1),
                                              round(after[0] / 2**20, 1)]
        facts["cycle_anonymous_pss_before_after_mb"] = [round(before[1] / 2**20, 1),
                                                        round(after[1] / 2**20, 1)]
        # Which processes the growth is in: [PSS, anonymous PSS] in MB before and after.
        facts["cycle_pss_by_process_before_mb"] = before_by_kind
        facts["cycle_pss_by_process_after_mb"] = after_by_kind
        times = self.samples[contender.name]["cycle_time"]
        log(f"{contender.name:8} {count} cycles: median {sorted(times)[len(times) // 2] * 1000:.0f}"
            f" ms, PSS {before[0] / 2**20:.1f} -> {after[0] / 2**20:.1f} MB, anonymous "
            f"{before[1] / 2**20:.1f} -> {after[1] / 2**20:.1f} MB")

    def run(self):
        both = (self.client, self.chromium)
        log("warm-up: one run of each, not counted")
        for contender in both:
            self.full_run(contender, self.fresh_profile(), counted=False)
        for round_number in range(1, self.args.rounds + 1):
            log(f"round {round_number} of {self.args.rounds}")
            profiles = {}
            for contender in both:
                profiles[contender.name] = self.fresh_profile()
                self.full_run(contender, profiles[contender.name], counted=True)
            for contender in both:
                self.warm_run(contender, profiles[contender.name])
        if self.args.cycles > 0:
            for contender in both:
                log(f"{self.args.cycles} enter-and-leave cycles of {contender.label}")
                self.cycles(contender, self.args.cycles)
        if self.args.games:
            import games
            games.run(self)


def versions(debian13=False):
    def query(args):
        try:
            return subprocess.run(args, capture_output=True, text=True, timeout=30).stdout.strip()
        except (OSError, subprocess.TimeoutExpired):
            return "?"
    model = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return {
        "cores": os.cpu_count(),
        "cpu": model,
        "kernel": platform.release(),
        # The engine the client ran with: the Debian 13 root's for a client run there.
        "qt_webengine": query(
            ([os.path.join(ROOT, "scripts", "debian13-chroot"), "run"] if debian13 else [])
            + ["dpkg-query", "-W", "-f=${Version}", "libqt6webenginecore6"]),
        "chromium": query(["dpkg-query", "-W", "-f=${Version}", "chromium"]),
    }


def median_ms(values):
    values = [v for v in values or [] if v is not None]
    if not values:
        return "?"
    import statistics
    return f"{statistics.median(values) * 1000:.0f}"


def by_kind_change(facts):
    before = facts.get("cycle_pss_by_process_before_mb") or {}
    after = facts.get("cycle_pss_by_process_after_mb") or {}
    return ", ".join(f"{kind} {before.get(kind, [0, 0])} → {after.get(kind, [0, 0])}"
                     for kind in sorted(set(before) | set(after))) or "?"


def write_results(args, bench, started, finished):
    import report
    from contenders import chromium_flags
    info = versions(args.debian13)
    table = report.table(report.rows(bench.samples))
    day = started.strftime("%Y-%m-%d")
    client_ua = bench.facts["client"].get("user_agent", "?")
    chromium_ua = bench.facts["chromium"].get("user_agent", "?")
    client, chromium = bench.facts["client"], bench.facts["chromium"]
    summary = (f"Run of {day} on a machine with {info['cores']} cores ({info['cpu']}), "
               f"{args.rounds} rounds after a warm-up, {args.cycles} enter-and-leave cycles; "
               f"medians.")
    client_env = " ".join(f"{k}={v}" for k, v in sorted(args.client_env.items()))
    detail = "\n".join([
        f"- date: {started.strftime('%Y-%m-%d %H:%M')} UTC, {(finished - started).seconds // 60}"
        f" min; cores: {info['cores']}; CPU: {info['cpu']}; kernel {info['kernel']}",
        f"- client: Qt WebEngine {info['qt_webengine']} (`{client.get('user_agent', '?')}`), "
        f"login viewport {client.get('login_viewport', '?')}, game viewport "
        f"{client.get('game_viewport', '?')}"
        + (f"; run with `{client_env}` in its environment" if client_env else ""),
        f"- Chromium: Debian's chromium {info['chromium']} (`{chromium.get('user_agent', '?')}`),"
        f" viewport {chromium.get('game_viewport', '?')}",
        f"- Chromium's switches: `{' '.join(chromium_flags('DIR', '<site>/micro'))}` "
        "(DIR a fresh folder per cold run); its command line after Debian's launcher script: "
        f"`{chromium.get('command_line', '?')}`",
        "- both on Xvfb 1920x1080x24 with openbox and a tray, no GPU (software GL); the GPU "
        f"process: client {client.get('gpu_process', '?')}; Chromium "
        f"`{chromium.get('gpu_process', '?')}`",
        f"- the client's processes, game idle: {'; '.join(client.get('processes', []))}",
        f"- Chromium's processes, game idle: {'; '.join(chromium.get('processes', []))}",
        f"- WebGL offered to the page: client {client.get('webgl', '?')}, Chromium "
        f"{chromium.get('webgl', '?')}",
        "- hidden: client by its boss-key button, Chromium minimised (xdotool windowminimize); "
        f"page told it is hidden: client {client.get('page_told_hidden')}, "
        f"Chromium {chromium.get('page_told_hidden')}",
        f"- PSS (MB) after each cycle: client {client.get('cycle_pss_series_mb')}; Chromium "
        f"{chromium.get('cycle_pss_series_mb')}",
        f"- of which anonymous and shared memory (MB): client "
        f"{client.get('cycle_anonymous_pss_series_mb')}; Chromium "
        f"{chromium.get('cycle_anonymous_pss_series_mb')}",
        "- where the cycles' growth is, [PSS, anonymous] MB by kind of process before → after: "
        f"client {by_kind_change(client)}; Chromium {by_kind_change(chromium)}",
        "- switch: the game page's request reached the site after (median ms) client "
        f"{median_ms(bench.samples['client'].get('switch_to_request'))}, Chromium "
        f"{median_ms(bench.samples['chromium'].get('switch_to_request'))}",
    ])
    import games
    games_part = games.section(bench)
    if games_part:
        games_part = "\n\n" + games_part
    markdown = (f"# Benchmarks: the Orvenhal client against Chromium's app mode\n\n"
                f"{summary}\n\n{table}\n\n{detail}{games_part}\n\n"
                "How each figure is taken: bench/README.md.\n")
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out + ".tmp", "w") as f:
        f.write(markdown)
    os.replace(args.out + ".tmp", args.out)
    raw = os.path.splitext(args.out)[0] + ".json"
    with open(raw + ".tmp", "w") as f:
        json.dump({"versions": info, "samples": bench.samples, "facts": bench.facts,
                   "rounds": args.rounds, "cycles": args.cycles}, f, indent=1, default=str)
    os.replace(raw + ".tmp", raw)
    if args.readme:
        with open(args.readme) as f:
            readme = f.read()
        section = (f"`make bench` compares the client with Debian's Chromium in app mode "
                   f"(`chromium --app=URL`) on the same local pages. {summary}\n\n{table}"
                   f"{games_part}\n\n"
                   f"Details and the exact switches: [bench/results/latest.md]"
                   f"(bench/results/latest.md).")
        with open(args.readme + ".tmp", "w") as f:
            f.write(report.readme_with_section(readme, section))
        os.replace(args.readme + ".tmp", args.readme)
    print(f"\n{summary}\n\n{table}\n\nwritten to {args.out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"),
                        help="build tree of the client, configured with the bench site's address")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cycles", type=int, default=50)
    parser.add_argument("--out", default=os.path.join(HERE, "results", "latest.md"))
    parser.add_argument("--client-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the client (to try engine settings; "
                             "the results name it)")
    parser.add_argument("--debian13", action="store_true",
                        help="the client of --build was built in the Debian 13 root "
                             "(scripts/debian13-chroot build) and runs there, on Qt 6.8")
    parser.add_argument("--no-games", dest="games", action="store_false",
                        help="leave out the figures of real game engines (bench/games.py)")
    parser.add_argument("--readme", default=os.path.join(ROOT, "README.md"),
                        help="README whose Benchmarks section shows the table ('' for none)")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    if args.rounds < 1 or args.cycles < 0:
        parser.error("--rounds must be at least 1 and --cycles at least 0")
    if any("=" not in item or item.startswith("=") for item in args.client_env):
        parser.error("--client-env takes NAME=VALUE")
    args.client_env = dict(item.split("=", 1) for item in args.client_env)

    executable = os.path.join(args.build, "orvenhal")
    if not os.access(executable, os.X_OK):
        sys.exit(f"bench: no client at {executable}; build it first (make bench does)")
    from contenders import CHROMIUM
    if not os.access(CHROMIUM, os.X_OK):
        sys.exit(f"bench: no {CHROMIUM}; install it with scripts/install-deps --bench")
    operator = cmake_setting(args.build, "ORVENHAL_OPERATOR_URL")
    host, _, port = operator.removeprefix("http://").partition(":")
    if not operator.startswith("http://") or host != "127.0.0.1" or not port.isdigit():
        sys.exit(f"bench: the client in {args.build} opens {operator}; build it with "
                 "-DORVENHAL_OPERATOR_URL=http://127.0.0.1:PORT so that it opens the bench site")

    os.environ["ORVENHAL_BUILD_DIR"] = args.build
    sys.path.insert(0, HERE)
    from harness import Display
    from bench_site import BenchSite

    workdir = tempfile.mkdtemp(prefix="orvenhal-bench-")
    started = datetime.datetime.now(datetime.timezone.utc)
    try:
        with Display(tray=True, workdir=workdir) as display, BenchSite(int(port)) as site:
            bench = Bench(args, display, site, workdir)
            try:
                bench.run()
            except BaseException:
                log(f"failed; logs and profiles kept in {workdir}; last reports: {site.dump()}")
                workdir = None
                raise
    finally:
        if workdir:
            shutil.rmtree(workdir, ignore_errors=True)
    write_results(args, bench, started, datetime.datetime.now(datetime.timezone.utc))


if __name__ == "__main__":
    main()
