"""The package's build settings are checked when the build is configured: a value that would
make a broken package stops the configuration with a message naming the setting and the value."""

import os
import subprocess
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.abspath(os.path.join(HERE, "..", "..", "cmake", "package_settings.cmake"))

GOOD = {
    "ORVENHAL_OPERATOR_URL": "https://game.example.com",
    "ORVENHAL_PUBLISHER_URL": "https://www.example.com",
    "ORVENHAL_PACKAGE_MAINTAINER": "Example Games <packages@example.com>",
    "ORVENHAL_PACKAGE_RELEASE": "1",
}


def check(**settings):
    values = dict(GOOD, **settings)
    args = ["cmake"] + [f"-D{k}={v}" for k, v in values.items()] + ["-P", CHECK]
    return subprocess.run(args, capture_output=True, text=True, timeout=60)


class PackageSettings(unittest.TestCase):
    def test_good_settings_pass(self):
        for settings in ({}, {"ORVENHAL_PUBLISHER_URL": "http://127.0.0.1:8731"},
                         {"ORVENHAL_OPERATOR_URL": "http://127.0.0.1:8730"},
                         {"ORVENHAL_OPERATOR_URL": "https://s1.game-example.cn:8443"},
                         {"ORVENHAL_PACKAGE_RELEASE": "2~rc1"},
                         {"ORVENHAL_PACKAGE_MAINTAINER": "Zhang San <zs@example.cn>"}):
            with self.subTest(settings=settings):
                result = check(**settings)
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_bad_setting_stops_with_its_name_and_value(self):
        for name, value in (("ORVENHAL_OPERATOR_URL", "game.example.com/"),
                            ("ORVENHAL_OPERATOR_URL", "game.example.com"),
                            ("ORVENHAL_OPERATOR_URL", "https://game.example.com/"),
                            ("ORVENHAL_OPERATOR_URL", "https://game.example.com/micro"),
                            ("ORVENHAL_OPERATOR_URL", "https://game.example.com:port"),
                            ("ORVENHAL_OPERATOR_URL", "javascript:alert(1)"),
                            ("ORVENHAL_OPERATOR_URL", ""),
                            ("ORVENHAL_PUBLISHER_URL", "www.example.com"),
                            ("ORVENHAL_PUBLISHER_URL", "https://www.example.com/"),
                            ("ORVENHAL_PUBLISHER_URL", "https://www.example.com/a?b&c"),
                            ("ORVENHAL_PUBLISHER_URL", "ftp://www.example.com"),
                            ("ORVENHAL_PUBLISHER_URL", ""),
                            ("ORVENHAL_PACKAGE_MAINTAINER", "packages@example.com"),
                            ("ORVENHAL_PACKAGE_MAINTAINER", "Example Games"),
                            ("ORVENHAL_PACKAGE_MAINTAINER", "A <a@b.c>, B <b@c.d>"),
                            ("ORVENHAL_PACKAGE_RELEASE", ""),
                            ("ORVENHAL_PACKAGE_RELEASE", "1-2"),
                            ("ORVENHAL_PACKAGE_RELEASE", "rc1")):
            with self.subTest(setting=name, value=value):
                result = check(**{name: value})
                self.assertNotEqual(result.returncode, 0)
                message = " ".join(result.stderr.split())  # CMake wraps its messages
                self.assertIn(name, message)
                self.assertIn(f"'{value}'", message)


if __name__ == "__main__":
    unittest.main()
