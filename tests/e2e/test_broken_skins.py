"""A skin that is missing or broken is named to the player (file, line, what is wrong). Without
the launcher's own skin the program cannot run and ends with code 1; without any other skin it
goes on without that window and stays usable."""

import os
import shutil
import unittest

from harness import ClientCase, OPERATOR_PORT, OPERATOR_URL, PUBLISHER_URL, build_dir, wait_for
from fixture_site import FixtureSite

MALFORMED = "<Window size=\"10,10\"><Oops"
KEEP = object()


class BrokenSkinCase(ClientCase):
    def copy_of_the_program(self, folder, skin, content=KEEP):
        """A copy of the program beside a copy of its skins, `skin` replaced by `content` (None:
        removed; "": the whole skin folder removed). Returns the executable and the skin path."""
        copy = os.path.join(self.workdir, folder)
        shutil.copytree(os.path.join(build_dir(), "skin"), os.path.join(copy, "skin"))
        shutil.copy2(os.path.join(build_dir(), "orvenhal"), copy)
        path = os.path.join(copy, "skin", skin)
        if content is KEEP:
            pass
        elif content == "":
            shutil.rmtree(os.path.join(copy, "skin"))
        elif content is None:
            os.remove(path)
        else:
            with open(path, "w") as f:
                f.write(content)
        return os.path.join(copy, "orvenhal"), path

    def message_box(self, client):
        """The program's message dialog (its windows all carry the game's title)."""
        def dialogs():
            return [w for w in self.display.windows(name="^Orvenhal$", pid=client.pid)
                    if "_NET_WM_WINDOW_TYPE_DIALOG" in self.display.run(
                        "xprop", "-id", str(w), "_NET_WM_WINDOW_TYPE", check=False)]
        return wait_for(lambda: dialogs()[:1], "the message dialog")[0]

    def dismiss(self, client):
        box = self.message_box(client)
        self.display.key("Return", window=box)
        wait_for(lambda: not self.display.is_viewable(box), "the message dialog to close")


class LauncherSkin(BrokenSkinCase):
    def test_a_missing_or_broken_launcher_skin_is_named_and_the_program_ends_with_1(self):
        for case, content, what in (
                ("missing", None, ": cannot open the skin file: "),
                ("malformed", MALFORMED, ":1: "),
                ("no skin folder", "", ": cannot open the skin file: ")):
            with self.subTest(case=case):
                exe, skin = self.copy_of_the_program(case, "FormLogin.xml", content)
                client = self.start_client(exe, name=f"broken-{case.replace(' ', '-')}")
                # The program's own message, not the kit's line: it says what cannot be done.
                message = "Orvenhal cannot open its window:\n" + skin + what
                wait_for(lambda: message in client.output(), "the message")
                self.dismiss(client)
                self.assertEqual(client.wait_exit(30), 1, client.output()[-2000:])

    def test_a_missing_image_is_named_and_the_launcher_still_opens(self):
        gone = "images/login_bg.svg"
        exe, skin = self.copy_of_the_program("no-image", "FormLogin.xml")
        with open(skin) as f:
            self.assertIn(gone, f.read())
        os.remove(os.path.join(os.path.dirname(skin), gone))
        with FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"}):
            client = self.start_client(exe, name="no-image")
            self.launcher()
            wait_for(lambda: "login_bg.svg" in client.output(), "the missing image named")


class SecondarySkins(BrokenSkinCase):
    """The login page's, the game's and the full-screen bar's skins, each broken in turn."""

    def setUp(self):
        super().setUp()
        self.site = FixtureSite(OPERATOR_PORT, {"/micro": "remote.html", "/game": "remote.html"})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)

    def start_broken(self, skin):
        exe, path = self.copy_of_the_program(skin, skin, MALFORMED)
        self.start_client(exe, name=skin)
        return path

    def assert_launcher_usable(self, close="closebtn"):
        launcher = self.launcher()
        self.click_control(launcher, "FormLogin.xml", "officialbtn")
        wait_for(lambda: self.recorder.calls() == [[PUBLISHER_URL]], "the link button to work")
        if close == "closebtn":
            self.click_control(launcher, "FormLogin.xml", "closebtn")
        else:
            self.display.close_window(launcher)
        self.assertEqual(self.client.wait_exit(30), 0, self.client.output()[-3000:])

    def test_without_the_login_page_skin_the_launcher_says_so_and_works(self):
        path = self.start_broken("FormLoginBrowser.xml")
        message = "Orvenhal cannot show the login page:\n" + path + ":1: "
        wait_for(lambda: message in self.client.output(), "the message")
        self.dismiss(self.client)
        self.assertEqual(self.visible_windows("LoginBrowser"), [])
        # No browser ever closes here to end the engine's loop: the launcher's end does.
        self.assert_launcher_usable(close="window manager")

    def test_without_the_game_skin_the_player_is_back_at_the_launcher(self):
        path = self.start_broken("FormGame.xml")
        launcher = self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page")
        self.site.send("/micro", "go:" + OPERATOR_URL + "/game?client=2")
        message = "Orvenhal cannot open the game window:\n" + path + ":1: "
        wait_for(lambda: message in self.client.output(), "the message")
        self.dismiss(self.client)
        self.assertTrue(self.display.is_viewable(launcher))
        wait_for(lambda: self.visible_windows("LoginBrowser"), "the login page to be back")
        self.assert_launcher_usable()

    def test_without_the_notice_skin_the_game_plays_on_without_notices(self):
        self.start_broken("FormNotice.xml")
        self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page")
        url = OPERATOR_URL + "/game?client=2"
        self.site.send("/micro", "go:" + url)
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page")
        game = self.display.window("Orvenhal", pid=self.client.pid)
        before = self.display.geometry(game)
        self.enter_full_screen(game)
        # In full screen the mute key says what it did in a notice; the notice cannot be made,
        # each time, and the game goes on.
        for times in (1, 2, 3):
            self.display.key("ctrl+alt+m")
            wait_for(lambda: self.client.output().count("FormNotice.xml:1: ") == times,
                     "the skin's fault named")
        self.display.key("F11")
        wait_for(lambda: self.display.geometry(game) == before, "the windowed placement")
        self.assertTrue(self.client.running())

    def test_without_the_bar_skin_full_screen_still_leads_back(self):
        path = self.start_broken("FormFullScreen.xml")
        self.launcher()
        wait_for(lambda: self.site.report_values("loaded"), "the login page")
        url = OPERATOR_URL + "/game?client=2"
        self.site.send("/micro", "go:" + url)
        wait_for(lambda: url in self.site.report_values("loaded"), "the game page")
        game = self.display.window("Orvenhal", pid=self.client.pid)
        before = self.display.geometry(game)
        message = "Orvenhal cannot show the full-screen bar:\n" + path + ":1: "
        # The page has the keyboard in full screen (Esc is the game's), so the way back without
        # the bar is the full-screen key, twice in a row to show that nothing was left behind.
        for times, way in enumerate(("F11", "F11"), start=1):
            with self.subTest(time=times):
                self.enter_full_screen(game)
                wait_for(lambda: self.client.output().count(message) == times, "the message")
                self.dismiss(self.client)
                self.assertFalse(self.bar_shown())
                self.display.key(way, window=game)
                wait_for(lambda: self.display.geometry(game) == before, "the windowed placement")


if __name__ == "__main__":
    unittest.main()
