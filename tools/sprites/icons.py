"""Writes the sprites of Icon/: white glyphs for buttons, tinted by code."""
import math, os, sys; sys.dont_write_bytecode = True; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *
from palette import *

# White glyphs on a 96 x 96 canvas, tinted by code. The glyph keeps to 14..82 and
# carries a faint dark drop shadow (black stays black under a colour multiply).
SH = 2.6   # shadow offset

def icon(name, about, draw):
    s = Svg(96, 96, "Icon (white, tinted by code): " + about)
    shapes = []
    draw(shapes)
    for kind, d, extra in shapes:
        s.add(shape(kind, d, dict(extra, shadow=True)))
    for kind, d, extra in shapes:
        s.add(shape(kind, d, extra))
    s.save("Icon/" + name)

def shape(kind, d, extra):
    shadow = extra.pop("shadow", False) if "shadow" in extra else False
    e = dict(extra)
    col = "#000000" if shadow else "#FFFFFF"
    op = 0.22 if shadow else None
    tr = 'translate(0 %s)' % SH if shadow else None
    if kind == "fill":
        return path(d, fill=col, fill_opacity=op, fill_rule=e.get("rule"), transform=tr)
    return path(d, fill="none", stroke=col, stroke_opacity=op, stroke_width=e.get("w", 10), stroke_linecap="round",
                stroke_linejoin="round", transform=tr)

def F(d, rule=None): return ("fill", d, {"rule": rule} if rule else {})
def S(d, w=10): return ("stroke", d, {"w": w})

def circle_d(cx, cy, r):
    return "M%s,%s A%s,%s 0 1 0 %s,%s A%s,%s 0 1 0 %s,%s Z" % (f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy), f(r), f(r), f(cx - r), f(cy))

def rr(x, y, w, h, r): return rrect_path(x, y, w, h, r)

icon("close", "close cross", lambda sh: sh.append(S("M28,28 L68,68 M68,28 L28,68", 12)))
icon("check", "check mark", lambda sh: sh.append(S("M24,50 L41,66 L73,31", 12)))
icon("plus", "plus", lambda sh: sh.append(S("M48,24 V72 M24,48 H72", 12)))
icon("pause", "pause", lambda sh: sh.append(F(rr(27, 22, 15, 52, 5) + " " + rr(54, 22, 15, 52, 5))))
icon("play", "play triangle", lambda sh: sh.append(F(rounded_poly_path([(32, 20), (76, 48), (32, 76)], 7))))
icon("next", "next: play with a bar", lambda sh: sh.append(F(rounded_poly_path([(22, 22), (60, 48), (22, 74)], 6) + " " + rr(63, 22, 12, 52, 5))))
icon("arrow_left", "arrow left (previous page)", lambda sh: sh.append(S("M56,22 L32,48 L56,74", 13)))
icon("arrow_right", "arrow right (next page)", lambda sh: sh.append(S("M40,22 L64,48 L40,74", 13)))
icon("back", "back arrow", lambda sh: sh.append(S("M44,26 L22,48 L44,70 M24,48 H72", 11)))

def home(sh):
    sh.append(F(rounded_poly_path([(48, 16), (82, 46), (72, 46), (72, 78), (56, 78), (56, 58), (40, 58), (40, 78), (24, 78), (24, 46), (14, 46)], 3.5)))
icon("home", "home (main menu)", home)

def replay(sh):
    # a ring open at the top, running clockwise, with the arrow head at its end
    cx, cy, r = 48, 50, 25
    a0, a1 = math.radians(300), math.radians(232)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    sh.append(S("M%s,%s A%s,%s 0 1 1 %s,%s" % (f(x0), f(y0), r, r, f(x1), f(y1)), 10))
    tx, ty = -math.sin(a1), math.cos(a1)          # direction of travel at the end
    nx, ny = math.cos(a1), math.sin(a1)           # outward normal
    hx, hy = x1 + tx * 12, y1 + ty * 12
    sh.append(F(rounded_poly_path([(hx, hy), (x1 + nx * 13 - tx * 3, y1 + ny * 13 - ty * 3), (x1 - nx * 13 - tx * 3, y1 - ny * 13 - ty * 3)], 3)))
icon("replay", "replay (circular arrow)", replay)

def gear(sh):
    cx, cy = 48, 48
    pts = []
    n = 8
    for k in range(n * 4):
        a = math.radians(k * 360 / (n * 4) - 90 + 360 / (n * 8))
        r = 34 if (k % 4) in (1, 2) else 25
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    sh.append(F(rounded_poly_path(pts, 2.5) + " " + circle_d(cx, cy, 11), "evenodd"))
icon("settings", "settings gear", gear)

def shop(sh):
    body = rounded_poly_path([(18, 36), (78, 36), (74, 80), (22, 80)], 6)
    handle = "M34,38 V30 A14,14 0 0 1 62,30 V38"
    sh.append(F(body))
    sh.append(S(handle, 7))
icon("shop", "shop (shopping bag)", shop)

def trophy(sh):
    cup = "M26,16 H70 V34 A22,22 0 0 1 26,34 Z"
    sh.append(F(cup))
    sh.append(S("M26,24 H16 V30 A12,12 0 0 0 28,42 M70,24 H80 V30 A12,12 0 0 1 68,42", 6))
    sh.append(F(rr(42, 52, 12, 14, 2)))
    sh.append(F(rr(30, 64, 36, 12, 5)))
icon("achievements", "achievements (trophy cup)", trophy)

def speaker(sh):
    sh.append(F(rounded_poly_path([(14, 38), (28, 38), (46, 22), (46, 74), (28, 58), (14, 58)], 4)))
def sound(sh):
    speaker(sh)
    sh.append(S("M56,36 A16,16 0 0 1 56,60", 7))
    sh.append(S("M64,26 A28,28 0 0 1 64,70", 7))
def sound_off(sh):
    speaker(sh)
    sh.append(S("M58,36 L80,58 M80,36 L58,58", 8))
icon("sound", "sound on (speaker with waves)", sound)
icon("sound_off", "sound off (speaker with a cross)", sound_off)

def note(sh):
    sh.append(F("M38,22 L72,14 V26 L38,34 Z"))
    sh.append(S("M40,30 V66 M70,22 V58", 7))
    sh.append(F(circle_d(31, 67, 11)))
    sh.append(F(circle_d(61, 59, 11)))
def music(sh): note(sh)
def music_off(sh):
    note(sh)
    sh.append(S("M18,18 L80,80", 8))
icon("music", "music on (notes)", music)
icon("music_off", "music off (notes struck through)", music_off)

def book(sh):
    left = "M46,26 C38,20 26,19 14,22 V74 C26,71 38,72 46,78 Z"
    right = "M50,26 C58,20 70,19 82,22 V74 C70,71 58,72 50,78 Z"
    sh.append(F(left)); sh.append(F(right))
icon("rules", "rules (open book)", book)

def globe(sh):
    sh.append(S(circle_d(48, 48, 30), 6))
    sh.append(S("M48,18 C34,32 34,64 48,78 C62,64 62,32 48,18", 5))
    sh.append(S("M20,38 H76 M20,58 H76", 5))
icon("language", "language (globe)", globe)

def lock(sh):
    sh.append(S("M34,44 V34 A14,14 0 0 1 62,34 V44", 9))
    sh.append(F(rr(22, 42, 52, 38, 9) + " " + circle_d(48, 58, 5.5) + " " + rr(45, 58, 6, 12, 2), "evenodd"))
icon("lock", "lock", lock)

def exit_(sh):
    sh.append(S("M44,20 H26 A6,6 0 0 0 20,26 V70 A6,6 0 0 0 26,76 H44", 8))
    sh.append(S("M40,48 H76 M62,34 L76,48 L62,62", 9))
icon("exit", "leave (door with arrow)", exit_)

def star(sh):
    sh.append(F(rounded_poly_path(star_pts(48, 51, 34, 15), 4)))
icon("star", "star", star)

def info(sh):
    sh.append(F(circle_d(48, 26, 7)))
    sh.append(F(rr(41, 40, 14, 38, 6)))
icon("info", "info (dot and bar)", info)

def theme(sh):
    # a tile with three chips of a pattern: the board's look
    sh.append(S(rr(19, 19, 58, 58, 13), 8))
    for cx, cy in ((37, 37), (59, 37), (37, 59)):
        sh.append(F(circle_d(cx, cy, 7.5)))
icon("theme", "board theme (a tile with chips)", theme)
