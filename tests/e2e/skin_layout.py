"""Where a named control of a skin lies in its window, worked out from the skin file with the
layout rules that skin/README.md documents. The tests use it to click buttons from outside; an
independent reading of the rules, so a kit that lays out differently shows up as a missed click."""

import os
import xml.etree.ElementTree as ET

SKIN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "skin")
LAYOUTS = {"VerticalLayout", "HorizontalLayout", "Container"}


def _ints(text, n):
    values = [int(v) for v in text.split(",")]
    if len(values) != n:
        raise ValueError(f"expected {n} numbers in {text!r}")
    return values


# The kit shows "restorebtn" in place of "maxbtn" while a window is maximised.
MAXIMISED = {"restorebtn": True, "maxbtn": False}
_override = {}


def _visible(el):
    if el.get("name") in _override:
        return _override[el.get("name")]
    return el.get("visible", "true") != "false"


def _layout(el, rect, out):
    x, y, w, h = rect
    out.setdefault(el.get("name"), rect) if el.get("name") else None
    if el.tag not in LAYOUTS:
        return
    il, it, ir, ib = _ints(el.get("inset", "0,0,0,0"), 4)
    ax, ay, aw, ah = x + il, y + it, w - il - ir, h - it - ib
    kids = [k for k in el if k.tag != "Font" and _visible(k)]
    if el.tag == "Container":
        for k in kids:
            kx, ky, kw, kh = _ints(k.get("pos", f"0,0,{aw},{ah}"), 4)
            _layout(k, (ax + kx, ay + ky, kw, kh), out)
        return
    vertical = el.tag == "VerticalLayout"
    gap = int(el.get("childpadding", "0"))
    main_key = "height" if vertical else "width"
    total = ah if vertical else aw
    used, flexible = gap * max(len(kids) - 1, 0), 0
    for k in kids:
        pl, pt, pr, pb = _ints(k.get("padding", "0,0,0,0"), 4)
        used += (pt + pb) if vertical else (pl + pr)
        if k.get(main_key):
            used += int(k.get(main_key))
        else:
            flexible += 1
    share = max(total - used, 0) // flexible if flexible else 0
    pos = ay if vertical else ax
    for k in kids:
        pl, pt, pr, pb = _ints(k.get("padding", "0,0,0,0"), 4)
        size = int(k.get(main_key)) if k.get(main_key) else share
        if vertical:
            kw = int(k.get("width")) if k.get("width") else aw - pl - pr
            pos += pt
            _layout(k, (ax + pl, pos, kw, size), out)
            pos += size + pb + gap
        else:
            kh = int(k.get("height")) if k.get("height") else ah - pt - pb
            pos += pl
            _layout(k, (pos, ay + pt, size, kh), out)
            pos += size + pr + gap


def control_rects(skin_file, window_size=None, maximised=False):
    """{name: (x, y, w, h)} of every named control, relative to the window's top-left corner."""
    global _override
    _override = MAXIMISED if maximised else {}
    root = ET.parse(os.path.join(SKIN_DIR, skin_file)).getroot()
    w, h = window_size or _ints(root.get("size"), 2)
    container = [k for k in root if k.tag != "Font"][0]
    out = {}
    _layout(container, (0, 0, w, h), out)
    return out


def control_center(skin_file, name, window_origin, window_size=None, maximised=False):
    x, y, w, h = control_rects(skin_file, window_size, maximised or name == "restorebtn")[name]
    return window_origin[0] + x + w // 2, window_origin[1] + y + h // 2


def skin_size(skin_file):
    """(w, h) the skin gives its window."""
    root = ET.parse(os.path.join(SKIN_DIR, skin_file)).getroot()
    return tuple(_ints(root.get("size"), 2))


def bar_opening_x(monitor_x, monitor_w):
    """Where the full-screen bar opens: centred on the monitor's width, at its top."""
    return monitor_x + monitor_w // 2 - skin_size("FormFullScreen.xml")[0] // 2
