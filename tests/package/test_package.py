"""The Debian package, as a user's system meets it: built with CPack from the build tree,
installed with dpkg into a throw-away root, its files and metadata checked with the desktop's
own validators, the installed program started on a virtual display, and the package removed
again without a trace.

The package is built once for the whole module; every test that needs it installed gets a root
of its own, so no test depends on what another one did.
"""

import configparser
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path[:0] = [HERE, os.path.join(SOURCE_DIR, "tests", "e2e")]

from harness import (ClientCase, OPERATOR_PORT, PUBLISHER_URL, build_dir,  # noqa: E402
                     cmake_setting, wait_for)
from fixture_site import FixtureSite  # noqa: E402
from png_image import read_png  # noqa: E402

PREFIX = "usr"
PROGRAM_DIR = f"{PREFIX}/libexec/orvenhal"
SKIN_DIR = f"{PREFIX}/share/games/orvenhal/skin"
BIN_LINK = f"{PREFIX}/games/orvenhal"
MANUAL_PAGE = f"{PREFIX}/share/man/man6/orvenhal.6.gz"
DOC_DIR = f"{PREFIX}/share/doc/orvenhal"
PNG_ICON = f"{PREFIX}/share/icons/hicolor/256x256/apps/orvenhal.png"
SVG_ICON = f"{PREFIX}/share/icons/hicolor/scalable/apps/orvenhal.svg"
# What no ELF header of ours names: the engine's helper process (Qt WebEngine starts it by its
# path), the font of the Chinese texts and the URL opener that pop-ups go to.
NOT_SEEN_BY_SHLIBDEPS = ("libqt6webenginecore6-bin", "fonts-wqy-microhei", "xdg-utils")

_package = {}


def setUpModule():
    work = tempfile.mkdtemp(prefix="orvenhal-package-")
    unittest.addModuleCleanup(shutil.rmtree, work, ignore_errors=True)
    out = os.path.join(work, "out")
    result = subprocess.run(
        ["cpack", "--config", os.path.join(build_dir(), "CPackConfig.cmake"), "-G", "DEB",
         "-B", out], capture_output=True, text=True, timeout=900)
    if result.returncode != 0:
        raise AssertionError(f"cpack failed ({result.returncode}):\n{result.stdout}\n"
                             f"{result.stderr}")
    debs = glob.glob(os.path.join(out, "*.deb"))
    if len(debs) != 1:
        raise AssertionError(f"cpack made {debs!r}, expected one .deb\n{result.stdout}")
    _package["deb"] = debs[0]
    _package["cpack said"] = result.stdout + result.stderr


def run(*args, check=True, timeout=120):
    result = subprocess.run(list(args), capture_output=True, text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise AssertionError(f"{args!r} failed ({result.returncode}):\n{result.stdout}\n"
                             f"{result.stderr}")
    return result


def control_fields(deb):
    """The package's control fields; a continued field keeps its lines joined by newlines."""
    fields, last = {}, None
    for line in run("dpkg-deb", "--field", deb).stdout.splitlines():
        if line.startswith((" ", "\t")) and last:
            fields[last] += "\n" + line[1:]
        elif ":" in line:
            last, value = line.split(":", 1)
            fields[last] = value.strip()
    return fields


def parse_depends(text):
    """Depends as a list of alternatives, each a list of (name, operator, version)."""
    groups = []
    for group in text.split(","):
        alternatives = []
        for alt in group.split("|"):
            m = re.fullmatch(r"\s*([a-z0-9][a-z0-9+.-]+)(?::[a-z0-9-]+)?"
                             r"\s*(?:\(\s*(<<|<=|=|>=|>>)\s*([^)\s]+)\s*\))?\s*", alt)
            if not m:
                raise AssertionError(f"unreadable dependency {alt!r} in {text!r}")
            alternatives.append(m.groups())
        groups.append(alternatives)
    return groups


def installed_version(package):
    result = run("dpkg-query", "-W", "-f", "${Status}\t${Version}", package, check=False)
    if result.returncode != 0 or not result.stdout.startswith("install ok installed"):
        return None
    return result.stdout.split("\t", 1)[1]


def satisfied(name, op, version):
    have = installed_version(name)
    if have is None:
        return False
    if op is None:
        return True
    debian_op = {"<<": "lt", "<=": "le", "=": "eq", ">=": "ge", ">>": "gt"}[op]
    return run("dpkg", "--compare-versions", have, debian_op, version,
               check=False).returncode == 0


def project_version():
    return os.environ["ORVENHAL_VERSION"]


def source_skin_files():
    """The skin files the build puts beside the executable: skin/ without its README."""
    skin = os.path.join(SOURCE_DIR, "skin")
    files = set()
    for dirpath, _, names in os.walk(skin):
        for name in names:
            files.add(os.path.relpath(os.path.join(dirpath, name), skin))
    files.discard("README.md")
    return files


def tree(root):
    """Every file and link below `root`, as paths relative to it."""
    found = set()
    for dirpath, dirnames, names in os.walk(root):
        for name in names + [d for d in dirnames if os.path.islink(os.path.join(dirpath, d))]:
            found.add(os.path.relpath(os.path.join(dirpath, name), root))
    return found


class FreshRoot:
    """A throw-away root with an empty dpkg database, the package installed into it. dpkg runs
    no maintainer script (the package has none), so nothing has to run chrooted."""

    def __init__(self, test):
        self.path = tempfile.mkdtemp(prefix="orvenhal-root-")
        test.addCleanup(shutil.rmtree, self.path, ignore_errors=True)
        self.admin = os.path.join(self.path, "var", "lib", "dpkg")
        for sub in ("info", "updates"):
            os.makedirs(os.path.join(self.admin, sub))
        for name in ("status", "available"):
            open(os.path.join(self.admin, name), "w").close()
        # dpkg's log goes beside the root, not into the machine's /var/log.
        self.log = self.path + ".log"
        test.addCleanup(lambda: os.path.exists(self.log) and os.remove(self.log))
        self.dpkg("-i", _package["deb"])

    def dpkg(self, *args):
        return run("dpkg", f"--root={self.path}", f"--log={self.log}", "--force-depends",
                   "--force-not-root", *args)

    def at(self, relative):
        return os.path.join(self.path, relative)

    def desktop_file(self):
        entries = glob.glob(self.at(f"{PREFIX}/share/applications/*.desktop"))
        if len(entries) != 1:
            raise AssertionError(f"expected one desktop entry, found {entries!r}")
        return entries[0]

    def metainfo_file(self):
        entries = glob.glob(self.at(f"{PREFIX}/share/metainfo/*.metainfo.xml"))
        if len(entries) != 1:
            raise AssertionError(f"expected one metainfo file, found {entries!r}")
        return entries[0]

    def desktop_entry(self):
        parser = configparser.ConfigParser(interpolation=None, strict=True)
        parser.optionxform = str  # keys are case-sensitive in desktop entries
        parser.read(self.desktop_file(), encoding="utf-8")
        return parser["Desktop Entry"]


class PackageFields(unittest.TestCase):
    def setUp(self):
        self.fields = control_fields(_package["deb"])

    def test_control_fields_describe_this_build(self):
        arch = run("dpkg", "--print-architecture").stdout.strip()
        for field, expected in (("Package", "orvenhal"),
                                ("Section", "games"),
                                ("Architecture", arch),
                                ("Homepage", PUBLISHER_URL),
                                ("Maintainer", cmake_setting("ORVENHAL_PACKAGE_MAINTAINER"))):
            with self.subTest(field=field):
                self.assertEqual(self.fields.get(field), expected)
        self.assertRegex(self.fields["Version"], "^" + re.escape(project_version()) + "-[0-9]")
        summary, _, long_text = self.fields["Description"].partition("\n")
        self.assertTrue(summary.strip() and long_text.strip(), self.fields["Description"])
        self.assertTrue(all(len(line) < 80 for line in long_text.splitlines()), long_text)
        # Nothing to run on install or removal: the files are all there is to the package.
        with tempfile.TemporaryDirectory(prefix="orvenhal-control-") as control:
            run("dpkg-deb", "--control", _package["deb"], control)
            self.assertEqual(sorted(os.listdir(control)), ["control", "md5sums"])

    def test_cpack_says_nothing_but_its_progress(self):
        self.assertNotRegex(_package["cpack said"], r"(?i)warning|error")

    def test_lintian_reports_nothing(self):
        # Debian's own checks of a binary package, with every tag shown: errors, warnings and
        # the informational, pedantic and experimental ones, and what the package overrides.
        result = run("lintian", "-EvIL", "+pedantic", "--tag-display-limit", "0",
                     "--show-overrides", _package["deb"], check=False, timeout=600)
        tags = re.findall(r"(?m)^[EWIPX]: .*$", result.stdout)
        self.assertEqual(tags, [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # The one override, with its reason in res/debian/lintian-overrides: a first revision
        # for an operator's own repository has no Debian bug to close.
        overridden = re.findall(r"(?m)^O: orvenhal: (\S+)", result.stdout)
        self.assertEqual(overridden, ["initial-upload-closes-no-bugs"], result.stdout)

    def test_changelog_names_this_version_and_maintainer(self):
        with tempfile.TemporaryDirectory(prefix="orvenhal-deb-") as unpacked:
            run("dpkg-deb", "-x", _package["deb"], unpacked)
            changelog = os.path.join(unpacked, DOC_DIR, "changelog.Debian.gz")
            for field in ("Version", "Maintainer"):
                with self.subTest(field=field):
                    shown = run("dpkg-parsechangelog", "-l", changelog, "--show-field", field)
                    self.assertEqual(shown.stdout.strip(), self.fields[field])

    def test_depends_are_runtime_packages_this_machine_satisfies(self):
        depends = parse_depends(self.fields["Depends"])
        listed = [name for group in depends for name, _, _ in group]
        names = set(listed)
        self.assertEqual(len(listed), len(names), f"a package named twice: {self.fields['Depends']}")
        for name in sorted(names):
            with self.subTest(package=name):
                self.assertFalse(name.endswith("-dev") or name.endswith("-dev-bin"),
                                 f"a development package in Depends: {self.fields['Depends']}")
        for name in NOT_SEEN_BY_SHLIBDEPS:
            with self.subTest(package=name):
                self.assertIn(name, names)
        # The installed program runs against this machine's libraries in the tests, so what
        # the package asks for must be what is here.
        for group in depends:
            with self.subTest(dependency=group):
                self.assertTrue(any(satisfied(*alt) for alt in group),
                                f"{group} is not installed here at that version")

    def test_every_library_the_program_links_comes_from_a_dependency(self):
        # What dpkg-shlibdeps must have found: the package of each library the executable
        # names (DT_NEEDED), resolved the way the dynamic loader resolves it.
        with tempfile.TemporaryDirectory(prefix="orvenhal-deb-") as unpacked:
            run("dpkg-deb", "-x", _package["deb"], unpacked)
            exe = os.path.join(unpacked, PROGRAM_DIR, "orvenhal")
            needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                                run("readelf", "-d", exe).stdout)
            resolved = loader_paths(run("ldd", exe).stdout)
        self.assertTrue(needed)
        names = {name for group in parse_depends(self.fields["Depends"]) for name, _, _ in group}
        for library in needed:
            with self.subTest(library=library):
                self.assertIn(library, resolved, "the loader cannot find it")
                owner = owning_package(resolved[library])
                self.assertIn(owner, names, f"{library} ({resolved[library]}) is in {owner}")


def loader_paths(ldd_output):
    """Library name -> path from ldd's report. The dynamic loader itself is listed by its path
    alone ("/lib64/ld-linux-x86-64.so.2 (0x...)"), every other library as "name => path"."""
    paths = {}
    for line in ldd_output.splitlines():
        m = re.match(r"\s*(\S+) => (/\S+)", line) or re.match(r"\s*((/\S+))\s+\(0x", line)
        if m:
            paths[os.path.basename(m.group(1))] = m.group(2)
    return paths


def owning_package(path):
    # On a merged-/usr system dpkg knows a library by either spelling of its folder.
    real = os.path.realpath(path)
    candidates = {path, real}
    for p in list(candidates):
        candidates.add(p[4:] if p.startswith("/usr/") else "/usr" + p)
    for candidate in sorted(candidates):
        result = run("dpkg", "-S", candidate, check=False)
        if result.returncode == 0:
            return result.stdout.split(":", 1)[0].strip()
    raise AssertionError(f"no package owns {path}")


class InstalledPackage(unittest.TestCase):
    def setUp(self):
        self.root = FreshRoot(self)

    def test_layout_is_one_program_folder_with_desktop_files_around_it(self):
        link = self.root.at(BIN_LINK)
        program = self.root.at(f"{PROGRAM_DIR}/orvenhal")
        self.assertTrue(os.path.islink(link))
        self.assertEqual(os.readlink(link), "../libexec/orvenhal/orvenhal")
        self.assertEqual(os.path.realpath(link), os.path.realpath(program))
        with open(program, "rb") as f:
            self.assertEqual(f.read(4), b"\x7fELF")
        self.assertEqual(os.stat(program).st_mode & 0o777, 0o755)

        # The program finds its skins beside itself, through a link to where data belongs.
        self.assertEqual(os.readlink(self.root.at(f"{PROGRAM_DIR}/skin")),
                         "../../share/games/orvenhal/skin")
        skin = self.root.at(SKIN_DIR)
        self.assertEqual(os.path.realpath(self.root.at(f"{PROGRAM_DIR}/skin")),
                         os.path.realpath(skin))
        self.assertIn("FormLogin.xml", os.listdir(skin))
        self.assertEqual(tree(skin), source_skin_files())
        for name in sorted(source_skin_files()):
            with self.subTest(skin_file=name):
                self.assertTrue(same_file(os.path.join(skin, name),
                                          os.path.join(SOURCE_DIR, "skin", name)))

        width, height, _ = read_png(self.root.at(PNG_ICON))
        self.assertEqual((width, height), (256, 256))
        self.assertTrue(same_file(self.root.at(PNG_ICON),
                                  os.path.join(SOURCE_DIR, "res", "orvenhal-256.png")))
        self.assertEqual(ET.parse(self.root.at(SVG_ICON)).getroot().tag,
                         "{http://www.w3.org/2000/svg}svg")
        self.assertTrue(same_file(self.root.at(SVG_ICON),
                                  os.path.join(SOURCE_DIR, "res", "orvenhal.svg")))

        # Nothing else: in particular not the demo site, which is a development tool.
        desktop = os.path.relpath(self.root.desktop_file(), self.root.path)
        metainfo = os.path.relpath(self.root.metainfo_file(), self.root.path)
        expected = {BIN_LINK, f"{PROGRAM_DIR}/orvenhal", f"{PROGRAM_DIR}/skin", PNG_ICON,
                    SVG_ICON, desktop, metainfo, MANUAL_PAGE, f"{DOC_DIR}/copyright",
                    f"{DOC_DIR}/changelog.Debian.gz", f"{PREFIX}/share/lintian/overrides/orvenhal"}
        expected |= {f"{SKIN_DIR}/{name}" for name in source_skin_files()}
        installed = {p for p in tree(self.root.path) if not p.startswith("var/lib/dpkg/")}
        self.assertEqual(installed, expected)

    def test_desktop_entry_and_metainfo_pass_the_validators_and_agree(self):
        desktop, metainfo = self.root.desktop_file(), self.root.metainfo_file()
        for tool, path, bad in ((["desktop-file-validate"], desktop, r"(?m)(error|warning):"),
                                (["appstreamcli", "validate", "--no-net"], metainfo,
                                 r"(?m)^[EW]: ")):
            with self.subTest(tool=tool[0]):
                result = run(*tool, path, check=False)
                report = result.stdout + result.stderr
                self.assertEqual(result.returncode, 0, report)
                self.assertNotRegex(report, bad)

        entry = self.root.desktop_entry()
        app_id = os.path.basename(desktop)[:-len(".desktop")]
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], "Orvenhal")
        self.assertTrue(entry["Comment"])
        self.assertIn("Game", entry["Categories"].split(";"))
        self.assertTrue(entry["StartupWMClass"])
        # Exec and Icon name what the package installed, the way a desktop looks them up.
        self.assertTrue(os.path.exists(self.root.at(f"{PREFIX}/games/{entry['Exec']}")))
        self.assertEqual({os.path.splitext(os.path.basename(p))[0] for p in (PNG_ICON,
                                                                              SVG_ICON)},
                         {entry["Icon"]})

        component = ET.parse(metainfo).getroot()
        self.assertEqual(component.get("type"), "desktop-application")
        self.assertEqual(component.findtext("id"), app_id)
        self.assertEqual(os.path.basename(metainfo), f"{app_id}.metainfo.xml")
        self.assertEqual(component.findtext("launchable[@type='desktop-id']"),
                         os.path.basename(desktop))
        self.assertEqual(component.findtext("url[@type='homepage']"), PUBLISHER_URL)
        binary = component.findtext("provides/binary")
        self.assertTrue(os.path.exists(self.root.at(f"{PREFIX}/games/{binary}")))
        self.assertIsNotNone(component.find("content_rating[@type='oars-1.1']"))
        releases = component.findall("releases/release")
        self.assertTrue(releases)
        self.assertEqual(releases[0].get("version"), project_version(),
                         "the newest release in the metainfo is not this version")

    def test_removal_leaves_nothing_but_dpkg_admin_files(self):
        self.root.dpkg("-r", "orvenhal")
        admin = os.path.relpath(self.root.admin, self.root.path)
        left = []
        for dirpath, dirnames, names in os.walk(self.root.path):
            for name in dirnames + names:
                rel = os.path.relpath(os.path.join(dirpath, name), self.root.path)
                if rel in ("var", "var/lib", admin):
                    continue
                if rel.startswith(admin + "/"):
                    # dpkg's own files stay; the package's records in them must not.
                    if name.startswith("orvenhal."):
                        left.append(rel)
                    continue
                left.append(rel)
        self.assertEqual(sorted(left), [])
        status = run("dpkg-query", f"--admindir={self.root.admin}", "-W", "-f",
                     "${Status}", "orvenhal", check=False)
        self.assertTrue(status.returncode != 0 or "not-installed" in status.stdout,
                        status.stdout)


def same_file(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


class InstalledProgram(ClientCase):
    """The installed program on a virtual display, against a local site on the operator's
    port; it needs nothing but what the package installed and what the package depends on."""

    def setUp(self):
        # Installed first, so that it is removed last: after the program has been stopped.
        self.root = FreshRoot(self)
        super().setUp()
        self.site = FixtureSite(OPERATOR_PORT, {"/micro": "remote.html"})
        self.site.__enter__()
        self.addCleanup(self.site.__exit__)

    def test_installed_program_shows_the_login_page_with_its_desktop_identity(self):
        self.start_client(self.root.at(BIN_LINK))
        launcher = self.launcher()
        self.login_browser()
        wait_for(lambda: self.site.report_values("loaded"), "the login page to load")
        self.assertEqual(os.path.realpath(f"/proc/{self.client.pid}/exe"),
                         os.path.realpath(self.root.at(f"{PROGRAM_DIR}/orvenhal")))

        # Every window the window manager shows for the program belongs to the menu entry: a
        # desktop ties a window to its entry by WM_CLASS (either of its two strings), and a
        # taskbar shows the window's _NET_WM_ICON, which must be the entry's icon.
        startup_class = self.root.desktop_entry()["StartupWMClass"]
        width, height, pixels = read_png(self.root.at(PNG_ICON))
        windows = managed_windows(self.display, self.client.pid)
        self.assertIn(launcher, windows)
        for wid in windows:
            with self.subTest(window=self.display.title(wid)):
                wm_class = self.display.run("xprop", "-id", str(wid), "WM_CLASS")
                classes = re.findall(r'"([^"]*)"', wm_class)
                self.assertEqual(len(classes), 2, wm_class)
                self.assertIn(startup_class, classes)
                if "_NET_WM_STATE_SKIP_TASKBAR" in self.display.window_states(wid):
                    continue
                icons = window_icons(self.display, wid)
                sizes = [(w, h) for w, h, _ in icons]
                self.assertIn((width, height), sizes, f"icon sizes on the window: {sizes}")
                shown = next(p for w, h, p in icons if (w, h) == (width, height))
                self.assertEqual(differing_pixels(pixels, shown), [])

        self.display.close_window(launcher)
        self.assert_exits_cleanly()


def managed_windows(display, pid):
    """The windows of process `pid` that the window manager lists as its clients."""
    listed = display.run("xprop", "-root", "_NET_CLIENT_LIST")
    found = []
    for wid in (int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", listed)):
        owner = display.run("xprop", "-id", str(wid), "_NET_WM_PID", check=False)
        if re.search(r"=\s*" + str(pid) + r"\s*$", owner):
            found.append(wid)
    return found


def window_icons(display, wid):
    """The images of a window's _NET_WM_ICON: (width, height, ARGB values) each."""
    out = display.run("xprop", "-len", "16777216", "-id", str(wid), "-notype", "-f",
                      "_NET_WM_ICON", "32c", " = $0+\n", "_NET_WM_ICON")
    if "=" not in out:
        raise AssertionError(f"the window has no _NET_WM_ICON: {out.strip()}")
    values = [int(v) for v in out.split("=", 1)[1].split(",")]
    icons, at = [], 0
    while at + 2 <= len(values):
        w, h = values[at], values[at + 1]
        icons.append((w, h, values[at + 2:at + 2 + w * h]))
        at += 2 + w * h
    if at != len(values):
        raise AssertionError("_NET_WM_ICON is cut short")
    return icons


def differing_pixels(expected, shown):
    """Pixels that differ by more than the window system's premultiplied storage can explain: the
    alpha must match exactly, a colour channel by what an alpha of a/255 can hold."""
    bad = []
    for i, (e, s) in enumerate(zip(expected, shown)):
        alpha = e >> 24
        if alpha != s >> 24:
            bad.append((i, hex(e), hex(s)))
        elif alpha:
            slack = 255 // alpha + 1
            if any(abs(((e >> k) & 255) - ((s >> k) & 255)) > slack for k in (0, 8, 16)):
                bad.append((i, hex(e), hex(s)))
        if len(bad) > 10:
            break
    if len(expected) != len(shown):
        bad.append(("count", len(expected), len(shown)))
    return bad


if __name__ == "__main__":
    unittest.main()
