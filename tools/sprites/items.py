"""Writes the sprites of Item/: full-colour pictures: stars, ruby, booster pictures, turns, timer, lock."""
import math, os, sys; sys.dont_write_bytecode = True; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *
from palette import *

def star_shape(s, cx, cy, ro, ri, full=True, edge=None):
    pts = star_pts(cx, cy, ro, ri)
    d = rounded_poly_path(pts, ro * 0.09)
    s.add(path(rounded_poly_path([(x, y + ro * 0.07) for x, y in pts], ro * 0.09), fill=edge or GOLD_EDGE))
    s.add(path(d, fill=s.rad(cx - ro * 0.2, cy - ro * 0.35, ro * 1.3, [(0, GOLD_LIGHT), (0.45, GOLD), (1, GOLD_DEEP)])))
    # bevel: every arm is split along its axis, the half facing the upper left lit
    inner = star_pts(cx, cy, ro * 0.9, ri * 0.93)
    for k in range(5):
        tip, a, b = inner[2 * k], inner[2 * k - 1], inner[2 * k + 1]
        ang = math.radians(-90 + k * 72)
        lit = math.cos(ang - math.radians(-135))
        s.add(poly([(cx, cy), a, tip], fill="#FFFFFF", fill_opacity=round(max(0.0, 0.1 + 0.18 * lit), 3)))
        s.add(poly([(cx, cy), tip, b], fill=GOLD_EDGE, fill_opacity=round(max(0.0, 0.12 - 0.12 * lit), 3)))
    return d

def stars():
    s = Svg(128, 128, "Star, earned: gold five-point star with a soft shadow")
    cx, cy, ro, ri = 64, 66, 56, 26
    s.add(path(rounded_poly_path(star_pts(cx, cy + 6, ro + 1, ri + 1), 6), fill="#000000", fill_opacity=0.2))
    star_shape(s, cx, cy, ro, ri)
    s.save("Item/star_full")

    s = Svg(128, 128, "Star, not earned: a dark recessed star slot")
    pts = star_pts(cx, cy, ro, ri)
    s.add(path(rounded_poly_path([(x, y - 1.5) for x, y in pts], 5), fill="#000000", fill_opacity=0.35))
    s.add(path(rounded_poly_path(pts, 5), fill=s.lin(0, cy - ro, 0, cy + ro, [(0, "#141B3C"), (1, "#273366")])))
    s.add(path(rounded_poly_path(star_pts(cx, cy + 1.5, ro - 2, ri - 1), 4.5), fill="none", stroke="#6F82C8", stroke_opacity=0.45, stroke_width=2))
    s.save("Item/star_empty")

    s = Svg(48, 48, "Small star, earned: for level buttons; flat gold with an edge, readable at 24 px")
    cx, cy, ro, ri = 24, 25, 21, 10
    s.add(path(rounded_poly_path([(x, y + 1.6) for x, y in star_pts(cx, cy, ro, ri)], 2.2), fill=GOLD_EDGE))
    s.add(path(rounded_poly_path(star_pts(cx, cy, ro, ri), 2.2), fill=s.lin(0, cy - ro, 0, cy + ro, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DEEP)])))
    s.save("Item/star_small")

    s = Svg(48, 48, "Small star, not earned: dark slot for level buttons")
    s.add(path(rounded_poly_path(star_pts(cx, cy, ro, ri), 2.2), fill="#1B2450", fill_opacity=0.55))
    s.add(path(rounded_poly_path(star_pts(cx, cy, ro - 1, ri - 0.5), 2), fill="none", stroke="#FFFFFF", stroke_opacity=0.35, stroke_width=1.6))
    s.save("Item/star_small_empty")

def ruby():
    s = Svg(128, 128, "Ruby: the game's currency, a faceted crimson gem")
    # crown and pavilion of a round-cut gem seen from the side
    T, M, Bt = 30, 52, 112
    outline = [(34, T), (94, T), (116, M), (64, Bt), (12, M)]
    s.add(path(rounded_poly_path([(x, y + 6) for x, y in outline], 4), fill="#000000", fill_opacity=0.22))
    s.add(path(rounded_poly_path(outline, 4), fill=RUBY_DEEP))
    # table and crown facets
    s.add(poly([(34, T), (94, T), (82, M), (46, M)], fill="#FF6F97"))
    s.add(poly([(34, T), (46, M), (12, M)], fill="#FF8FB0"))
    s.add(poly([(94, T), (116, M), (82, M)], fill="#E23466"))
    s.add(poly([(34, T), (64, T), (46, M)], fill="#FFFFFF", fill_opacity=0.22))
    # pavilion facets
    s.add(poly([(12, M), (46, M), (64, Bt)], fill="#E8406F"))
    s.add(poly([(46, M), (82, M), (64, Bt)], fill="#F2527F"))
    s.add(poly([(82, M), (116, M), (64, Bt)], fill="#B51E52"))
    s.add(poly([(46, M), (64, Bt), (54, M)], fill="#FFFFFF", fill_opacity=0.12))
    s.add(path(rounded_poly_path(outline, 4), fill="none", stroke="#7E0F37", stroke_width=2.2, stroke_opacity=0.6))
    s.add(path("M40,34 L56,34", stroke="#FFFFFF", stroke_width=4, stroke_linecap="round", stroke_opacity=0.85))
    spark = star_pts(98, 22, 11, 2.6, n=4)
    s.add(path(rounded_poly_path(spark, 0.8), fill="#FFFFFF"))
    s.save("Item/ruby")

def token(s, hue, cx=64, cy=60, r=54):
    """A round glossy token with a lip: the face of the booster pictures."""
    light, mid, deep, lip = hue
    for el in soft_shadow_circle(cx, cy + 8, r - 1, steps=4, grow=1.4, alpha=0.3):
        s.add(el)
    s.add(circle(cx, cy + 5, r, fill=lip))
    s.add(circle(cx, cy, r, fill=s.rad(cx - r * 0.3, cy - r * 0.45, r * 1.5, [(0, light), (0.5, mid), (1, deep)])))
    s.add(circle(cx, cy, r - 2.5, fill="none", stroke="#FFFFFF", stroke_opacity=0.45, stroke_width=2.2))
    s.add(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx - r * 0.62), f(cy - r * 0.45), f(r * 0.8), f(r * 0.8), f(cx + r * 0.1), f(cy - r * 0.76)),
               fill="none", stroke="#FFFFFF", stroke_opacity=0.55, stroke_width=5, stroke_linecap="round"))

def glyph_shadow(s, d, w=None, fill=True):
    if fill:
        s.add(path(d, fill="#000000", fill_opacity=0.18, transform="translate(0 3)"))
    else:
        s.add(path(d, fill="none", stroke="#000000", stroke_opacity=0.18, stroke_width=w, stroke_linecap="round", stroke_linejoin="round", transform="translate(0 3)"))

def boosters():
    ICE_HUE = ("#D9F6FF", "#7FD3F5", "#3298D4", "#23709E")
    TEAL_HUE = ("#B8FFF1", "#3FDCC4", "#149A8C", "#0E6F66")
    GOLD_HUE = ("#FFE7A8", "#FFB547", "#F07A1E", "#B7561A")

    s = Svg(128, 128, "Booster freeze: ice-blue token with a white snowflake; stops the multiplier's drain")
    token(s, ICE_HUE)
    cx, cy = 64, 60
    d = []
    for k in range(6):
        a = math.radians(k * 60 - 90)
        ex, ey = cx + 34 * math.cos(a), cy + 34 * math.sin(a)
        d.append("M%s,%s L%s,%s" % (f(cx), f(cy), f(ex), f(ey)))
        bx, by = cx + 21 * math.cos(a), cy + 21 * math.sin(a)
        for side in (-1, 1):
            b = a + side * math.radians(45)
            d.append("M%s,%s L%s,%s" % (f(bx), f(by), f(bx + 11 * math.cos(b)), f(by + 11 * math.sin(b))))
    d = " ".join(d)
    glyph_shadow(s, d, 7, fill=False)
    s.add(path(d, fill="none", stroke="#FFFFFF", stroke_width=7, stroke_linecap="round"))
    s.add(circle(cx, cy, 7, fill="#FFFFFF"))
    s.save("Item/booster_freeze")

    s = Svg(128, 128, "Booster help: teal token with a white magnifier and a spark; shows the pair")
    token(s, TEAL_HUE)
    lens = "M%s,%s A20,20 0 1 0 %s,%s A20,20 0 1 0 %s,%s Z" % (34, 54, 74, 54, 34, 54)
    handle = "M68,70 L86,88"
    glyph_shadow(s, lens, 8, fill=False); glyph_shadow(s, handle, 13, fill=False)
    s.add(circle(54, 54, 20, fill="#FFFFFF", fill_opacity=0.28))
    s.add(path(lens, fill="none", stroke="#FFFFFF", stroke_width=8))
    s.add(path(handle, fill="none", stroke="#FFFFFF", stroke_width=13, stroke_linecap="round"))
    s.add(path(rounded_poly_path(star_pts(54, 54, 12, 3.4, n=4), 0.8), fill="#FFFFFF"))
    s.save("Item/booster_help")

    s = Svg(128, 128, "Booster x2: gold-orange token with a cross and two chips (times two); doubles the points")
    token(s, GOLD_HUE)
    cross = "M28,46 L46,64 M46,46 L28,64"
    glyph_shadow(s, cross, 8, fill=False)
    s.add(path(cross, fill="none", stroke="#FFFFFF", stroke_width=8, stroke_linecap="round"))
    for (x, y) in ((66, 55), (90, 55)):
        s.add(circle(x, y + 3, 11, fill="#000000", fill_opacity=0.18))
        s.add(circle(x, y, 11, fill="#FFFFFF"))
    s.save("Item/booster_x2")

def turns_timer():
    s = Svg(128, 128, "Turns: two matching tiles, the pair that one turn finds")
    def mini_tile(x, y, rot):
        g = 'rotate(%s %s %s)' % (rot, x + 26, y + 26)
        s.add(rect(x + 1, y + 6, 52, 52, 11, fill="#000000", fill_opacity=0.25, transform=g))
        s.add(rect(x, y + 4, 52, 52, 11, fill=LIP_BOTTOM, transform=g))
        s.add(rect(x, y, 52, 50, 11, fill=s.lin(0, y, 0, y + 50, [(0, FACE_TOP), (1, FACE_BOTTOM)]), transform=g))
        for (dx, dy) in ((14, 13), (14, 25), (14, 37), (26, 37), (38, 37), (38, 13)):
            s.add(circle(x + dx, y + dy, 5.2, fill=INK, transform=g))
    mini_tile(10, 30, -10)
    mini_tile(64, 40, 8)
    s.save("Item/turns")

    s = Svg(128, 128, "Timer: a stopwatch with teal rim; time-limited levels and the time bonus")
    cx, cy, r = 64, 70, 44
    for el in soft_shadow_circle(cx, cy + 5, r + 4, steps=3, grow=1.4, alpha=0.3):
        s.add(el)
    s.add(rect(55, 10, 18, 14, 4, fill=s.lin(0, 10, 0, 24, [(0, "#7B8BC6"), (1, "#3D4C86")])))
    s.add(rect(49, 6, 30, 9, 4, fill="#9AA8DC"))
    s.add(rect(92, 24, 13, 13, 3.5, fill="#5D6DAA", transform="rotate(45 98.5 30.5)"))
    s.add(circle(cx, cy + 3, r + 6, fill=ACCENT_DEEP))
    s.add(circle(cx, cy, r + 6, fill=s.rad(cx - 14, cy - 20, 70, [(0, ACCENT_LIGHT), (0.45, ACCENT), (1, ACCENT_DEEP)])))
    s.add(circle(cx, cy, r - 2, fill=s.lin(0, cy - r, 0, cy + r, [(0, "#FFFFFF"), (1, "#E7EEF5")])))
    for k in range(12):
        a = math.radians(k * 30)
        r1 = r - 7 if k % 3 == 0 else r - 5
        s.add(path("M%s,%s L%s,%s" % (f(cx + r1 * math.cos(a)), f(cy + r1 * math.sin(a)), f(cx + (r - 11 if k % 3 == 0 else r - 8) * math.cos(a)),
                                      f(cy + (r - 11 if k % 3 == 0 else r - 8) * math.sin(a))),
                   stroke=INK_LIGHT, stroke_width=3 if k % 3 == 0 else 2, stroke_linecap="round"))
    # the elapsed sector, and the hand
    a = math.radians(-90 + 130)
    s.add(path("M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % (cx, cy, cx, f(cy - (r - 14)), f(r - 14), f(r - 14), f(cx + (r - 14) * math.cos(a)), f(cy + (r - 14) * math.sin(a))),
               fill=ACCENT, fill_opacity=0.3))
    s.add(path("M%s,%s L%s,%s" % (cx, cy, f(cx + (r - 12) * math.cos(a)), f(cy + (r - 12) * math.sin(a))), stroke=INK, stroke_width=5, stroke_linecap="round"))
    s.add(circle(cx, cy, 6, fill=INK))
    s.add(ellipse(cx - 18, cy - 24, 12, 6, fill="#FFFFFF", fill_opacity=0.5, transform="rotate(-30 %s %s)" % (cx - 18, cy - 24)))
    s.save("Item/timer")

def lock_item():
    s = Svg(128, 128, "Lock: a steel padlock for locked levels and boosters")
    s.add(path("M40,58 V44 A24,24 0 0 1 88,44 V58", fill="none", stroke="#000000", stroke_opacity=0.2, stroke_width=14, transform="translate(0 4)"))
    s.add(path("M40,58 V44 A24,24 0 0 1 88,44 V58", fill="none", stroke=s.lin(0, 20, 0, 60, [(0, "#E9EEFA"), (1, "#9AA6C8")]), stroke_width=13))
    for el in soft_shadow_rrect(26, 58, 76, 58, 14, steps=3, grow=1.3, alpha=0.3):
        s.add(el)
    s.add(rect(26, 58, 76, 58, 14, fill="#6D7AA6"))
    s.add(rect(26, 54, 76, 58, 14, fill=s.lin(0, 54, 0, 112, [(0, "#D5DCEE"), (1, "#8E9BC2")])))
    s.add(rect(29, 57, 70, 52, 11.5, fill="none", stroke="#FFFFFF", stroke_opacity=0.5, stroke_width=2))
    s.add(circle(64, 78, 8, fill="#2C3560"))
    s.add(rect(60, 80, 8, 16, 3, fill="#2C3560"))
    s.save("Item/lock")

if __name__ == "__main__":
    stars(); ruby(); boosters(); turns_timer(); lock_item()
