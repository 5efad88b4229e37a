"""What a browser's whole process tree costs, read from /proc: proportional set size (each shared
page split among the processes that map it, so that the tree's sum counts every page once) and
the CPU time it has used."""

import os

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def children_map():
    """{parent pid: [child pids]} of every live process."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue  # gone meanwhile
        children.setdefault(int(fields[1]), []).append(int(entry))
    return children


def tree(pid):
    """`pid` and every live process below it."""
    children = children_map()
    found, todo = [pid], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def parse_pss_kb(smaps_rollup_text):
    """The Pss line of a /proc/PID/smaps_rollup, in kB."""
    for line in smaps_rollup_text.splitlines():
        if line.startswith("Pss:"):
            return int(line.split()[1])
    raise ValueError("no Pss line in smaps_rollup")


def parse_cpu_ticks(stat_text):
    """utime + stime of a /proc/PID/stat, in clock ticks. The command name in parentheses may
    hold spaces and parentheses, so the fields are counted from its closing one."""
    fields = stat_text.rsplit(")", 1)[1].split()
    # After the name: state is field 3 of the whole line; utime and stime are fields 14 and 15.
    return int(fields[11]) + int(fields[12])


def pss_bytes(pids):
    """Summed PSS of the processes; one that has ended meanwhile counts nothing."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                total += parse_pss_kb(f.read())
        except (OSError, ValueError):
            continue
    return total * 1024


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
