"""`make run` (scripts/run) starts the client only against its own demo site: with a demo port
taken by another program it says which program holds it and starts no client, with a display
and without one (the headless tour)."""

import os
import socket
import unittest

from harness import Case, OPERATOR_PORT, PUBLISHER_PORT, Process, build_dir

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


class TakenDemoPort(Case):
    tray = False

    def run_script(self, with_display, name):
        env = self.display.env()
        if not with_display:
            env.pop("DISPLAY", None)
        env["HOME"] = os.path.join(self.workdir, "home")
        # In a process group of its own, stopped with everything it started when the test ends.
        script = Process([os.path.join(ROOT, "scripts", "run"), build_dir()], env, self.workdir,
                         name)
        self.processes.append(script)
        return script

    def test_names_the_program_holding_the_port_and_starts_no_client(self):
        for port in (OPERATOR_PORT, PUBLISHER_PORT):
            for with_display in (True, False):
                with self.subTest(port=port, display=with_display), socket.socket() as holder:
                    # The tests before this one leave the port's closed connections waiting
                    # (TIME_WAIT); a listener may still take it, as the demo site does.
                    holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                    holder.bind(("127.0.0.1", port))
                    holder.listen()
                    script = self.run_script(with_display, f"run-{port}-{with_display}")
                    self.assertEqual(script.wait_exit(120), 1, script.output())
                    said = script.output()
                    self.assertIn(f"cannot listen on 127.0.0.1:{port}", said)
                    self.assertIn(f'port {port} is taken by users:(("python3",pid={os.getpid()}',
                                  said)
                    self.assertEqual(self.display.windows(name="^Orvenhal$"), [])


if __name__ == "__main__":
    unittest.main()
