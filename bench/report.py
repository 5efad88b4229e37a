"""The benchmark's table: medians of each figure for both programs, their ratio and whether the
client meets its target; and the README section that shows the latest table."""

import statistics

MB = 1024 * 1024

# key, what is measured, unit, how a value is shown, target (kind, bound) or None.
# Kinds: "ratio<=" and "ratio>=" bound client / Chromium; "client<=" and "client<" bound the
# client's own value (in the unit shown).
FIGURES = [
    ("cold_start", "cold start to the login page's first paint", "ms", 1000, ("ratio<=", 1.0)),
    ("warm_start", "warm start (profile there) to the login page's first paint", "ms", 1000,
     ("ratio<=", 1.0)),
    ("switch", "switch: login page's navigation to the game page's first paint", "ms", 1000,
     ("ratio<=", 1.0)),
    ("pss", "PSS of the process tree, game page idle 5 s", "MB", 1 / MB, ("ratio<=", 1.0)),
    ("pss_anon", "of which anonymous and shared memory (other programs do not move it)", "MB",
     1 / MB, None),
    ("fps", "frame rate of the canvas animation over 10 s", "fps", 1, ("ratio>=", 0.95)),
    ("cpu_visible", "CPU of the process tree over 10 s, game visible", "s", 1, None),
    ("cpu_hidden", "CPU of the process tree over 10 s, game hidden", "s", 1, None),
    ("hidden_share", "hidden CPU / visible CPU", "", 1, ("client<=", 0.1)),
    ("cycle_time", "one enter-and-leave cycle of the game (median of the cycles)", "ms", 1000,
     None),
    ("cycle_growth", "PSS growth over the enter-and-leave cycles", "MB", 1 / MB, ("client<", 5.0)),
    ("cycle_growth_anon", "of which anonymous and shared memory", "MB", 1 / MB, None),
    ("cycle_trend", "anonymous-memory trend from the 2nd cycle on (least-squares slope × cycles)",
     "MB", 1 / MB, None),
]


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def trend(series):
    """The least-squares slope of `series` (one value per step) times its number of steps: how
    much it grew over the steps, with the ups and downs (garbage collection) averaged out."""
    n = len(series)
    if n < 2:
        return None
    mean_x, mean_y = (n - 1) / 2, sum(series) / n
    num = sum((i - mean_x) * (y - mean_y) for i, y in enumerate(series))
    den = sum((i - mean_x) ** 2 for i in range(n))
    return num / den * n


def _shown(value, scale):
    if value is None:
        return "—"
    v = value * scale
    if abs(v) >= 100:
        return f"{v:.0f}"
    if abs(v) >= 10:
        return f"{v:.1f}"
    return f"{v:.2f}" if abs(v) >= 0.1 else f"{v:.3f}"


def rows(samples, figures=None):
    """Table rows from {contender: {figure: [values]}} (values in seconds, bytes, fps), for
    `figures` (FIGURES unless told)."""
    out = []
    for key, title, unit, scale, target in FIGURES if figures is None else figures:
        client = median(samples.get("client", {}).get(key, []))
        chromium = median(samples.get("chromium", {}).get(key, []))
        ratio = client / chromium if client is not None and chromium not in (None, 0) else None
        met, wanted = None, "—"
        if target is not None:
            kind, bound = target
            if kind == "ratio<=":
                wanted, value, met = f"ratio ≤ {bound:g}", ratio, lambda v: v <= bound
            elif kind == "ratio>=":
                wanted, value, met = f"ratio ≥ {bound:g}", ratio, lambda v: v >= bound
            elif kind == "client<=":
                wanted, value, met = f"client ≤ {bound:g}", client, lambda v: v * scale <= bound
            else:
                wanted, value, met = f"client < {bound:g} {unit}", client, \
                    lambda v: v * scale < bound
            met = None if value is None else met(value)
        n = max(len(samples.get("client", {}).get(key, [])),
                len(samples.get("chromium", {}).get(key, [])))
        out.append({"key": key, "title": title, "unit": unit, "client": _shown(client, scale),
                    "chromium": _shown(chromium, scale),
                    "ratio": "—" if ratio is None else f"{ratio:.2f}", "target": wanted,
                    "met": {None: "—", True: "yes", False: "**no**"}[met], "n": n})
    return out


def table(table_rows):
    lines = ["| figure | unit | client | Chromium | client / Chromium | target | met | n |",
             "| --- | --- | ---: | ---: | ---: | --- | --- | ---: |"]
    for r in table_rows:
        lines.append(f"| {r['title']} | {r['unit']} | {r['client']} | {r['chromium']} | "
                     f"{r['ratio']} | {r['target']} | {r['met']} | {r['n']} |")
    return "\n".join(lines)


BEGIN = "<!-- bench:begin (bench/run.py rewrites this part) -->"
END = "<!-- bench:end -->"


def readme_with_section(readme, section):
    """The README with its benchmark part replaced by `section`, or a "Benchmarks" section
    appended when it has none yet."""
    block = f"{BEGIN}\n{section.strip()}\n{END}"
    if BEGIN in readme and END in readme:
        head, rest = readme.split(BEGIN, 1)
        tail = rest.split(END, 1)[1]
        return head + block + tail
    if not readme.endswith("\n"):
        readme += "\n"
    return readme + "\n## Benchmarks\n\n" + block + "\n"
