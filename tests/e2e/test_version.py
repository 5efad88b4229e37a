"""`orvenhal --version` answers from a terminal with no display at all: the program's version
and the engine it really runs with (the Qt WebEngine library installed, and its Chromium)."""

import os
import re
import subprocess
import unittest

from harness import build_dir


def installed_engine_version():
    out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6webenginecore6"],
                         capture_output=True, text=True, check=True).stdout
    # "6.4.2-1", "6.8.2+dfsg-9": the upstream part.
    return re.match(r"(\d+\.\d+\.\d+)", out).group(1)


class Version(unittest.TestCase):
    def test_version_names_the_program_and_the_installed_engine_without_a_display(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
        done = subprocess.run([os.path.join(build_dir(), "orvenhal"), "--version"], env=env,
                              capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertRegex(lines[0], r"^Orvenhal \d+\.\d+\.\d+$")
        engine = re.match(r"^Qt WebEngine (\d+\.\d+\.\d+) \(Chromium (\d+)\.[\d.]+", lines[1])
        self.assertIsNotNone(engine, done.stdout)
        self.assertEqual(engine.group(1), installed_engine_version())
        self.assertGreaterEqual(int(engine.group(2)), 100, lines[1])


if __name__ == "__main__":
    unittest.main()
