#!/usr/bin/env python3
"""Draws Orvenhal's artwork as SVG: the images of the four skins (skin/images/), the program icon
(res/orvenhal.svg, and res/orvenhal-256.png rendered from it by ImageMagick, which reads SVG
through librsvg) and the emblem of the demo web sites (demo/site/*/emblem.svg).

Everything is vector and made here from numbers, so a change of palette or size is a change of
this file and one run of it; the output is committed, so building the client never needs Python.
Only the standard library is used. Texts inside images use "WenQuanYi Micro Hei", the one font
the client can count on for both Latin and Chinese.

The SVG kept to what Qt's SVG renderer (SVG Tiny 1.2) draws faithfully: paths, gradients,
opacity, text with text-anchor. No filters, masks, clip paths or patterns.

Usage: scripts/draw-skins.py [--no-png]
"""

import math
import os
import random
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "skin", "images")
RES = os.path.join(ROOT, "res")
FONT = "WenQuanYi Micro Hei"

# ---- palette: night navy, charcoal and old gold ----
NIGHT_0 = "#070b14"  # the deepest panel fill
NIGHT_1 = "#0b1220"
NIGHT_2 = "#111a2e"
NIGHT_3 = "#18243e"
NIGHT_4 = "#22335a"
STEEL = "#2c3e66"
GOLD_LIGHT = "#f6e2a4"
GOLD = "#d8ad52"
GOLD_MID = "#b98b35"
GOLD_DARK = "#7a5a22"
BRONZE = "#4a3814"
PARCHMENT = "#eadfc4"
MUTED = "#8e9ab3"
MOON = "#dfe8ff"
EMBER = "#c4402f"

# Launcher geometry. The login page (900 x 650) covers PAGE_RECT; the art frames it.
LAUNCHER_W, LAUNCHER_H = 1400, 900
PAGE_RECT = (483, 217, 900, 650)


def fmt(v):
    """Short numbers keep the files small and diffs readable."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def poly_path(points):
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points) + " Z"


def svg(w, h, body, defs="", stretch=False):
    aspect = ' preserveAspectRatio="none"' if stretch else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'version="1.2" baseProfile="tiny" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="0 0 {fmt(w)} {fmt(h)}"{aspect}>\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1, user=None):
    """A linear gradient; `user` = (x1, y1, x2, y2) in user space instead of the bounding box."""
    if user:
        head = (f'<linearGradient id="{id_}" gradientUnits="userSpaceOnUse" x1="{fmt(user[0])}" '
                f'y1="{fmt(user[1])}" x2="{fmt(user[2])}" y2="{fmt(user[3])}">')
    else:
        head = f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
    return head + "".join(_stop(s) for s in stops) + "</linearGradient>"


def radial(id_, cx, cy, r, stops):
    return (f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" cx="{fmt(cx)}" '
            f'cy="{fmt(cy)}" r="{fmt(r)}">' + "".join(_stop(s) for s in stops) +
            "</radialGradient>")


def _stop(stop):
    offset, colour, *opacity = stop
    alpha = f' stop-opacity="{fmt(opacity[0])}"' if opacity else ""
    return f'<stop offset="{fmt(offset)}" stop-color="{colour}"{alpha}/>'


def text(x, y, content, size, fill, weight="normal", anchor="start", opacity=None):
    alpha = f' fill-opacity="{fmt(opacity)}"' if opacity is not None else ""
    return (f'<text x="{fmt(x)}" y="{fmt(y)}" font-family="{FONT}" font-size="{fmt(size)}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"{alpha}>{content}</text>')


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


# ---- the emblem: a heater shield, a gold ring (the "O" of Orvenhal) and a sword through it ----

def emblem(prefix, x, y, scale, faint=False):
    """The emblem drawn in a 200 x 220 box, placed at (x, y) and scaled. `prefix` keeps gradient
    ids unique when one file holds more than one emblem."""
    p = prefix
    defs = (
        linear(f"{p}rim", [(0, GOLD_LIGHT), (0.45, GOLD), (0.55, GOLD_MID), (1, GOLD_LIGHT)],
               user=(0, 0, 0, 220)) +
        radial(f"{p}field", 100, 70, 150, [(0, STEEL), (0.55, NIGHT_3), (1, NIGHT_1)]) +
        linear(f"{p}ring", [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)], user=(0, 50, 0, 170)) +
        linear(f"{p}blade", [(0, "#ffffff"), (0.5, "#c9d3e6"), (0.51, "#8f9bb3"), (1, "#dfe6f2")],
               user=(92, 0, 108, 0)) +
        linear(f"{p}hilt", [(0, GOLD_LIGHT), (1, GOLD_MID)], user=(0, 20, 0, 60)))
    shield = "M100,6 L188,24 L188,96 C188,150 150,190 100,214 C50,190 12,150 12,96 L12,24 Z"
    inner = "M100,20 L174,35 L174,96 C174,142 142,176 100,198 C58,176 26,142 26,96 L26,35 Z"
    opacity = ' opacity="0.16"' if faint else ""
    body = (
        f'<g transform="translate({fmt(x)},{fmt(y)}) scale({fmt(scale)})"{opacity}>'
        # a dark edge so the emblem reads on light desktops too
        f'<path d="{shield}" fill="{NIGHT_0}" stroke="{NIGHT_0}" stroke-width="10" '
        f'stroke-linejoin="round"/>'
        f'<path d="{shield}" fill="url(#{p}rim)"/>'
        f'<path d="{inner}" fill="url(#{p}field)"/>'
        f'<path d="{inner}" fill="none" stroke="{GOLD_DARK}" stroke-width="2"/>'
        # starlight over the field
        + "".join(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{MOON}" fill-opacity="{o}"/>'
                  for cx, cy, r, o in ((52, 62, 2.2, 0.7), (150, 58, 1.8, 0.6), (62, 140, 1.4, 0.4),
                                       (144, 132, 1.6, 0.5), (128, 44, 1.2, 0.5)))
        +
        # the ring: the stylised O
        f'<path d="M100,58 A52,52 0 1 1 99.99,58 Z M100,76 A34,34 0 1 0 100.01,76 Z" '
        f'fill="url(#{p}ring)" fill-rule="evenodd" stroke="{BRONZE}" stroke-width="2"/>'
        # the sword: blade, guard, grip, pommel
        f'<path d="M92,62 L108,62 L108,168 L100,190 L92,168 Z" fill="url(#{p}blade)" '
        f'stroke="{NIGHT_0}" stroke-width="2" stroke-linejoin="round"/>'
        f'<path d="M100,66 L100,176" stroke="#6f7b94" stroke-width="1.5"/>'
        f'<path d="M62,52 Q100,64 138,52 L138,62 Q100,72 62,62 Z" fill="url(#{p}hilt)" '
        f'stroke="{BRONZE}" stroke-width="2" stroke-linejoin="round"/>'
        f'<rect x="94" y="28" width="12" height="26" rx="3" fill="{GOLD_MID}" stroke="{BRONZE}" '
        f'stroke-width="2"/>'
        f'<path d="M94,36 L106,32 M94,44 L106,40" stroke="{BRONZE}" stroke-width="1.5"/>'
        f'<circle cx="100" cy="22" r="9" fill="url(#{p}hilt)" stroke="{BRONZE}" stroke-width="2"/>'
        f'<circle cx="100" cy="22" r="3.5" fill="{EMBER}"/>'
        '</g>')
    return defs, body


EMBLEM_W, EMBLEM_H = 200, 220


# ---- the wordmark: "ORVENHAL" in engraved Roman capitals, built from polygons ----

T, S = 15, 6  # thick and thin stroke on a cap height of 100
SH, SO = 5, 8  # serif height and overhang


def _serif(x0, x1, top=True):
    y0, y1 = (0, SH) if top else (100 - SH, 100)
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def _stem(x0, x1):
    return [(x0, 0), (x1, 0), (x1, 100), (x0, 100)]


def _ellipse_path(cx, cy, rx, ry, reverse=False):
    sweep = 0 if reverse else 1
    return (f"M{fmt(cx)},{fmt(cy - ry)} A{fmt(rx)},{fmt(ry)} 0 1 {sweep} {fmt(cx)},{fmt(cy + ry)} "
            f"A{fmt(rx)},{fmt(ry)} 0 1 {sweep} {fmt(cx)},{fmt(cy - ry)} Z")


def _letter(ch):
    """(width, [path data]) of one capital; polygons may overlap, they are filled alike."""
    polys, paths = [], []
    if ch == "O":
        paths.append(_ellipse_path(46, 50, 46, 51) + " " + _ellipse_path(46, 50, 30, 44.5, True))
        return 92, paths
    if ch == "R":
        polys += [_stem(0, T), _serif(-SO, T + SO), _serif(-SO, T + SO, False)]
        paths.append("M0,0 L40,0 A30,27 0 1 1 40,54 L0,54 L0,48 L38,48 A17,21 0 1 0 38,6 L0,6 Z")
        polys += [[(30, 50), (45, 50), (74, 100 - SH), (58, 100 - SH)], _serif(50, 84, False)]
        return 78, [poly_path(p) for p in polys] + paths
    if ch == "V":
        polys += [[(0, 0), (T + 2, 0), (43, 82), (69, 0), (75, 0), (45, 100), (37, 100)],
                  _serif(-SO, T + SO + 2), _serif(62, 82)]
        return 78, [poly_path(p) for p in polys]
    if ch == "E":
        polys += [_stem(0, T), _serif(-SO, 0), _serif(-SO, 0, False),
                  [(0, 0), (60, 0), (62, 20), (57, 20), (52, S), (0, S)],
                  [(0, 47), (44, 47), (44, 53), (0, 53)], [(42, 40), (46, 40), (46, 60), (42, 60)],
                  [(0, 100 - S), (54, 100 - S), (60, 76), (65, 76), (63, 100), (0, 100)]]
        return 66, [poly_path(p) for p in polys]
    if ch == "N":
        polys += [_stem(0, S), _serif(-SO, T + 2), _serif(-SO, S + SO, False),
                  [(0, 0), (T + 2, 0), (80, 100), (80 - T - 2, 100)],
                  [(74, 0), (80, 0), (80, 100), (74, 100)], _serif(66, 88)]
        return 82, [poly_path(p) for p in polys]
    if ch == "H":
        polys += [_stem(0, T), _stem(60, 60 + T), [(T, 47), (60, 47), (60, 53), (T, 53)]]
        for x0 in (0, 60):
            polys += [_serif(x0 - SO, x0 + T + SO), _serif(x0 - SO, x0 + T + SO, False)]
        return 75, [poly_path(p) for p in polys]
    if ch == "A":
        polys += [[(37, 0), (44, 0), (6, 100), (0, 100)],
                  [(37, 0), (46, 0), (84, 100), (68, 100)],
                  [(18, 64), (66, 64), (68, 70), (16, 70)],
                  _serif(-SO, S + SO + 2, False), _serif(60, 92, False)]
        return 84, [poly_path(p) for p in polys]
    if ch == "L":
        polys += [_stem(0, T), _serif(-SO, T + SO),
                  [(0, 100 - S), (56, 100 - S), (61, 74), (66, 74), (64, 100), (0, 100)]]
        return 64, [poly_path(p) for p in polys]
    raise ValueError(ch)


def wordmark(prefix, x, y, height, shadow=True):
    """ "ORVENHAL" with its top-left at (x, y) and the given cap height. Returns (defs, body,
    width)."""
    gap = 16
    scale = height / 100
    pen, shapes = SO, []
    for ch in "ORVENHAL":
        w, paths = _letter(ch)
        shapes.append(f'<g transform="translate({fmt(pen)},0)">' +
                      "".join(f'<path d="{d}"/>' for d in paths) + "</g>")
        pen += w + gap
    width = (pen - gap + SO) * scale
    letters = "".join(shapes)
    defs = linear(f"{prefix}gold", [(0, "#fff6d8"), (0.42, GOLD_LIGHT), (0.5, GOLD),
                                    (0.58, GOLD_MID), (1, "#f0cd78")], user=(0, 0, 0, 100))
    layers = []
    if shadow:
        layers.append(f'<g transform="translate(2.5,5)" fill="{NIGHT_0}" fill-opacity="0.85" '
                      f'fill-rule="evenodd">{letters}</g>')
        layers.append(f'<g transform="translate(0,2)" fill="{BRONZE}" fill-rule="evenodd">'
                      f'{letters}</g>')
    layers.append(f'<g fill="url(#{prefix}gold)" fill-rule="evenodd">{letters}</g>')
    body = (f'<g transform="translate({fmt(x)},{fmt(y)}) scale({fmt(scale)})">' + "".join(layers) +
            "</g>")
    return defs, body, width


# ---- small line icons on a 24 x 24 grid, drawn with a round stroke ----

ICONS = {
    # a keep with battlements: the official site
    "official": ('<path d="M5,21 V9 H8 V6 H10 V9 H14 V6 H16 V9 H19 V21 Z"/>'
                 '<path d="M10.5,21 V16.5 A1.5,1.5 0 0 1 13.5,16.5 V21"/>'
                 '<path d="M12,6 V2 L15.5,3.2 L12,4.4"/>'),
    # a cut crystal: recharge
    "recharge": ('<path d="M7,3.5 H17 L21.5,9 L12,21 L2.5,9 Z"/>'
                 '<path d="M2.5,9 H21.5 M9.5,3.5 L8,9 L12,21 L16,9 L14.5,3.5"/>'),
    # two speech bubbles: the forum
    "forum": ('<path d="M3,4 H15 V12 H8 L4.5,15 V12 H3 Z"/>'
              '<path d="M17.5,8 H21 V16 H19.5 V19 L16,16 H10 V14.5"/>'),
    # a headset: customer service
    "service": ('<path d="M4.5,14 V11 A7.5,7.5 0 0 1 19.5,11 V14"/>'
                '<path d="M3,13 H6.5 V19 H3 Z M17.5,13 H21 V19 H17.5 Z"/>'
                '<path d="M19,19 Q19,21.5 14.5,21.5 H12.5"/>'),
    # a key: the boss key
    "bosskey": ('<circle cx="7.5" cy="12" r="4.5"/><circle cx="7.5" cy="12" r="1.3"/>'
                '<path d="M12,12 H21.5 M18.5,12 V15.5 M21,12 V14.5"/>'),
    # four corners pointing out: full screen
    "fullscreen": '<path d="M3.5,9.5 V3.5 H9.5 M14.5,3.5 H20.5 V9.5 M20.5,14.5 V20.5 H14.5 M9.5,20.5 H3.5 V14.5"/>',
    # four corners pointing in: leave full screen
    "exitfullscreen": ('<path d="M9,3 V9 H3 M15,3 V9 H21 M15,21 V15 H21 M9,21 V15 H3"/>'),
    # a speaker with its sound waves: the game sounds (the button mutes it)
    "sound": ('<path d="M3.5,9.5 H7.5 L12.5,5 V19 L7.5,14.5 H3.5 Z"/>'
              '<path d="M15.5,9 A4,4 0 0 1 15.5,15 M18.2,6.3 A8,8 0 0 1 18.2,17.7"/>'),
    # the speaker crossed out: the game is muted (the button lets it sound again)
    "muted": ('<path d="M3.5,9.5 H7.5 L12.5,5 V19 L7.5,14.5 H3.5 Z"/>'
              '<path d="M16,9.5 L21,14.5 M21,9.5 L16,14.5"/>'),
    # a camera: the screenshot
    "screenshot": ('<rect x="2.5" y="7" width="19" height="13" rx="2"/>'
                   '<path d="M8.5,7 L10,4.5 H14 L15.5,7"/><circle cx="12" cy="13.5" r="3.6"/>'),
    # a cog: the player's settings
    "settings": ('<circle cx="12" cy="12" r="3.2"/>'
                 '<path d="M12,2.8 V5.4 M12,18.6 V21.2 M2.8,12 H5.4 M18.6,12 H21.2 '
                 'M5.5,5.5 L7.3,7.3 M16.7,16.7 L18.5,18.5 M5.5,18.5 L7.3,16.7 M16.7,7.3 L18.5,5.5"/>'
                 '<circle cx="12" cy="12" r="6.6"/>'),
    # a letter i in a ring: a notice
    "info": '<circle cx="12" cy="12" r="9"/><path d="M12,11 V17 M12,7.4 V7.6"/>',
    # a circling arrow: the cache emptied and the page fetched again
    "clearcache": ('<path d="M19.5,12 A7.5,7.5 0 1 1 16.9,6.3"/>'
                   '<path d="M17.8,2.5 V6.9 H13.4"/>'),
    "min": '<path d="M6,12.5 H18"/>',
    "max": '<rect x="6" y="6" width="12" height="12" rx="1"/>',
    "restore": ('<rect x="5" y="9" width="10" height="10" rx="1"/>'
                '<path d="M9,9 V5.5 H19 V15.5 H15"/>'),
    "close": '<path d="M6.5,6.5 L17.5,17.5 M17.5,6.5 L6.5,17.5"/>',
}


def icon(name, x, y, size, colour, width=1.8):
    s = size / 24
    return (f'<g transform="translate({fmt(x)},{fmt(y)}) scale({fmt(s)})" fill="none" '
            f'stroke="{colour}" stroke-width="{fmt(width / s if s < 1 else width)}" '
            f'stroke-linecap="round" stroke-linejoin="round">{ICONS[name]}</g>')


# ---- buttons ----

STATES = ("normal", "hot", "pushed")

# The launcher's link buttons: icon, Chinese name and an English line under it.
LINKS = (("official", "官方网站", "OFFICIAL SITE"), ("recharge", "充值中心", "RECHARGE"),
         ("forum", "玩家论坛", "FORUM"), ("service", "客服中心", "SERVICE"))
LINK_W, LINK_H = 150, 48


def link_button(kind, zh, en, state):
    w, h = LINK_W, LINK_H
    top, bottom, rim, label, sub, glyph = {
        "normal": (NIGHT_4, NIGHT_2, GOLD_MID, PARCHMENT, MUTED, GOLD),
        "hot": ("#34497a", NIGHT_3, GOLD_LIGHT, "#fff4d6", GOLD_LIGHT, GOLD_LIGHT),
        "pushed": (NIGHT_1, NIGHT_3, GOLD, GOLD_LIGHT, GOLD, GOLD),
    }[state]
    dy = 1 if state == "pushed" else 0
    defs = (linear("fill", [(0, top), (1, bottom)]) +
            linear("rim", [(0, rim), (0.5, GOLD_DARK), (1, rim)]))
    glow = ""
    if state == "hot":
        defs += radial("glow", w / 2, h, w * 0.6, [(0, GOLD, 0.35), (1, GOLD, 0)])
        glow = f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="4" fill="url(#glow)"/>'
    body = (
        f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="5" fill="{NIGHT_0}" '
        f'fill-opacity="0.6"/>'
        f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="4" fill="url(#fill)" '
        f'stroke="url(#rim)" stroke-width="1"/>' + glow +
        f'<path d="M6,3.5 H{w - 6}" stroke="#ffffff" stroke-opacity="0.10"/>'
        # the small diamonds that mark the ends of every gold rule in the theme
        f'<path d="M{w / 2 - 4},{h - 1.5} L{w / 2},{h - 5.5} L{w / 2 + 4},{h - 1.5} Z" '
        f'fill="{rim}"/>' +
        icon(kind, 16, 12 + dy, 24, glyph, 1.7) +
        text(50, 24 + dy, zh, 15, label, "bold") +
        text(50, 38 + dy, en, 9.5, sub))
    return svg(w, h, body, defs)


# The game window's toolbar buttons: icon and a short Chinese name, 32 pixels high.
TOOLS = (("official", "官网"), ("recharge", "充值"), ("forum", "论坛"), ("service", "客服"),
         ("bosskey", "老板键"), ("fullscreen", "全屏"), ("sound", "声音"), ("muted", "静音"),
         ("screenshot", "截图"), ("settings", "设置"))
# The muted state is told at a glance: its speaker is drawn in ember, not gold.
TOOL_GLYPHS = {"muted": {"normal": "#e0664f", "hot": "#ff8a70", "pushed": "#e0664f"}}
TOOL_H = 32


def tool_width(label):
    return 12 + 16 + 6 + 13 * len(label) + 12


def tool_button(kind, label, state):
    w, h = tool_width(label), TOOL_H
    colour = {"normal": PARCHMENT, "hot": GOLD_LIGHT, "pushed": GOLD}[state]
    glyph = TOOL_GLYPHS.get(kind, {"normal": GOLD, "hot": GOLD_LIGHT, "pushed": GOLD})[state]
    dy = 1 if state == "pushed" else 0
    defs, plate = "", ""
    if state != "normal":
        fill = ("#2d4170", NIGHT_3) if state == "hot" else (NIGHT_1, NIGHT_3)
        defs = linear("fill", [(0, fill[0]), (1, fill[1])])
        plate = (f'<rect x="2.5" y="4.5" width="{w - 5}" height="{h - 9}" rx="4" fill="url(#fill)" '
                 f'stroke="{GOLD_MID}" stroke-opacity="0.8"/>')
    body = (plate + icon(kind, 12, 8 + dy, 16, glyph, 1.7) +
            text(34, 21 + dy, label, 13, colour, "bold"))
    return svg(w, h, body, defs)


# The launcher's small text link under the advisory: "清理缓存 Clear cache".
CACHE_LINK_W, CACHE_LINK_H = 150, 24


def cache_link(state):
    w, h = CACHE_LINK_W, CACHE_LINK_H
    zh, en, glyph = {
        "normal": (PARCHMENT, MUTED, GOLD_MID),
        "hot": ("#fff4d6", GOLD_LIGHT, GOLD_LIGHT),
        "pushed": (GOLD_LIGHT, GOLD, GOLD),
    }[state]
    dy = 1 if state == "pushed" else 0
    plate = ""
    if state != "normal":
        plate = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="4" fill="{NIGHT_3}" '
                 f'fill-opacity="0.85" stroke="{GOLD_DARK}"/>')
    body = (plate + icon("clearcache", 10, 5 + dy, 14, glyph, 1.6) +
            text(30, 16.5 + dy, "清理缓存", 12, zh, "bold") +
            text(84, 16.5 + dy, "Clear cache", 10, en))
    return svg(w, h, body)


# A notice over the game (where a screenshot went): two lines on a night panel with a gold rim.
NOTICE_W, NOTICE_H = 760, 56


def notice_panel():
    w, h = NOTICE_W, NOTICE_H
    defs = (linear("fill", [(0, NIGHT_4), (1, NIGHT_1)]) +
            linear("rim", [(0, GOLD_DARK), (0.5, GOLD), (1, GOLD_DARK)], x2=1, y2=0))
    body = (f'<rect width="{w}" height="{h}" fill="{NIGHT_0}"/>'
            f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="5" fill="url(#fill)" '
            f'stroke="url(#rim)"/>'
            f'<path d="M8,3.5 H{w - 8}" stroke="#ffffff" stroke-opacity="0.08"/>' +
            icon("info", 16, 14, 28, GOLD, 1.8))
    return svg(w, h, body, defs)


CAPTION_W, CAPTION_H = 40, 32


def caption_button(kind, state, close=False):
    w, h = CAPTION_W, CAPTION_H
    plate, colour = "", "#b4bdd2" if state == "normal" else GOLD_LIGHT
    if close and state != "normal":
        fill = EMBER if state == "hot" else "#8f2a1f"
        plate = f'<rect x="0" y="0" width="{w}" height="{h}" fill="{fill}"/>'
        colour = "#ffffff"
    elif state != "normal":
        alpha = 0.09 if state == "hot" else 0.04
        plate = (f'<rect x="0" y="0" width="{w}" height="{h}" fill="#ffffff" '
                 f'fill-opacity="{alpha}"/>')
    dy = 1 if state == "pushed" else 0
    return svg(w, h, plate + icon(kind, 13, 9 + dy, 14, colour, 1.6))


# ---- window art ----

def starfield(rng, x0, y0, x1, y1, count, fade_to=None):
    """Scattered stars, thinner towards `fade_to` (a y where the sky meets the hills)."""
    out = []
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if fade_to and rng.random() < (y - y0) / (fade_to - y0):
            continue
        if math.hypot(x - 1228, y - 66) < 58:  # the moon outshines them
            continue
        r = rng.choice((0.6, 0.7, 0.8, 0.9, 1.1, 1.4))
        o = rng.uniform(0.25, 0.9)
        out.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{MOON}" '
                   f'fill-opacity="{fmt(o)}"/>')
    for x, y in ((612, 38), (1085, 122), (318, 24), (1330, 150)):  # a few four-pointed sparkles
        out.append(f'<path d="M{x},{y - 6} L{x + 1.2},{y - 1.2} L{x + 6},{y} L{x + 1.2},{y + 1.2} '
                   f'L{x},{y + 6} L{x - 1.2},{y + 1.2} L{x - 6},{y} L{x - 1.2},{y - 1.2} Z" '
                   f'fill="{MOON}" fill-opacity="0.8"/>')
    return "".join(out)


def ridge(rng, controls, rough, base=217):
    """A mountain line through the control points (x, y), made jagged by midpoint displacement.
    Returns (fill path closed down to `base`, the open top line for a moonlit rim)."""
    points = [controls[0]]
    for (xa, ya), (xb, yb) in zip(controls, controls[1:]):
        segment = [(xa, ya), (xb, yb)]
        spread = rough
        while segment[1][0] - segment[0][0] > 18:
            refined = [segment[0]]
            for (x0, y0), (x1, y1) in zip(segment, segment[1:]):
                refined += [((x0 + x1) / 2, (y0 + y1) / 2 + rng.uniform(-spread, spread)),
                            (x1, y1)]
            segment, spread = refined, spread * 0.6
        points += segment[1:]
    top = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    fill = f"{top} L{fmt(points[-1][0])},{base} L{fmt(points[0][0])},{base} Z"
    return fill, top


def castle(x, y):
    """A keep with slender towers and pointed roofs, its windows lit, lit by the moon from the
    right. (x, y): the foot of the keep."""
    dark = "#0a1222"
    # (left, top, width) of each tower; all stand on y; roofs are (height) tall
    towers = ((-58, 40, 14, 22), (-44, 27, 28, 0), (-16, 66, 26, 34), (10, 36, 32, 0),
              (42, 50, 14, 24), (56, 24, 28, 0), (84, 34, 12, 17))
    body = ""
    for dx, hgt, wid, roof in towers:
        left, top = x + dx, y - hgt
        body += (f'<rect x="{fmt(left)}" y="{fmt(top)}" width="{fmt(wid)}" height="{fmt(hgt)}" '
                 f'fill="{dark}"/>')
        body += (f'<rect x="{fmt(left + wid - 1.5)}" y="{fmt(top)}" width="1.5" '
                 f'height="{fmt(hgt)}" fill="{MOON}" fill-opacity="0.16"/>')
        if roof:
            body += (f'<path d="M{fmt(left - 3)},{fmt(top)} L{fmt(left + wid / 2)},'
                     f'{fmt(top - roof)} L{fmt(left + wid + 3)},{fmt(top)} Z" fill="{dark}"/>')
            body += (f'<path d="M{fmt(left + wid / 2)},{fmt(top - roof)} L{fmt(left + wid + 3)},'
                     f'{fmt(top)}" stroke="{MOON}" stroke-opacity="0.22"/>')
        else:  # battlements
            for i in range(int(wid // 6)):
                body += (f'<rect x="{fmt(left + 1 + i * 6)}" y="{fmt(top - 4)}" width="3.5" '
                         f'height="4" fill="{dark}"/>')
    keep_top = y - 66 - 34
    body += (f'<path d="M{fmt(x - 3)},{fmt(keep_top)} V{fmt(keep_top - 14)} L{fmt(x + 9)},'
             f'{fmt(keep_top - 10)} L{fmt(x - 3)},{fmt(keep_top - 6)}" fill="{EMBER}" stroke="{dark}" '
             f'stroke-width="0.8"/>')
    lit = ((x - 7, y - 56), (x - 1, y - 56), (x - 4, y - 38), (x - 52, y - 30), (x + 47, y - 40),
           (x + 24, y - 24), (x - 32, y - 18), (x + 68, y - 16), (x + 88, y - 24), (x - 4, y - 20))
    glow = "".join(f'<circle cx="{fmt(a + 1.5)}" cy="{fmt(b + 2.5)}" r="5" fill="{GOLD}" '
                   f'fill-opacity="0.15"/>' for a, b in lit)
    windows = "".join(f'<rect x="{fmt(a)}" y="{fmt(b)}" width="2.5" height="4" rx="1" '
                      f'fill="{GOLD_LIGHT}"/>' for a, b in lit)
    return body + glow + windows


def corner_ornament(x, y, sx, sy, colour, size=34):
    """An L of gold with a diamond at its knee; sx, sy (+1/-1) turn it to its corner."""
    def p(a, b):
        return f"{fmt(x + a * sx)},{fmt(y + b * sy)}"
    return (f'<path d="M{p(0, size)} L{p(0, 6)} L{p(6, 0)} L{p(size, 0)}" fill="none" '
            f'stroke="{colour}" stroke-width="2"/>'
            f'<path d="M{p(5, 5)} L{p(10, 1)} L{p(14, 5)} L{p(10, 9)} Z M{p(5, 5)} L{p(1, 10)} '
            f'L{p(5, 14)} L{p(9, 10)} Z" fill="{colour}"/>'
            f'<circle cx="{fmt(x + (size + 4) * sx)}" cy="{fmt(y)}" r="1.8" fill="{colour}"/>'
            f'<circle cx="{fmt(x)}" cy="{fmt(y + (size + 4) * sy)}" r="1.8" fill="{colour}"/>')


_RULES = [0]


def rule(x0, x1, y, colour=GOLD_MID, opacity=0.8):
    """A thin gold rule fading out at both ends, with a diamond in the middle. Its gradient lies
    in user space: Qt's renderer draws a bounding-box gradient on a 1-pixel shape as nothing."""
    _RULES[0] += 1
    gid = f"rule{_RULES[0]}"
    mid = (x0 + x1) / 2
    fade = linear(gid, [(0, colour, 0), (0.5, colour, opacity), (1, colour, 0)],
                  user=(x0, 0, x1, 0))
    return (f'<defs>{fade}</defs>'
            f'<rect x="{fmt(x0)}" y="{fmt(y - 0.5)}" width="{fmt(x1 - x0)}" height="1" '
            f'fill="url(#{gid})"/>'
            f'<path d="M{fmt(mid - 5)},{fmt(y)} L{fmt(mid)},{fmt(y - 4)} L{fmt(mid + 5)},{fmt(y)} '
            f'L{fmt(mid)},{fmt(y + 4)} Z" fill="{colour}"/>')


def panel(x, y, w, h, heading_rule=True):
    """A translucent plate with a gold hairline and corner ornaments."""
    out = (f'<rect x="{fmt(x + 0.5)}" y="{fmt(y + 0.5)}" width="{fmt(w - 1)}" '
           f'height="{fmt(h - 1)}" rx="3" fill="url(#plate)" stroke="{GOLD_DARK}" '
           f'stroke-width="1"/>'
           f'<rect x="{fmt(x + 3.5)}" y="{fmt(y + 3.5)}" width="{fmt(w - 7)}" '
           f'height="{fmt(h - 7)}" rx="2" fill="none" stroke="{GOLD}" stroke-opacity="0.12"/>')
    for cx, cy, sx, sy in ((x, y, 1, 1), (x + w, y, -1, 1), (x, y + h, 1, -1),
                           (x + w, y + h, -1, -1)):
        out += corner_ornament(cx + 3 * sx, cy + 3 * sy, sx, sy, GOLD_MID, 16)
    if heading_rule:
        out += rule(x + 18, x + w - 18, y + 44, GOLD_MID, 0.9)
    return out


# Where the launcher's panels lie; the skin puts its labels on them.
CAPTION_PLATE = (1302.5, 1393.5, 44.5)  # left, right, bottom of the caption buttons' plate
SERVER_PANEL = (28, 232, 427, 178)
NEWS_PANEL = (28, 424, 427, 250)
EVENT_CARD = (28, 688, 427, 84)
SERVER_ROWS = (296, 332, 368)  # centre lines of the three server rows
SERVER_STATE = ("#63d47f", "#f0b24a", "#6fa8ff")  # smooth, busy, new


def launcher_background():
    rng = random.Random(1207)
    w, h = LAUNCHER_W, LAUNCHER_H
    px, py, pw, ph = PAGE_RECT
    defs = (
        linear("sky", [(0, "#0a1226"), (0.24, "#101d3a"), (0.45, "#0c1428"), (1, "#080c16")],
               user=(0, 0, 0, h)) +
        radial("moonglow", 1238, 74, 260, [(0, "#4c6fb8", 0.55), (0.4, "#2a4277", 0.25),
                                          (1, "#1a2a4f", 0)]) +
        radial("emblemglow", 110, 110, 240, [(0, GOLD, 0.22), (0.5, GOLD_DARK, 0.08),
                                            (1, GOLD_DARK, 0)]) +
        radial("moon", 1228, 66, 44, [(0, "#ffffff"), (0.7, MOON), (1, "#b8c8ef")]) +
        linear("far", [(0, "#233660"), (1, "#121c34")], user=(0, 80, 0, 217)) +
        linear("mid", [(0, "#17264a"), (1, "#0d1529")], user=(0, 110, 0, 217)) +
        linear("near", [(0, "#0e172c"), (1, "#0a101e")], user=(0, 140, 0, 217)) +
        linear("mist", [(0, "#6f8fd6", 0), (1, "#6f8fd6", 0.14)], user=(0, 150, 0, 217)) +
        linear("plate", [(0, "#16223c", 0.92), (1, "#0d1528", 0.92)]) +
        linear("frame", [(0, GOLD_LIGHT), (0.5, GOLD_MID), (1, GOLD_DARK)], user=(0, 0, 0, h)) +
        linear("pageframe", [(0, GOLD), (1, GOLD_DARK)], user=(0, py, 0, py + ph)) +
        linear("ground", [(0, "#0a101e"), (1, "#070a12")], user=(0, 217, 0, h)) +
        linear("event", [(0, "#2a1f3f"), (0.55, "#1a2644"), (1, "#0f1a30")], x2=1, y2=0) +
        linear("shade", [(0, NIGHT_0, 0), (1, NIGHT_0, 0.85)], user=(0, 120, 0, 217)))
    body = [f'<rect width="{w}" height="{h}" fill="url(#sky)"/>',
            f'<rect width="{w}" height="260" fill="url(#moonglow)"/>',
            f'<rect width="520" height="300" fill="url(#emblemglow)"/>',
            starfield(rng, 8, 8, w - 8, 190, 260, fade_to=200)]
    # the moon: a crescent and a faint disc of its dark side
    body.append('<circle cx="1228" cy="66" r="40" fill="#c8d6f8" fill-opacity="0.08"/>')
    body.append('<path d="M1228,26 A40,40 0 1 0 1228,106 A31,37 0 1 1 1228,26 Z" '
                'fill="url(#moon)"/>')
    # mountains in three layers, a castle on the middle crag, mist in the valleys
    far, far_top = ridge(rng, ((0, 168), (170, 146), (400, 134), (560, 100), (690, 62), (760, 86),
                               (850, 58), (960, 96), (1090, 78), (1190, 124), (1310, 92),
                               (1400, 114)), 14)
    body.append(f'<path d="{far}" fill="url(#far)"/>')
    body.append(f'<path d="{far_top}" fill="none" stroke="{MOON}" stroke-opacity="0.22"/>')
    mid, mid_top = ridge(rng, ((0, 190), (250, 174), (470, 162), (640, 146), (760, 138),
                               (830, 144), (1060, 150), (1220, 140), (1400, 158)), 9)
    body.append(f'<path d="{mid}" fill="url(#mid)"/>')
    body.append(f'<path d="{mid_top}" fill="none" stroke="{MOON}" stroke-opacity="0.10"/>')
    body.append(castle(910, 132))
    crag, crag_top = ridge(rng, ((826, 217), (846, 150), (866, 131), (940, 129), (1000, 128),
                                 (1018, 146), (1040, 170), (1064, 217)), 4)
    body.append(f'<path d="{crag}" fill="url(#mid)"/>')
    body.append(f'<path d="{crag_top}" fill="none" stroke="{MOON}" stroke-opacity="0.12"/>')
    body.append(f'<rect y="140" width="{w}" height="77" fill="url(#mist)"/>')
    near, near_top = ridge(rng, ((0, 200), (210, 188), (430, 180), (610, 170), (780, 184),
                                 (1010, 178), (1190, 168), (1400, 182)), 6)
    body.append(f'<path d="{near}" fill="url(#near)"/>')
    body.append(f'<path d="{near_top}" fill="none" stroke="{MOON}" stroke-opacity="0.07"/>')
    # the left column's ground and the shade that sits the title on the art
    body.append(f'<rect y="217" width="{w}" height="{h - 217}" fill="url(#ground)"/>')
    body.append(f'<rect y="120" width="{w}" height="97" fill="url(#shade)"/>')
    # the frame of the login page: a dark well with a double gold edge and ornaments
    body.append(f'<rect x="{px - 8}" y="{py - 8}" width="{pw + 16}" height="{ph + 16}" rx="3" '
                f'fill="{NIGHT_0}" fill-opacity="0.7"/>')
    body.append(f'<rect x="{px - 4.5}" y="{py - 4.5}" width="{pw + 9}" height="{ph + 9}" '
                f'fill="{NIGHT_0}" stroke="url(#pageframe)" stroke-width="1"/>')
    body.append(f'<rect x="{px - 1.5}" y="{py - 1.5}" width="{pw + 3}" height="{ph + 3}" '
                f'fill="{NIGHT_0}" stroke="{GOLD_DARK}" stroke-opacity="0.8"/>')
    for cx, cy, sx, sy in ((px - 4, py - 4, -1, -1), (px + pw + 4, py - 4, 1, -1),
                           (px - 4, py + ph + 4, -1, 1), (px + pw + 4, py + ph + 4, 1, 1)):
        body.append(corner_ornament(cx, cy, -sx, -sy, GOLD, 26))
    body.append(text(px + pw / 2, py + ph / 2 + 6, "正在载入登录页 · Loading the sign-in page",
                     14, MUTED, anchor="middle"))
    # the left column's plates
    for x, y, pw_, ph_ in (SERVER_PANEL, NEWS_PANEL):
        body.append(panel(x, y, pw_, ph_))
    for cy, colour in zip(SERVER_ROWS, SERVER_STATE):
        body.append(f'<circle cx="52" cy="{cy}" r="7" fill="{colour}" fill-opacity="0.18"/>'
                    f'<circle cx="52" cy="{cy}" r="3.6" fill="{colour}"/>')
        if cy != SERVER_ROWS[-1]:
            body.append(f'<path d="M46,{cy + 18} H437" stroke="{GOLD}" stroke-opacity="0.10"/>')
    news_y = NEWS_PANEL[1] + 64
    for i in range(5):
        y = news_y + i * 38
        body.append(f'<path d="M46,{y} L50,{y - 4} L54,{y} L50,{y + 4} Z" fill="{GOLD_MID}"/>')
        if i < 4:
            body.append(f'<path d="M46,{y + 19} H437" stroke="{GOLD}" stroke-opacity="0.08"/>')
    ex, ey, ew, eh = EVENT_CARD
    body.append(f'<rect x="{ex + 0.5}" y="{ey + 0.5}" width="{ew - 1}" height="{eh - 1}" rx="3" '
                f'fill="url(#event)" stroke="{GOLD_MID}"/>')
    body.append(_crystal_cluster(ex + ew - 70, ey + eh - 10))
    body.append(rule(28, 455, 790, GOLD_DARK, 0.6))
    # the window's own frame
    body.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" '
                f'stroke="{GOLD_DARK}"/>')
    body.append(f'<rect x="5.5" y="5.5" width="{w - 11}" height="{h - 11}" fill="none" '
                f'stroke="url(#frame)" stroke-opacity="0.55"/>')
    for cx, cy, sx, sy in ((9, 9, 1, 1), (9, h - 9, 1, -1), (w - 9, h - 9, -1, -1)):
        body.append(corner_ornament(cx, cy, sx, sy, GOLD, 40))
    # the top-right corner holds the caption buttons, on a plate hanging from the frame
    cx0, cx1, cy1 = CAPTION_PLATE
    body.append(f'<path d="M{cx0},6 V{cy1 - 6} Q{cx0},{cy1} {cx0 + 6},{cy1} H{cx1 - 6} '
                f'Q{cx1},{cy1} {cx1},{cy1 - 6} V6 Z" fill="{NIGHT_1}" fill-opacity="0.85" '
                f'stroke="{GOLD_MID}" stroke-opacity="0.8"/>')
    body.append(f'<path d="M{(cx0 + cx1) / 2},{cy1 - 5} V{cy1 - 29}" stroke="{GOLD}" '
                f'stroke-opacity="0.25"/>')
    defs_e, body_e = emblem("em", 42, 30, 0.66)
    defs_w, body_w, _ = wordmark("wm", 192, 50, 62)
    body.append(body_e + body_w)
    return svg(w, h, "\n".join(body), defs + defs_e + defs_w)


def radial_glow(x, y, r, colour, opacity):
    """A soft round glow, its own gradient inlined so it can be dropped anywhere."""
    _RULES[0] += 1
    gid = f"glow{_RULES[0]}"
    return (f'<defs>{radial(gid, x, y, r, [(0, colour, opacity), (1, colour, 0)])}</defs>'
            f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="url(#{gid})"/>')


def _crystal_cluster(x, y):
    """Three glowing crystals standing on a point (x, y) — the event card's picture."""
    out = [radial_glow(x, y - 30, 60, "#7fb2ff", 0.22)]
    for dx, hgt, wid, lean in ((-26, 44, 16, -10), (26, 40, 15, 9), (0, 64, 22, 0)):
        bx = x + dx
        tip = (bx + lean, y - hgt)
        left, right = (bx - wid / 2, y - hgt * 0.3), (bx + wid / 2, y - hgt * 0.3)
        out.append(f'<path d="{poly_path([(bx - wid / 3, y), left, tip, right, (bx + wid / 3, y)])}" '
                   f'fill="#5d8fe0" stroke="#cfe1ff" stroke-width="1"/>')
        out.append(f'<path d="{poly_path([(bx, y), tip, right, (bx + wid / 3, y)])}" '
                   f'fill="#a9c8ff" fill-opacity="0.55"/>')
    return "".join(out)


def login_browser_background():
    """The frame behind the login page: seen only until the page has painted."""
    w, h = 900, 650
    defs = (radial("glow", w / 2, h / 2 - 40, 420, [(0, NIGHT_3), (1, NIGHT_0)]))
    defs_e, body_e = emblem("em", w / 2 - 50, h / 2 - 110, 0.5, faint=True)
    body = f'<rect width="{w}" height="{h}" fill="url(#glow)"/>' + body_e
    return svg(w, h, body, defs + defs_e)


def game_title():
    """The emblem and the wordmark for the left end of the game window's strip."""
    w, h = 132, 32
    defs_e, body_e = emblem("em", 10, 5, 22 / EMBLEM_H)
    defs_w, body_w, _ = wordmark("wm", 38, 10, 12, shadow=False)
    return svg(w, h, body_e + body_w, defs_e + defs_w)


def game_strip():
    """The 32-pixel strip behind the game window's toolbar, stretched to the window's width."""
    w, h = 1440, 32
    defs = linear("fill", [(0, "#1a2746"), (0.55, "#111a2f"), (1, "#0c1322")])
    body = (f'<rect width="{w}" height="{h}" fill="url(#fill)"/>'
            f'<rect width="{w}" height="1" fill="#ffffff" fill-opacity="0.06"/>'
            f'<rect y="{h - 2}" width="{w}" height="1" fill="{NIGHT_0}"/>'
            f'<rect y="{h - 1}" width="{w}" height="1" fill="{GOLD_DARK}"/>')
    return svg(w, h, body, defs, stretch=True)


def separator():
    defs = linear("fade", [(0, GOLD, 0), (0.5, GOLD, 0.6), (1, GOLD, 0)])
    return svg(1, 20, '<rect width="1" height="20" fill="url(#fade)"/>', defs, stretch=True)


FULLSCREEN_W, FULLSCREEN_H = 210, 34


def fullscreen_bar():
    """The bar at the top of a full-screen game. Its top row is off the screen while it is down;
    its bottom row is all that stays on the screen while it is up, so that row is a gold line."""
    w, h = FULLSCREEN_W, FULLSCREEN_H
    defs = (linear("fill", [(0, NIGHT_4), (0.5, NIGHT_2), (1, NIGHT_1)]) +
            linear("edge", [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_LIGHT)], x2=1, y2=0))
    defs_e, body_e = emblem("em", 8, 6, 20 / EMBLEM_H)
    defs_w, body_w, _ = wordmark("wm", 33, 12, 9, shadow=False)
    body = (f'<rect width="{w}" height="{h}" fill="url(#fill)"/>'
            f'<path d="M0.5,0 V{h - 1} M{w - 0.5},0 V{h - 1}" stroke="{GOLD_DARK}"/>'
            f'<rect y="{h - 3}" width="{w}" height="1" fill="{NIGHT_0}" fill-opacity="0.6"/>'
            f'<rect y="{h - 2}" width="{w}" height="2" fill="url(#edge)"/>' + body_e + body_w)
    return svg(w, h, body, defs + defs_e + defs_w)


EXIT_W, EXIT_H = 92, 24


def exit_fullscreen_button(state):
    w, h = EXIT_W, EXIT_H
    top, bottom, rim, colour = {
        "normal": (NIGHT_4, NIGHT_2, GOLD_MID, PARCHMENT),
        "hot": ("#34497a", NIGHT_3, GOLD_LIGHT, "#fff4d6"),
        "pushed": (NIGHT_1, NIGHT_3, GOLD, GOLD_LIGHT),
    }[state]
    dy = 1 if state == "pushed" else 0
    defs = linear("fill", [(0, top), (1, bottom)])
    body = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="4" fill="url(#fill)" '
            f'stroke="{rim}"/>' + icon("exitfullscreen", 9, 5 + dy, 14, rim, 1.6) +
            text(29, 16.5 + dy, "退出全屏", 12, colour, "bold"))
    return svg(w, h, body, defs)


def game_body():
    """Behind the game's browser: seen while the game page starts."""
    w, h = 600, 400
    defs = radial("glow", w / 2, h / 2, 320, [(0, NIGHT_3), (1, NIGHT_0)])
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="url(#glow)"/>', defs, stretch=True)


def program_icon():
    size = 256
    scale = 236 / EMBLEM_H
    defs, body = emblem("em", (size - EMBLEM_W * scale) / 2, 10, scale)
    return svg(size, size, body, defs)


def main(argv):
    made = {}
    made["login_bg.svg"] = launcher_background()
    made["login_browser_bg.svg"] = login_browser_background()
    made["emblem.svg"] = svg(EMBLEM_W, EMBLEM_H, emblem("em", 0, 0, 1)[1], emblem("em", 0, 0, 1)[0])
    made["game_title.svg"] = game_title()
    made["game_strip.svg"] = game_strip()
    made["game_body.svg"] = game_body()
    made["separator.svg"] = separator()
    made["fullscreen_bar.svg"] = fullscreen_bar()
    made["notice_bg.svg"] = notice_panel()
    for state in STATES:
        for kind, zh, en in LINKS:
            made[f"link_{kind}_{state}.svg"] = link_button(kind, zh, en, state)
        for kind, label in TOOLS:
            made[f"tool_{kind}_{state}.svg"] = tool_button(kind, label, state)
        for kind in ("min", "max", "restore", "close"):
            made[f"caption_{kind}_{state}.svg"] = caption_button(kind, state, kind == "close")
        made[f"exit_fullscreen_{state}.svg"] = exit_fullscreen_button(state)
        made[f"link_clearcache_{state}.svg"] = cache_link(state)
    for name, content in made.items():
        write(os.path.join(IMAGES, name), content)
    stale = [f for f in os.listdir(IMAGES) if f.endswith(".svg") and f not in made]
    for name in stale:
        os.remove(os.path.join(IMAGES, name))

    # The demo web sites wear the same emblem as the client.
    for site in ("operator", "publisher"):
        write(os.path.join(ROOT, "demo", "site", site, "emblem.svg"),
              svg(EMBLEM_W, EMBLEM_H, emblem("em", 0, 0, 1)[1], emblem("em", 0, 0, 1)[0]))

    icon_svg = os.path.join(RES, "orvenhal.svg")
    write(icon_svg, program_icon())
    if "--no-png" not in argv:
        render_png(icon_svg, os.path.join(RES, "orvenhal-256.png"))
    print(f"draw-skins: {len(made)} images in {os.path.relpath(IMAGES, ROOT)}, icon in "
          f"{os.path.relpath(RES, ROOT)}")
    return 0


def render_png(source, target):
    convert = shutil.which("convert")
    if not convert:
        sys.exit("draw-skins: ImageMagick's convert is needed to render the icon (or --no-png)")
    # ImageMagick reads SVG through librsvg's rsvg-convert (Debian: librsvg2-bin).
    subprocess.run([convert, "-background", "none", "-density", "192", source, "-resize",
                    "256x256", f"PNG32:{target}"], check=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
