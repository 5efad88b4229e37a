"""What the client gives beyond the page: the game's own mute switch (toolbar and key, kept
between runs, apart from the boss key's mute), screenshots of the game into the pictures folder,
and the launcher's "clear cache" that keeps the player logged in."""

import os
import re
import struct
import subprocess
import time
import unittest

from harness import OPERATOR_PORT, OPERATOR_URL, SCREEN_H, SCREEN_W, wait_for
from fixture_site import FixtureSite, PAGES
from skin_layout import control_rects
from test_game_window import GameWindowCase, LauncherCase

TRACE = re.compile(r"cef: browser (\d+) audio (muted|unmuted)")
EMBER = lambda r, g, b: r > 180 and g < 140 and b < 120  # the muted speaker's colour


class Traced:
    """Starts the client with the engine layer's audio trace on."""

    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        env = {"CEF_LAYER_TRACE": "audio"}
        env.update(extra_env or {})
        return super().start_client(executable, env, name)

    def audio_states(self):
        """The engine's muted state after each change the game window asked for, in order."""
        return [m.group(2) == "muted" for m in TRACE.finditer(self.client.output())]

    def wait_audio(self, muted, after=0):
        """Waits until the latest state reported after the first `after` reports is `muted`
        (the first new report may be an earlier change still on its way); returns how many
        reports there are then."""
        def reached():
            states = self.audio_states()
            return len(states) if states[after:] and states[-1] == muted else None
        return wait_for(reached, f"the engine to report the game's audio "
                                 f"({'muted' if muted else 'on'}) after report {after}; "
                                 f"reports so far: {self.audio_states()}")

    def button_pixels(self, wid, name):
        """The RGB pixels of a toolbar button as the screen shows it."""
        x, y, w, h = self.display.geometry(wid)
        bx, by, bw, bh = control_rects("FormGame.xml", (w, h))[name]
        out = subprocess.run(["import", "-window", "root", "-crop",
                              f"{bw}x{bh}+{x + bx}+{y + by}", "-depth", "8", "rgb:-"],
                             env=self.display.env(), capture_output=True, timeout=30,
                             check=True).stdout
        return [tuple(out[i:i + 3]) for i in range(0, len(out) - 2, 3)]

    def looks_muted(self, wid):
        return sum(1 for p in self.button_pixels(wid, "mutebtn") if EMBER(*p)) > 20


class Mute(Traced, GameWindowCase):
    def settings_text(self):
        path = os.path.join(self.workdir, "home", ".config", "Orvenhal", "settings.ini")
        with open(path) as f:
            return f.read()

    def test_key_and_button_flip_the_sound_and_the_choice_outlives_a_restart(self):
        seen = self.wait_audio(False)  # the player's choice, set as the browser came
        self.assertFalse(self.looks_muted(self.game))
        self.screenshot("sound-on")

        self.display.key("ctrl+alt+m")
        seen = self.wait_audio(True, seen)
        wait_for(lambda: self.looks_muted(self.game), "the button to show the mute")
        self.screenshot("muted")
        self.assertIn("muted=true", self.settings_text())

        self.click("mutebtn")  # where "unmutebtn" now shows in its place
        seen = self.wait_audio(False, seen)
        wait_for(lambda: not self.looks_muted(self.game), "the button to show the sound")
        self.click("mutebtn")
        seen = self.wait_audio(True, seen)
        self.assertIn("muted=true", self.settings_text())

        # The next run starts muted.
        self.click_control(self.game, "FormGame.xml", "closebtn")
        launcher = self.launcher()
        self.click_control(launcher, "FormLogin.xml", "closebtn")
        self.assert_exits_cleanly()
        self.site.reports.clear()
        self.start_client()
        self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page again")
        game = self.open_game(self.url, "the game page again")
        self.wait_audio(True)
        wait_for(lambda: self.looks_muted(game), "the button to show the kept mute")

    def test_the_boss_key_gives_back_the_players_own_choice(self):
        seen = self.wait_audio(False)
        for players_mute in (False, True):
            if players_mute:
                self.display.key("ctrl+alt+m")
                seen = self.wait_audio(True, seen)
            self.display.key("ctrl+alt+b")
            wait_for(lambda: not self.display.is_viewable(self.game), "the game to hide")
            seen = self.wait_audio(True, seen)  # the boss key silences the game
            self.display.key("ctrl+alt+b")
            wait_for(lambda: self.display.is_viewable(self.game), "the game to come back")
            seen = self.wait_audio(players_mute, seen)
            # The window is mapped before its first picture is drawn again.
            wait_for(lambda: self.looks_muted(self.game) == players_mute,
                     "the button to show the player's own choice")

    def test_in_full_screen_a_notice_tells_the_state(self):
        seen = self.wait_audio(False)
        self.enter_full_screen(self.game)
        wait_for(lambda: self.page_size() == f"{SCREEN_W}x{SCREEN_H}", "the browser to cover it")
        self.display.key("ctrl+alt+m")
        self.wait_audio(True, seen)
        notice = self.display.window("OrvenhalNotice", pid=self.client.pid)
        self.assertTrue(self.display.is_viewable(notice))
        self.screenshot("full-screen-muted")


def write_settings(case, text):
    """A settings.ini in the profile the client is about to start with."""
    folder = os.path.join(case.workdir, "home", ".config", "Orvenhal")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "settings.ini"), "w") as f:
        f.write(text)


class BrokenSettings(Traced, LauncherCase):
    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        write_settings(self, "muted=perhaps\n")
        return super().start_client(executable, extra_env, name)

    def test_a_malformed_file_is_kept_and_reported(self):
        url = OPERATOR_URL + "/game?client=2"
        self.site.send("/micro", "go:" + url)
        self.wait_audio(False)
        folder = os.path.join(self.workdir, "home", ".config", "Orvenhal")
        with open(os.path.join(folder, "settings.ini.bad")) as f:
            self.assertEqual(f.read(), "muted=perhaps\n")
        wait_for(lambda: "settings.ini: line 1: muted must be true or false" in
                 self.client.output(), "the problem on standard error")
        notice = self.display.window("OrvenhalNotice", pid=self.client.pid)
        self.assertTrue(self.display.is_viewable(notice))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


def png_pixel(path, x, y):
    out = subprocess.run(["convert", path, "-crop", f"1x1+{x}+{y}", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    return tuple(out[:3])


def png_colours(path):
    out = subprocess.run(["identify", "-format", "%k", path], capture_output=True, text=True,
                         check=True).stdout
    return int(out)


class Screenshot(GameWindowCase):
    PAGE = (0x2a, 0x6e, 0x3f)  # remote.html's background

    def setUp(self):
        super().setUp()
        # A picture is of the page as it is drawn: the page has loaded by now, but its first
        # frame may still be on its way on a busy machine. The tests take theirs once it is drawn.
        x, y, w, h = self.display.geometry(self.game)
        wait_for(lambda: self.display.pixel(x + w // 2, y + h // 2) == self.PAGE,
                 "the game page's first frame on the screen")

    def start_client(self, executable=None, extra_env=None, name="orvenhal"):
        # The player's own pictures folder, as xdg-user-dirs names it.
        config = os.path.join(self.workdir, "home", ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
            f.write('XDG_PICTURES_DIR="$HOME/Bilder"\n')
        return super().start_client(executable, extra_env, name)

    def shots(self):
        folder = os.path.join(self.workdir, "home", "Bilder", "Orvenhal")
        if not os.path.isdir(folder):
            return []
        return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".png"))

    def check_shot(self, path, size):
        self.assertEqual(png_size(path), size)
        self.assertGreater(png_colours(path), 16, "a picture of the page, not a blank")
        # The remote page's green, well inside the picture.
        self.assertEqual(png_pixel(path, 5, size[1] - 10), self.PAGE)
        self.assertRegex(os.path.basename(path),
                         r"^Orvenhal \d{4}-\d\d-\d\d \d\d-\d\d-\d\d( \(\d+\))?\.png$")

    def test_button_and_key_save_the_view_without_overwriting(self):
        self.assertEqual(self.page_size(), "1437x866")
        self.click("screenshotbtn")
        first = wait_for(lambda: self.shots(), "the first screenshot")[0]
        self.check_shot(first, (1437, 866))
        notice = self.display.window("OrvenhalNotice", pid=self.client.pid)
        self.screenshot("notice")
        with open(first, "rb") as f:
            first_bytes = f.read()

        self.display.key("ctrl+alt+s")
        shots = wait_for(lambda: len(self.shots()) == 2 and self.shots(), "the second one")
        second = [s for s in shots if s != first][0]
        self.check_shot(second, (1437, 866))
        with open(first, "rb") as f:
            self.assertEqual(f.read(), first_bytes, "the first screenshot is untouched")
        self.assertTrue(self.display.is_viewable(notice))

    def test_a_link_at_the_next_name_is_passed_over_not_written_through(self):
        # Links that lead nowhere at the plain names of the next seconds: the picture takes the
        # next free name, and nothing is made where the links point.
        folder = os.path.join(self.workdir, "home", "Bilder", "Orvenhal")
        os.makedirs(folder, exist_ok=True)
        nowhere = os.path.join(self.workdir, "made-through-a-link.png")
        now = time.time()
        for second in range(30):
            stamp = time.strftime("%Y-%m-%d %H-%M-%S", time.localtime(now + second))
            os.symlink(nowhere, os.path.join(folder, f"Orvenhal {stamp}.png"))
        self.display.key("ctrl+alt+s")
        shot = wait_for(lambda: self.shots() and [s for s in self.shots() if not os.path.islink(s)],
                        "the screenshot")[0]
        self.assertTrue(os.path.basename(shot).endswith(" (2).png"), shot)
        self.check_shot(shot, (1437, 866))
        self.assertFalse(os.path.exists(nowhere))


    def test_the_key_works_in_full_screen(self):
        self.enter_full_screen(self.game)
        wait_for(lambda: self.page_size() == f"{SCREEN_W}x{SCREEN_H}", "the browser to cover it")
        self.display.key("ctrl+alt+s")
        shot = wait_for(lambda: self.shots(), "the screenshot")[0]
        self.check_shot(shot, (SCREEN_W, SCREEN_H))
        self.display.window("OrvenhalNotice", pid=self.client.pid)
        self.screenshot("full-screen-notice")


def cached_login_page(handler, query):
    """The remote page with a style sheet the browser may keep for an hour, and a cookie."""
    with open(os.path.join(PAGES, "remote.html"), encoding="utf-8") as f:
        links = '<link rel="stylesheet" href="/cached.css">'
        if "again" in query:  # a second page of the site, with a file of its own
            links += '<link rel="stylesheet" href="/other.css">'
        page = f.read().replace("<head>", "<head>\n" + links, 1)
    return 200, {"Content-Type": "text/html; charset=utf-8",
                 "Set-Cookie": "session=kept-42; Max-Age=3600; Path=/"}, page


def cached_css(handler, query):
    return 200, {"Content-Type": "text/css", "Cache-Control": "max-age=3600"}, \
        "#where { letter-spacing: 0.5px; }"


class ClearCache(LauncherCase):
    def setUp(self):
        # LauncherCase starts its own site on the operator's port; this one serves the login
        # page with a cacheable file instead.
        super(LauncherCase, self).setUp()
        self.site = FixtureSite(OPERATOR_PORT, {"/micro": cached_login_page,
                                                "/cached.css": cached_css,
                                                "/other.css": cached_css,
                                                "/game": "remote.html"})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)
        self.start_client()
        self.launcher_wid = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page to load")

    def loads_of(self, url):
        return self.site.report_values("loaded").count(url)

    def test_the_cache_goes_and_the_cookie_stays(self):
        login = OPERATOR_URL + "/micro"
        wait_for(lambda: self.site.requested("/cached.css"), "the style sheet")
        # Away and back: the style sheet comes from the cache, as a player's would.
        for url in (login + "?again", login):
            before = self.loads_of(url)
            self.site.send("/micro", "go:" + url)
            wait_for(lambda: self.loads_of(url) > before, f"{url} to load")
        self.assertEqual(len(self.site.requested("/cached.css")), 1, "it was kept in the cache")
        self.assertEqual(len(self.site.requested("/other.css")), 1)

        self.screenshot("launcher")
        self.click_control(self.launcher_wid, "FormLogin.xml", "clearcachebtn")
        wait_for(lambda: len(self.site.requested("/cached.css")) == 2,
                 "the style sheet to be fetched again")
        _, headers = self.site.requests_to("/cached.css")[-1]
        self.assertIn("session=kept-42", headers.get("Cookie", ""), "the login is kept")
        wait_for(lambda: self.loads_of(login) >= 3, "the login page to show again")
        # The other page's file was not in the reload: that it comes from the site again shows
        # the cache was emptied, not merely passed by.
        self.site.send("/micro", "go:" + login + "?again")
        wait_for(lambda: len(self.site.requested("/other.css")) == 2,
                 "the other page's file to be fetched again")


if __name__ == "__main__":
    unittest.main()
