#!/usr/bin/python3
"""The headless `make run`: the player's main path on a virtual display, against the demo site,
with a screenshot at every stop. Prints the screenshots' paths."""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))


class DemoSiteFailed(Exception):
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    args = parser.parse_args()
    os.environ["ORVENHAL_BUILD_DIR"] = os.path.abspath(args.build)
    import harness
    from harness import Display, Process, UrlRecorder, wait_for, tray_icons
    from skin_layout import control_center

    shots_dir = os.path.join(os.path.abspath(args.build), "tour")
    os.makedirs(shots_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="orvenhal-tour-")
    shots = []
    procs = []
    try:
        with Display(tray=True, workdir=work) as display:
            def shot(name):
                path = display.screenshot(os.path.join(shots_dir, f"{len(shots) + 1:02d}-{name}.png"))
                shots.append(path)
                print(f"  {path}", flush=True)

            def click(wid, skin, name):
                x, y, w, h = display.geometry(wid)
                display.click(*control_center(skin, name, (x, y), (w, h)))

            env = display.env()
            site = Process([os.path.join(args.build, "demo", "orvenhal-demo-site")], env, work, "site")
            procs.append(site)
            # Its line says that both ports are its own: an open port may be another program's.
            wait_for(lambda: "demo site:" in site.output() or not site.running(),
                     "the demo site to listen")
            if not site.running():
                holders = subprocess.run([os.path.join(ROOT, "scripts", "port-holders"),
                                          harness.cmake_setting("ORVENHAL_DEMO_OPERATOR_PORT"),
                                          harness.cmake_setting("ORVENHAL_DEMO_PUBLISHER_PORT")],
                                         capture_output=True, text=True).stdout
                raise DemoSiteFailed(site.output().strip() + "\n" + holders.strip())

            debug_port = 9400 + os.getpid() % 500
            home = os.path.join(work, "home")
            os.makedirs(home)
            env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       QTWEBENGINE_REMOTE_DEBUGGING=f"127.0.0.1:{debug_port}")
            env["PATH"] = UrlRecorder(work).path_entry() + os.pathsep + env["PATH"]
            if harness.is_root():
                env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
            client = Process([os.path.join(args.build, "orvenhal")], env, work, "orvenhal")
            procs.append(client)

            def pages():
                with urllib.request.urlopen(f"http://127.0.0.1:{debug_port}/json", timeout=5) as r:
                    return [p for p in json.load(r) if p.get("type") == "page"]

            def page_at(fragment):
                return [p for p in pages() if fragment in p["url"]]

            print("Orvenhal tour, screenshots:", flush=True)
            launcher = display.window("Orvenhal", pid=client.pid, timeout=60)
            login = display.window("LoginBrowser", pid=client.pid, timeout=60)
            wait_for(lambda: page_at("/micro"), "the login page", timeout=60)
            time.sleep(1.0)  # a screenshot for people: let the page finish painting
            shot("launcher")

            # Log in: the demo page's "进入游戏 / Enter game" button.
            lx, ly, _, _ = display.geometry(login)
            display.click(lx + 671, ly + 502)
            wait_for(lambda: page_at("client=2"), "the game page", timeout=60)
            game = display.window("Orvenhal", pid=client.pid, timeout=60)
            time.sleep(1.5)
            shot("game")

            click(game, "FormGame.xml", "fullscreenbtn")
            bar = display.window("FullScreenBar", pid=client.pid)
            time.sleep(1.0)
            shot("full-screen-bar-shown")
            wait_for(lambda: display.geometry(bar)[1] == -33, "the bar to hide", timeout=10)
            shot("full-screen-bar-hidden")
            # The game page has the keys, the bar down or up; F11 leaves full screen.
            display.key("F11")
            wait_for(lambda: not display.windows(name="^FullScreenBar$", pid=client.pid),
                     "windowed")

            click(game, "FormGame.xml", "bosskeybtn")
            wait_for(lambda: not display.is_viewable(game), "the boss key")
            wait_for(lambda: tray_icons(display), "the tray icon")
            time.sleep(1.0)
            shot("boss-key-tray")
            x, y, w, h = tray_icons(display)[0]
            display.click(x + w // 2, y + h // 2)
            wait_for(lambda: display.is_viewable(game), "the game to come back")

            click(game, "FormGame.xml", "closebtn")
            wait_for(lambda: display.is_viewable(launcher), "the launcher to come back")
            time.sleep(1.0)
            shot("back-to-launcher")
            click(launcher, "FormLogin.xml", "closebtn")
            code = client.wait_exit(30)
            print(f"The client exited with {code}.")
            return code
    except DemoSiteFailed as error:
        print(f"make run: the demo site could not start:\n{error}\nStop that program, or "
              f"configure the build tree with other demo ports: cmake -B {args.build} "
              "-DORVENHAL_DEMO_OPERATOR_PORT=... -DORVENHAL_DEMO_PUBLISHER_PORT=...",
              file=sys.stderr)
        return 1
    except Exception as error:
        print(f"The tour stopped: {error}", file=sys.stderr)
        for p in procs:
            print(p.output()[-2000:], file=sys.stderr)
        return 1
    finally:
        for p in procs:
            p.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
