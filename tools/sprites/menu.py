"""Writes the sprites of Menu/ and Tutorial/: logo, gift box, level buttons, achievement frame and seals, new-record badge, rules picture, tutorial hand, ring, arrow and spotlight."""
import math, os, sys; sys.dont_write_bytecode = True; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *
from palette import *
from effects import rays

def mini_tile(s, x, y, size, rot, chips, face=(FACE_TOP, FACE_BOTTOM), lip=LIP_BOTTOM, n=3, shadow=0.28):
    """A small tile drawn at (x, y) with side size, turned rot degrees about its centre."""
    g = 'rotate(%s %s %s)' % (f(rot), f(x + size / 2), f(y + size / 2))
    r = size * 0.2
    s.add(rect(x + size * 0.02, y + size * 0.1, size, size, r, fill="#000000", fill_opacity=shadow, transform=g))
    s.add(rect(x, y + size * 0.06, size, size, r, fill=lip, transform=g))
    s.add(rect(x, y, size, size * 0.96, r, fill=s.lin(0, y, 0, y + size, [(0, face[0]), (1, face[1])]), transform=g))
    p = size * 0.76 / n
    for k in range(n * n):
        cx = x + size * 0.12 + p * (k % n + 0.5)
        cy = y + size * 0.1 + p * (k // n + 0.5)
        if k in chips:
            s.add(circle(cx, cy, p * 0.34, fill=INK, transform=g))
        else:
            s.add(circle(cx, cy, p * 0.12, fill=INK, fill_opacity=0.2, transform=g))

def logo():
    s = Svg(512, 400, "Logo mark (no text): two tiles with the same pattern, the found pair, in an accent glow with sparkles")
    cx, cy = 256, 206
    s.add(circle(cx, cy, 192, fill=s.rad(cx, cy, 192, [(0, (ACCENT, 0.34)), (0.45, (ACCENT, 0.13)), (1, (ACCENT, 0))])))
    pattern = {0, 1, 2, 5, 7}
    # halo rings behind each tile of the pair
    for (x, y, rot) in ((92, 88, -12), (262, 108, 10)):
        g = 'rotate(%s %s %s)' % (rot, x + 80, y + 80)
        for k, op in ((16, 0.1), (11, 0.18), (6, 0.3)):
            s.add(rect(x - k, y - k, 160 + 2 * k, 164 + 2 * k, 32 + k, fill="none", stroke=ACCENT, stroke_width=5, stroke_opacity=op, transform=g))
        s.add(rect(x - 4, y - 4, 168, 172, 36, fill="none", stroke=ACCENT, stroke_width=6, transform=g))
    mini_tile(s, 92, 88, 160, -12, pattern, shadow=0.35)
    mini_tile(s, 262, 108, 160, 10, pattern, shadow=0.35)
    for (x, y, R) in ((420, 70, 30), (86, 330, 22), (250, 52, 16), (452, 318, 14)):
        s.add(circle(x, y, R * 0.9, fill=s.rad(x, y, R * 0.9, [(0, ("#FFFFFF", 0.8)), (1, ("#FFFFFF", 0))])))
        s.add(path(rounded_poly_path(star_pts(x, y, R, R * 0.24, n=4), 1.5), fill="#FFFFFF"))
    s.save("Menu/logo")

def gift():
    for opened in (False, True):
        s = Svg(192, 192, "Gift box %s: teal box with a gold ribbon%s" % ("open" if opened else "closed", ", the lid up and light coming out" if opened else " and bow"))
        bx, by, bw, bh = 34, 86, 124, 92
        s.add(ellipse(96, 180, 70, 9, fill="#000000", fill_opacity=0.3))
        if opened:
            s.add(circle(96, 90, 86, fill=s.rad(96, 90, 86, [(0, ("#FFF6C8", 0.95)), (0.45, (GOLD, 0.45)), (1, (GOLD, 0))])))
            rays(s, 96, 92, 9, 14, 94, 12, s.rad(96, 92, 94, [(0, (GOLD_LIGHT, 0.9)), (1, (GOLD_LIGHT, 0))]), 1, rot=-90 - 80)
        # box
        s.add(rect(bx, by, bw, bh, 14, fill=s.lin(bx, 0, bx + bw, 0, [(0, "#2CC9B2"), (0.5, ACCENT), (1, ACCENT_DEEP)])))
        s.add(rect(bx, by, bw, 14, 6, fill="#000000", fill_opacity=0.15))
        s.add(rect(84, by, 24, bh, 4, fill=s.lin(84, 0, 108, 0, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DEEP)])))
        # lid
        if opened:
            lid = 'rotate(-24 40 66)'
            s.add(rect(22, 52, 148, 34, 12, fill=s.lin(0, 52, 0, 86, [(0, "#6FF0DC"), (1, ACCENT_DEEP)]), transform=lid))
            s.add(rect(84, 52, 24, 34, 4, fill=GOLD, transform=lid))
            for (x, y, R) in ((120, 36, 12), (70, 28, 9), (150, 66, 8)):
                s.add(path(rounded_poly_path(star_pts(x, y, R, R * 0.26, n=4), 0.8), fill="#FFFFFF"))
        else:
            s.add(rect(24, 62, 144, 34, 12, fill=s.lin(0, 62, 0, 96, [(0, "#6FF0DC"), (1, ACCENT_DEEP)])))
            s.add(rect(26, 64, 140, 10, 5, fill="#FFFFFF", fill_opacity=0.3))
            s.add(rect(84, 62, 24, 34, 4, fill=s.lin(84, 0, 108, 0, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DEEP)])))
            # bow: two loops and a knot
            for side in (-1, 1):
                loop = "M96,60 C%s,30 %s,26 %s,42 C%s,54 %s,60 96,62 Z" % (96 + side * 10, 96 + side * 44, 96 + side * 46, 96 + side * 46, 96 + side * 30)
                s.add(path(loop, fill=s.lin(0, 26, 0, 62, [(0, GOLD_LIGHT), (1, GOLD_DEEP)])))
                s.add(path("M96,60 C%s,38 %s,34 %s,44" % (96 + side * 14, 96 + side * 34, 96 + side * 36), fill="none", stroke=GOLD_EDGE, stroke_width=2.5, stroke_opacity=0.6))
            s.add(rect(86, 50, 20, 16, 6, fill=GOLD))
        s.save("Menu/gift_" + ("open" if opened else "closed"))

def level_nodes():
    # 128 x 136: a rounded-square node with a lip; the number sits on the face centre (0.5, 0.42).
    def node(name, about, face, lip, rim=None, lock=False, glow=False):
        s = Svg(128, 136, about)
        x, y, w, h, r = 10, 6, 108, 104, 26
        if glow:
            for k, op in ((9, 0.1), (6.5, 0.18), (4, 0.3)):
                s.add(rect(x - k, y - k, w + 2 * k, h + 8 + 2 * k, r + k, fill="none", stroke=ACCENT, stroke_width=4, stroke_opacity=op))
        for el in soft_shadow_rrect(x + 2, y + 12, w - 4, h - 2, r, steps=4, grow=1.4, alpha=0.32):
            s.add(el)
        s.add(rect(x, y + 8, w, h, r, fill=lip))
        s.add(rect(x, y, w, h, r, fill=s.lin(0, y, 0, y + h, face)))
        s.add(rect(x + 2.5, y + 2.5, w - 5, h - 5, r - 2.5, fill="none", stroke=rim or "#FFFFFF", stroke_width=2.4, stroke_opacity=0.8))
        if glow:
            s.add(rect(x - 2.5, y - 2.5, w + 5, h + 8 + 5, r + 2.5, fill="none", stroke=ACCENT, stroke_width=5))
        if lock:
            cx, cy = 64, 56
            s.add(path("M%s,%s V%s A14,14 0 0 1 %s,%s V%s" % (cx - 14, cy, cy - 8, cx + 14, cy - 8, cy), fill="none", stroke="#000000", stroke_opacity=0.25, stroke_width=8, transform="translate(0 3)"))
            s.add(path("M%s,%s V%s A14,14 0 0 1 %s,%s V%s" % (cx - 14, cy, cy - 8, cx + 14, cy - 8, cy), fill="none", stroke="#C9D1E8", stroke_width=8))
            s.add(rect(cx - 23, cy - 3, 46, 36, 9, fill="#000000", fill_opacity=0.25, transform="translate(0 3)"))
            s.add(rect(cx - 23, cy - 3, 46, 36, 9, fill=s.lin(0, cy - 3, 0, cy + 33, [(0, "#D5DCEE"), (1, "#8E9BC2")])))
            s.add(circle(cx, cy + 12, 5, fill="#2C3560"))
            s.add(rect(cx - 2.5, cy + 13, 5, 10, 2, fill="#2C3560"))
        s.save("Menu/" + name)
    node("level_node", "Level button, open: light rounded square like a tile; the number and the small stars are drawn on it by code",
         [(0, FACE_TOP), (1, FACE_BOTTOM)], LIP_BOTTOM)
    node("level_node_current", "Level button, the one to play next: open node in an accent ring",
         [(0, FACE_TOP), (1, FACE_BOTTOM)], LIP_BOTTOM, glow=True)
    node("level_node_locked", "Level button, locked: slate node with a steel lock",
         [(0, "#4C5888"), (1, "#37416E")], "#262E55", rim="#8C9EE0", lock=True)

def achievement_bits():
    s = Svg(192, 192, "Achievement frame: a gold ring with a deep inner well for the tier picture (picture at 0.7 of the frame)")
    cx, cy = 96, 94
    for el in soft_shadow_circle(cx, cy + 6, 84, steps=4, grow=1.4, alpha=0.32):
        s.add(el)
    s.add(circle(cx, cy + 4, 86, fill=GOLD_EDGE))
    s.add(circle(cx, cy, 86, fill=s.lin(0, cy - 86, 0, cy + 86, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DEEP)])))
    s.add(circle(cx, cy, 83, fill="none", stroke="#FFF4C2", stroke_width=2.5, stroke_opacity=0.8))
    s.add(circle(cx, cy, 70, fill=GOLD_EDGE))
    s.add(circle(cx, cy, 68, fill=s.lin(0, cy - 68, 0, cy + 68, [(0, "#1A2453"), (1, "#2C3A74")])))
    for k in range(12):
        a = math.radians(k * 30)
        s.add(circle(cx + 78 * math.cos(a), cy + 78 * math.sin(a), 2.6, fill="#FFF4C2", fill_opacity=0.8))
    s.save("Menu/achievement_frame")

    s = Svg(320, 112, "Achievement ribbon: a gold banner with folded tails for under a frame or a name; three-slice: 80 of 320 units on each side")
    for side in (-1, 1):
        def X(v): return v if side < 0 else 320 - v
        tail = [(X(4), 38), (X(70), 38), (X(70), 104), (X(4), 104), (X(22), 71)]
        s.add(poly(tail, fill=s.lin(0, 38, 0, 104, [(0, GOLD), (1, GOLD_DEEP)])))
        s.add(poly([(X(44), 86), (X(70), 86), (X(70), 104)], fill="#9C5412"))
    s.add(rect(44, 14, 232, 72, 10, fill="#000000", fill_opacity=0.2, transform="translate(0 4)"))
    s.add(rect(44, 14, 232, 72, 10, fill=s.lin(0, 14, 0, 86, [(0, GOLD_LIGHT), (0.55, GOLD), (1, GOLD_DEEP)])))
    s.add(path("M56,21 H264", stroke="#FFFFFF", stroke_opacity=0.6, stroke_width=3, stroke_linecap="round"))
    s.save("Menu/achievement_ribbon")

    s = Svg(128, 128, "Achievement complete: a gold rosette seal with a white check")
    cx, cy = 64, 62
    pts = []
    for k in range(32):
        a = math.radians(k * 360 / 32)
        r = 56 if k % 2 == 0 else 50
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    s.add(poly([(x, y + 5) for x, y in pts], fill="#000000", fill_opacity=0.25))
    s.add(poly(pts, fill=GOLD_EDGE))
    s.add(poly([(x, y - 2) for x, y in pts], fill=s.lin(0, 6, 0, 118, [(0, GOLD_LIGHT), (1, GOLD_DEEP)])))
    s.add(circle(cx, cy - 2, 40, fill=s.lin(0, 20, 0, 100, [(0, "#5AE8D2"), (1, ACCENT_DEEP)])))
    s.add(circle(cx, cy - 2, 38, fill="none", stroke="#FFFFFF", stroke_opacity=0.5, stroke_width=2.5))
    d = "M44,62 L58,76 L86,46"
    s.add(path(d, fill="none", stroke="#0A5C54", stroke_opacity=0.35, stroke_width=11, stroke_linecap="round", stroke_linejoin="round", transform="translate(0 3)"))
    s.add(path(d, fill="none", stroke="#FFFFFF", stroke_width=11, stroke_linecap="round", stroke_linejoin="round"))
    s.save("Menu/achievement_done")

    s = Svg(192, 192, "New record badge (no text): a gold starburst seal with a white star and a crown of sparkles")
    cx, cy = 96, 98
    pts = []
    for k in range(28):
        a = math.radians(k * 360 / 28 - 90)
        r = 82 if k % 2 == 0 else 68
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    s.add(path(rounded_poly_path([(x, y + 6) for x, y in pts], 3), fill="#000000", fill_opacity=0.25))
    s.add(path(rounded_poly_path(pts, 3), fill=s.rad(cx - 20, cy - 30, 110, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DEEP)])))
    s.add(circle(cx, cy, 58, fill=s.lin(0, cy - 58, 0, cy + 58, [(0, RED_LIGHT), (1, RED_DEEP)])))
    s.add(circle(cx, cy, 55, fill="none", stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.6))
    s.add(path(rounded_poly_path(star_pts(cx, cy + 4, 38, 17), 3.5), fill="#7A1E18", fill_opacity=0.35, transform="translate(0 3)"))
    s.add(path(rounded_poly_path(star_pts(cx, cy + 4, 38, 17), 3.5), fill="#FFFFFF"))
    for (x, y, R) in ((40, 26, 12), (160, 30, 14), (172, 150, 9)):
        s.add(path(rounded_poly_path(star_pts(x, y, R, R * 0.26, n=4), 0.8), fill="#FFFFFF"))
    s.save("Menu/new_record")

def rules_picture():
    s = Svg(480, 300, "Rules picture: a small board where the one pair with the same pattern glows, and a hand taps it")
    s.add(rect(20, 20, 440, 260, 40, fill=RIM_OUTER))
    s.add(rect(28, 28, 424, 244, 34, fill=TRAY))
    pats = [{0, 4, 8}, {1, 3, 5, 7}, {0, 2, 4, 6, 7}, {2, 4, 6}, {0, 1, 3, 8}, {0, 2, 4, 6, 7}, {1, 4, 7}, {3, 4, 5, 0}]
    size, gap = 88, 16
    x0, y0 = 50, 48
    for k, pat in enumerate(pats):
        col, row = k % 4, k // 4
        x, y = x0 + col * (size + gap), y0 + row * (size + gap + 10)
        if k in (2, 5):
            for kk, op in ((10, 0.12), (7, 0.2), (4, 0.32)):
                s.add(rect(x - kk, y - kk, size + 2 * kk, size + 6 + 2 * kk, 18 + kk, fill="none", stroke=ACCENT, stroke_width=3.5, stroke_opacity=op))
            s.add(rect(x - 3, y - 3, size + 6, size + 12, 21, fill="none", stroke=ACCENT, stroke_width=4))
        mini_tile(s, x, y, size, 0, pat, shadow=0.3)
    # hand over the second tile of the pair
    hand(s, 290, 186, 0.62)
    s.save("Menu/rules_picture")

def hand(s, x, y, k):
    """A pointing hand whose fingertip is at (x, y), scaled by k (drawn at k = 1 in a 160 box)."""
    def T(px, py): return (x + (px - 62) * k, y + (py - 14) * k)
    def P(d):
        import re
        def sub(m):
            px, py = T(float(m.group(1)), float(m.group(2)))
            return "%s,%s" % (f(px), f(py))
        return re.sub(r"(-?[\d.]+),(-?[\d.]+)", sub, d)
    outline = ("M50,28 C50,12 74,12 74,28 L74,70 C82,62 100,64 102,76 C110,70 126,74 127,88 C134,84 148,90 148,104 "
               "L148,128 C148,156 128,176 100,176 L84,176 C66,176 54,168 44,152 L22,116 C16,106 22,96 32,96 C40,96 46,102 50,110 Z")
    s.add(path(P(outline), fill="#000000", fill_opacity=0.28, transform="translate(%s %s)" % (f(3 * k), f(6 * k))))
    s.add(path(P(outline), fill=s.lin(0, y, 0, y + 160 * k, [(0, "#FFFFFF"), (1, "#E3E8F2")]), stroke=INK, stroke_width=f(5 * k), stroke_linejoin="round"))
    for d in ("M74,74 L74,92", "M102,80 L102,96", "M127,92 L127,106"):
        s.add(path(P(d), fill="none", stroke=INK, stroke_opacity=0.5, stroke_width=f(4 * k), stroke_linecap="round"))
    s.add(path(P("M56,22 C58,18 66,18 68,22"), fill="none", stroke="#FFFFFF", stroke_width=f(3 * k), stroke_linecap="round"))

def tutorial():
    s = Svg(160, 192, "Tutorial hand: a white pointing hand; the fingertip is at (62, 30) of 160 x 192")
    for (R, op) in ((26, 0.18), (18, 0.3)):
        s.add(circle(62, 30, R, fill=ACCENT, fill_opacity=op))
    hand(s, 62, 30, 1.0)
    s.save("Tutorial/hand")

    s = Svg(256, 256, "Tutorial highlight ring: an accent ring with a soft halo to mark what to tap; grows and pulses in code")
    cx = cy = 128
    for k, op in ((118, 0.06), (112, 0.1), (106, 0.16)):
        s.add(circle(cx, cy, k, fill="none", stroke=ACCENT, stroke_width=8, stroke_opacity=op))
    s.add(circle(cx, cy, 98, fill="none", stroke=ACCENT, stroke_width=9))
    s.add(circle(cx, cy, 98, fill="none", stroke=ACCENT_LIGHT, stroke_width=3))
    s.add(circle(cx, cy, 90, fill="none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.35))
    s.save("Tutorial/highlight_ring")

    s = Svg(128, 128, "Tutorial arrow: a bold accent arrow pointing down, with a white edge")
    d = rounded_poly_path([(44, 10), (84, 10), (84, 58), (110, 58), (64, 116), (18, 58), (44, 58)], 7)
    s.add(path(d, fill="#000000", fill_opacity=0.28, transform="translate(0 5)"))
    s.add(path(d, fill=s.lin(0, 10, 0, 116, [(0, "#7FF5E2"), (1, ACCENT_DEEP)]), stroke="#FFFFFF", stroke_width=5, stroke_linejoin="round"))
    s.save("Tutorial/arrow")

    s = Svg(192, 192, "Tutorial spotlight: a soft light pool that lifts a spot out of the dimming (drawn over the dark backdrop)")
    s.add(circle(96, 96, 96, fill=s.rad(96, 96, 96, [(0, ("#FFFFFF", 0.28)), (0.6, ("#FFFFFF", 0.12)), (1, ("#FFFFFF", 0))])))
    s.save("Tutorial/spotlight")

if __name__ == "__main__":
    logo(); gift(); level_nodes(); achievement_bits(); rules_picture(); tutorial()
