"""What a browser's whole process tree costs, read from /proc: proportional set size (each shared
page split among the processes that map it, so that the tree's sum counts every page once) and
the CPU time it has used."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import descendants  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def tree(pid):
    """`pid` and every live process below it."""
    return [pid] + descendants(pid)


def parse_rollup_kb(smaps_rollup_text):
    """{field: kB} of a /proc/PID/smaps_rollup; needs its Pss line."""
    fields = {}
    for line in smaps_rollup_text.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0].endswith(":") and parts[2] == "kB":
            fields[parts[0][:-1]] = int(parts[1])
    if "Pss" not in fields:
        raise ValueError("no Pss line in smaps_rollup")
    return fields


def parse_pss_kb(smaps_rollup_text):
    """The Pss line of a /proc/PID/smaps_rollup, in kB."""
    return parse_rollup_kb(smaps_rollup_text)["Pss"]


def parse_cpu_ticks(stat_text):
    """utime + stime of a /proc/PID/stat, in clock ticks. The command name in parentheses may
    hold spaces and parentheses, so the fields are counted from its closing one."""
    fields = stat_text.rsplit(")", 1)[1].split()
    # After the name: state is field 3 of the whole line; utime and stime are fields 14 and 15.
    return int(fields[11]) + int(fields[12])


def memory_bytes(pids):
    """(PSS, PSS of anonymous and shared-memory pages) summed over the processes; one that has
    ended meanwhile counts nothing. PSS depends on who else maps the same files: another program
    on the machine that uses the same libraries takes its share of their pages. Anonymous and
    shared-memory pages are shared within the tree only (a zygote's children, the compositor's
    buffers), so the second figure does not move with what else runs."""
    pss = anon = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                fields = parse_rollup_kb(f.read())
        except (OSError, ValueError):
            continue
        pss += fields["Pss"]
        anon += fields.get("Pss_Anon", 0) + fields.get("Pss_Shmem", 0)
    return pss * 1024, anon * 1024


def pss_bytes(pids):
    return memory_bytes(pids)[0]


def processes_mapping(fragment, exclude=()):
    """PIDs, other than those in `exclude`, that have a file whose path holds `fragment` mapped."""
    found = []
    skip = set(exclude)
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in skip:
            continue
        try:
            with open(f"/proc/{entry}/maps") as f:
                if fragment in f.read():
                    found.append(int(entry))
        except OSError:
            continue
    return found


def cpu_seconds(pids):
    """{pid: CPU seconds used so far} of the processes still alive."""
    used = {}
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                used[pid] = parse_cpu_ticks(f.read()) / CLOCK_TICKS
        except (OSError, IndexError, ValueError):
            continue
    return used


def cpu_used_between(before, after):
    """CPU seconds the tree used between two `cpu_seconds` readings: processes present in both are
    counted by their difference, processes born in between by all they used."""
    return sum(t - before.get(pid, 0.0) for pid, t in after.items())


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return [a.decode("utf-8", "replace") for a in f.read().split(b"\0") if a]
    except OSError:
        return []
