"""The benchmark's own arithmetic: reading /proc records, the table's medians, ratios and target
checks, the README section it rewrites, and the screen watch that times a scene's first frame
(on a virtual X screen of its own). Run with `python3 -m unittest bench/test_bench.py`."""

import ctypes
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import procs  # noqa: E402
import report  # noqa: E402
import screen_watch  # noqa: E402

ROLLUP = """55d0c0a3e000-7ffd3a5f2000 ---p 00000000 00:00 0                  [rollup]
Rss:              204800 kB
Pss:              150123 kB
Pss_Anon:          90000 kB
Pss_File:          50000 kB
Pss_Shmem:         10123 kB
Shared_Clean:      40000 kB
"""


class ProcRecords(unittest.TestCase):
    def test_pss_and_private_sizes_are_read_from_their_lines(self):
        self.assertEqual(procs.parse_pss_kb(ROLLUP), 150123)
        fields = procs.parse_rollup_kb(ROLLUP)
        self.assertEqual((fields["Rss"], fields["Pss_Anon"], fields["Pss_Shmem"]),
                         (204800, 90000, 10123))
        with self.assertRaises(ValueError):
            procs.parse_pss_kb("Rss: 10 kB\n")

    def test_cpu_ticks_count_fields_after_the_command_name(self):
        # A command name may hold spaces and parentheses; utime 1500, stime 250.
        stat = ("4242 (Web Content (x) 2) S 1 4242 4242 0 -1 4194560 100 0 0 0 1500 250 0 0 20 0 "
                "30 0 12345 0 0")
        self.assertEqual(procs.parse_cpu_ticks(stat), 1750)

    def test_cpu_between_readings_counts_the_newly_born_whole(self):
        before = {1: 10.0, 2: 4.0, 3: 1.0}
        after = {1: 12.5, 2: 4.0, 4: 0.75}  # 3 ended, 4 was born
        self.assertAlmostEqual(procs.cpu_used_between(before, after), 3.25)

    def test_the_tree_of_this_process_holds_a_child_it_starts(self):
        import subprocess
        child = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(30)"])
        try:
            self.assertIn(child.pid, procs.tree(os.getpid()))
            pss, anon = procs.memory_bytes([child.pid])
            self.assertGreater(anon, 0)
            self.assertGreater(pss, anon)  # the interpreter's code is file-backed
            # The interpreter's own binary is mapped by this process too.
            mapping = procs.processes_mapping(os.path.realpath(sys.executable))
            self.assertIn(child.pid, mapping)
            self.assertNotIn(child.pid, procs.processes_mapping(
                os.path.realpath(sys.executable), exclude=[child.pid]))
        finally:
            child.kill()
            child.wait()


class Table(unittest.TestCase):
    def row(self, table_rows, key):
        return next(r for r in table_rows if r["key"] == key)

    def test_ratios_and_targets(self):
        samples = {
            "client": {"cold_start": [0.5, 0.7, 0.6], "fps": [57.0, 58.0, 59.0],
                       "hidden_share": [0.2], "cycle_growth": [3 * report.MB],
                       "pss": [300 * report.MB]},
            "chromium": {"cold_start": [0.8, 0.9, 1.0], "fps": [60.0, 60.0, 60.0],
                         "hidden_share": [0.01], "cycle_growth": [1 * report.MB],
                         "pss": [200 * report.MB]},
        }
        table_rows = report.rows(samples)
        cases = [  # key, client shown, Chromium shown, ratio, met
            ("cold_start", "600", "900", "0.67", "yes"),
            ("fps", "58.0", "60.0", "0.97", "yes"),
            ("hidden_share", "0.20", "0.010", "20.00", "**no**"),
            ("cycle_growth", "3.00", "1.00", "3.00", "yes"),
            ("pss", "300", "200", "1.50", "**no**"),
            ("switch", "—", "—", "—", "—"),
        ]
        for key, client, chromium, ratio, met in cases:
            with self.subTest(key=key):
                r = self.row(table_rows, key)
                self.assertEqual((r["client"], r["chromium"], r["ratio"], r["met"]),
                                 (client, chromium, ratio, met))

    def test_trend_averages_out_ups_and_downs(self):
        cases = [  # series, growth over it
            ([5.0, 5.0, 5.0, 5.0], 0.0),
            ([0.0, 1.0, 2.0, 3.0], 4.0),
            ([10.0, 12.0, 10.0, 12.0, 10.0, 12.0], 36 / 35),  # saw teeth: a small drift only
        ]
        for series, growth in cases:
            with self.subTest(series=series):
                self.assertAlmostEqual(report.trend(series), growth)
        self.assertIsNone(report.trend([1.0]))

    def test_the_table_has_a_line_per_figure(self):
        text = report.table(report.rows({}))
        self.assertEqual(len(text.splitlines()), 2 + len(report.FIGURES))


class EngineFiles(unittest.TestCase):
    def test_only_files_below_the_engines_folder_are_served(self):
        import tempfile
        from bench_site import BenchSite
        with tempfile.TemporaryDirectory() as root:
            engines = os.path.join(root, "node_modules")
            os.makedirs(os.path.join(engines, "phaser", "dist"))
            script = os.path.join(engines, "phaser", "dist", "phaser.min.js")
            with open(script, "w") as f:
                f.write("//")
            with open(os.path.join(root, "secret.txt"), "w") as f:
                f.write("no")
            site = BenchSite(0)
            try:
                self.assertIsNone(site._engine_file("/engines/phaser/dist/phaser.min.js"),
                                  "before the engines are installed")
                site.engines = engines
                self.assertEqual(site._engine_file("/engines/phaser/dist/phaser.min.js"),
                                 os.path.realpath(script))
                for path in ("/engines/../secret.txt", "/engines/%2e%2e/secret.txt",
                             "/engines/phaser/dist", "/engines/", "/engines/missing.js"):
                    with self.subTest(path=path):
                        self.assertIsNone(site._engine_file(path))
            finally:
                site.server.server_close()


class Readme(unittest.TestCase):
    def test_the_section_is_appended_once_and_then_replaced(self):
        first = report.readme_with_section("# Title\n\nText.", "table one")
        self.assertTrue(first.startswith("# Title\n\nText.\n"))
        self.assertIn("## Benchmarks", first)
        self.assertIn("table one", first)
        second = report.readme_with_section(first + "\n## After\n", "table two")
        self.assertNotIn("table one", second)
        self.assertIn("table two", second)
        self.assertEqual(second.count("## Benchmarks"), 1)
        self.assertTrue(second.endswith("## After\n"))


class ScreenPixels(unittest.TestCase):
    def test_pixels_of_the_colour_are_counted_at_pixel_boundaries_only(self):
        scene = bytes((0x20, 0x10, 0x0B, 0x00))
        other = bytes((0x0D, 0x07, 0x05, 0x00))
        patterns = screen_watch.pixel_patterns((0x0B, 0x10, 0x20))
        cases = [
            (scene * 3, 3),
            (other + scene + bytes((0x20, 0x10, 0x0B, 0xFF)), 2),  # either padding byte
            # The colour's bytes straddling two pixels are no pixel of it.
            (bytes((0x00, 0x20, 0x10, 0x0B)) + bytes((0x00, 0x00, 0x00, 0x00)), 0),
            (other * 4, 0),
            (b"", 0),
        ]
        for data, expected in cases:
            with self.subTest(data=data.hex()):
                self.assertEqual(screen_watch.count_pixels(data, patterns), expected)


class ScreenWatchOnX(unittest.TestCase):
    """The watch against a real X server: a window of the scene's colour mapped after it
    started is seen, and only once it is there."""

    def test_a_window_of_the_colour_is_seen_once_mapped(self):
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                        "tests", "e2e"))
        from harness import Display
        with Display(tray=False) as display:
            xlib = screen_watch._xlib()
            xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
            xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + \
                [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
            xlib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
            xlib.XFlush.argtypes = [ctypes.c_void_p]
            x = xlib.XOpenDisplay(f":{display.number}".encode())
            self.assertTrue(x)
            window = xlib.XCreateSimpleWindow(x, xlib.XDefaultRootWindow(x), 100, 100, 400, 300,
                                              0, 0, 0x0B1020)
            with screen_watch.ScreenWatch(f":{display.number}", display.size,
                                          (0x0B, 0x10, 0x20)) as watch:
                self.assertEqual(watch.already, 0)
                time.sleep(0.3)
                self.assertIsNone(watch.seen_at)
                mapped = time.time()
                xlib.XMapWindow(x, window)
                xlib.XFlush(x)
                seen = watch.wait(10)
            xlib.XCloseDisplay(x)
            self.assertGreaterEqual(seen, mapped)
            self.assertLess(seen - mapped, 2.0)


if __name__ == "__main__":
    unittest.main()
