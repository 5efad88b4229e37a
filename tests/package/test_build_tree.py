"""The sources as a packager gets them: the source package holds what git holds (in a folder
named for the version), a build of it configured with BUILD_TESTING=OFF neither looks for
GoogleTest nor builds a test, and a build tree configured again with other demo ports compiles
in the demo site's new address unless an address was chosen."""

import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.abspath(os.path.join(HERE, "..", ".."))
BUILD_DIR = os.environ.get("ORVENHAL_BUILD_DIR") or os.path.join(SOURCE_DIR, "build")
VERSION = os.environ["ORVENHAL_VERSION"]
# Ports nobody listens on: these trees are configured, never run.
PORTS = ((18900, 18901), (18910, 18911))


def run(*args, cwd=None, timeout=300):
    result = subprocess.run(list(args), cwd=cwd, capture_output=True, text=True,
                            timeout=timeout)
    if result.returncode != 0:
        raise AssertionError(f"{args!r} failed ({result.returncode}):\n{result.stdout[-4000:]}\n"
                             f"{result.stderr[-4000:]}")
    return result


def compiled_in(build, name):
    with open(os.path.join(build, "generated", "settings.h"), encoding="utf-8") as f:
        return re.search(name + r' = L"([^"]*)"', f.read()).group(1)


_tree = {}


def setUpModule():
    work = tempfile.mkdtemp(prefix="orvenhal-source-")
    unittest.addModuleCleanup(shutil.rmtree, work, ignore_errors=True)
    packed = run("cpack", "--config", os.path.join(BUILD_DIR, "CPackSourceConfig.cmake"), "-B",
                 os.path.join(work, "out"))
    _tree["cpack said"] = packed.stdout + packed.stderr
    archive = os.path.join(work, "out", f"orvenhal-{VERSION}.tar.xz")
    with tarfile.open(archive) as tar:
        _tree["members"] = [m.name for m in tar.getmembers() if not m.isdir()]
        # Our own archive, just made; Debian 12's Python has no extraction filters yet.
        tar.extractall(work)
    _tree["source"] = os.path.join(work, f"orvenhal-{VERSION}")
    _tree["build"] = os.path.join(work, "build")
    # A packager's configuration: the tests off, on a machine that has GoogleTest (this one).
    configure = run("cmake", "-S", _tree["source"], "-B", _tree["build"], "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
                    f"-DORVENHAL_DEMO_OPERATOR_PORT={PORTS[0][0]}",
                    f"-DORVENHAL_DEMO_PUBLISHER_PORT={PORTS[0][1]}",
                    "--trace-expand", "--trace-source=CMakeLists.txt",
                    "--trace-redirect=" + os.path.join(work, "trace.txt"))
    _tree["output"] = configure.stdout + configure.stderr
    with open(os.path.join(work, "trace.txt"), encoding="utf-8", errors="replace") as f:
        _tree["trace"] = f.read()


def reconfigure(*settings):
    run("cmake", "-S", _tree["source"], "-B", _tree["build"], *settings)


class SourcePackage(unittest.TestCase):
    def test_cpack_says_nothing_but_its_progress(self):
        self.assertNotRegex(_tree["cpack said"], r"(?i)warning|error")

    def test_holds_the_files_git_holds_in_one_versioned_folder(self):
        top = f"orvenhal-{VERSION}/"
        self.assertTrue(all(m.startswith(top) for m in _tree["members"]),
                        [m for m in _tree["members"] if not m.startswith(top)][:5])
        packed = {m[len(top):] for m in _tree["members"]}
        self.assertIn("CMakeLists.txt", packed)
        if not os.path.exists(os.path.join(SOURCE_DIR, ".git")):
            self.skipTest("not a git checkout: nothing to compare the package with")
        listed = run("git", "ls-files", "-z", "--cached", "--others", "--exclude-standard",
                     cwd=SOURCE_DIR).stdout.split("\0")
        expected = {p for p in listed if p and os.path.lexists(os.path.join(SOURCE_DIR, p))}
        self.assertEqual(sorted(packed - expected), [])
        self.assertEqual(sorted(expected - packed), [])


class TestsOff(unittest.TestCase):
    def test_googletest_is_not_looked_for(self):
        self.assertTrue(re.search(r"find_package\(Qt6 ", _tree["trace"]), "the trace is empty")
        self.assertNotRegex(_tree["trace"], r"find_package\(GTest")
        with open(os.path.join(_tree["build"], "CMakeCache.txt")) as f:
            self.assertNotRegex(f.read(), r"(?im)^gtest")
        self.assertNotIn("GTest", _tree["output"])

    def test_no_test_is_built_or_registered(self):
        targets = run("ninja", "-C", _tree["build"], "-t", "targets", "all").stdout
        self.assertIn("orvenhal:", targets)
        self.assertNotRegex(targets, r"(?m)^[^:]*tests?[^:/]*:")
        listed = run("ctest", "-N", cwd=_tree["build"]).stdout
        self.assertRegex(listed, r"Total Tests: 0")


class DemoPorts(unittest.TestCase):
    """Runs in order: the tree's settings carry over from one configuration to the next."""

    def test_addresses_follow_the_demo_ports_until_one_is_chosen(self):
        self.assertEqual(compiled_in(_tree["build"], "kOperatorUrl"),
                         f"http://127.0.0.1:{PORTS[0][0]}")
        reconfigure(f"-DORVENHAL_DEMO_OPERATOR_PORT={PORTS[1][0]}",
                    f"-DORVENHAL_DEMO_PUBLISHER_PORT={PORTS[1][1]}")
        for name, port in (("kOperatorUrl", PORTS[1][0]), ("kPublisherSiteUrl", PORTS[1][1])):
            with self.subTest(setting=name):
                self.assertEqual(compiled_in(_tree["build"], name), f"http://127.0.0.1:{port}")

        reconfigure("-DORVENHAL_OPERATOR_URL=https://game.example.com",
                    f"-DORVENHAL_DEMO_OPERATOR_PORT={PORTS[0][0]}",
                    f"-DORVENHAL_DEMO_PUBLISHER_PORT={PORTS[0][1]}")
        self.assertEqual(compiled_in(_tree["build"], "kOperatorUrl"), "https://game.example.com")
        self.assertEqual(compiled_in(_tree["build"], "kPublisherSiteUrl"),
                         f"http://127.0.0.1:{PORTS[0][1]}")
        reconfigure(f"-DORVENHAL_DEMO_OPERATOR_PORT={PORTS[1][0]}")
        self.assertEqual(compiled_in(_tree["build"], "kOperatorUrl"), "https://game.example.com")


if __name__ == "__main__":
    unittest.main()
