"""Writes the sprites of Ui/ and Hud/: buttons, panels, ribbon, banner, bars, switches, check boxes, badges, page dots and booster overlays."""
import math, os, sys; sys.dont_write_bytecode = True; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *
from palette import *

# Neutral (tintable) shading: white face, grey lip; a colour multiply keeps the shading.
W_FACE = [(0, "#FFFFFF"), (1, "#E2E6EF")]
W_LIP = [(0, "#A9B1C6"), (1, "#858EA6")]
PLATE, PLATE_OP = "#070B22", 0.5

def button_round():
    s = Svg(128, 136, "Round icon button base (white, tinted by code); put the icon on the face centre at (0.5, 0.43)")
    cx, cy, r = 64, 58, 54
    for el in soft_shadow_circle(cx, cy + 12, r - 2, steps=4, grow=1.5, alpha=0.32):
        s.add(el)
    s.add(circle(cx, cy + 7, r, fill=s.lin(0, cy, 0, cy + 7 + r, W_LIP)))
    s.add(circle(cx, cy, r, fill=s.lin(0, cy - r, 0, cy + r, W_FACE)))
    s.add(circle(cx, cy, r - 2.5, fill="none", stroke="#FFFFFF", stroke_width=2.4, stroke_opacity=0.9))
    s.add(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx - r * 0.6), f(cy - r * 0.5), f(r * 0.78), f(r * 0.78), f(cx + r * 0.12), f(cy - r * 0.78)),
               fill="none", stroke="#FFFFFF", stroke_width=6, stroke_linecap="round", stroke_opacity=0.8))
    s.save("Ui/button_round")

def button_pill():
    s = Svg(384, 136, "Long pill button base (white, tinted by code); three-slice: the outer 64 of 384 units on each side are caps; the label sits at 0.42 of the height")
    x, y, w, h, r = 6, 4, 372, 106, 53
    for el in soft_shadow_rrect(x + 2, y + 14, w - 4, h - 2, r, steps=4, grow=1.5, alpha=0.32):
        s.add(el)
    s.add(rect(x, y + 8, w, h, r, fill=s.lin(0, y + 8, 0, y + 8 + h, W_LIP)))
    s.add(rect(x, y, w, h, r, fill=s.lin(0, y, 0, y + h, W_FACE)))
    s.add(rect(x + 2.5, y + 2.5, w - 5, h - 5, r - 2.5, fill="none", stroke="#FFFFFF", stroke_width=2.4, stroke_opacity=0.9))
    s.add(rect(x + 26, y + 10, w - 52, 20, 10, fill="#FFFFFF", fill_opacity=0.45))
    s.save("Ui/button_pill")

def button_square():
    s = Svg(128, 136, "Rounded square button base (white, tinted by code); face centre at (0.5, 0.42)")
    x, y, w, h, r = 8, 4, 112, 106, 26
    for el in soft_shadow_rrect(x + 2, y + 12, w - 4, h - 2, r, steps=4, grow=1.5, alpha=0.32):
        s.add(el)
    s.add(rect(x, y + 8, w, h, r, fill=s.lin(0, y + 8, 0, y + 8 + h, W_LIP)))
    s.add(rect(x, y, w, h, r, fill=s.lin(0, y, 0, y + h, W_FACE)))
    s.add(rect(x + 2.5, y + 2.5, w - 5, h - 5, r - 2.5, fill="none", stroke="#FFFFFF", stroke_width=2.4, stroke_opacity=0.9))
    s.save("Ui/button_square")

def button_close():
    s = Svg(96, 102, "Close button, ready-made: warm red round button with a white cross")
    cx, cy, r = 48, 44, 40
    for el in soft_shadow_circle(cx, cy + 9, r - 1, steps=4, grow=1.2, alpha=0.32):
        s.add(el)
    s.add(circle(cx, cy + 5, r, fill=RED_DEEP))
    s.add(circle(cx, cy, r, fill=s.lin(0, cy - r, 0, cy + r, [(0, RED_LIGHT), (1, RED)])))
    s.add(circle(cx, cy, r - 2, fill="none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.5))
    d = "M34,30 L62,58 M62,30 L34,58"
    s.add(path(d, fill="none", stroke="#7A1E18", stroke_opacity=0.35, stroke_width=10, stroke_linecap="round", transform="translate(0 2.5)"))
    s.add(path(d, fill="none", stroke="#FFFFFF", stroke_width=10, stroke_linecap="round"))
    s.save("Ui/button_close")

def panels():
    s = Svg(192, 192, "Window panel (white, tinted by code); nine-slice: 64 of 192 units on every side")
    x, y, w, h, r = 14, 10, 164, 164, 44
    for el in soft_shadow_rrect(x + 1, y + 6, w - 2, h - 2, r, steps=5, grow=1.8, alpha=0.36):
        s.add(el)
    s.add(rect(x, y + 4, w, h, r, fill="#B9C0D2"))
    s.add(rect(x, y, w, h, r, fill=s.lin(0, y, 0, y + h, [(0, "#FFFFFF"), (1, "#ECEFF6")])))
    s.add(rect(x + 3, y + 3, w - 6, h - 6, r - 3, fill="none", stroke="#FFFFFF", stroke_width=3))
    s.save("Ui/panel")

    s = Svg(96, 96, "Inset area inside a panel (neutral dark glass, works on any tint); nine-slice: 32 of 96 units on every side")
    s.add(rect(4, 4, 88, 88, 22, fill="#000000", fill_opacity=0.13))
    s.add(rect(4, 4, 88, 88, 22, fill="none", stroke="#000000", stroke_opacity=0.1, stroke_width=2))
    s.add(path("M26,5.5 H70", stroke="#000000", stroke_opacity=0.16, stroke_width=3, stroke_linecap="round"))
    s.add(path("M26,91 H70", stroke="#FFFFFF", stroke_opacity=0.35, stroke_width=2, stroke_linecap="round"))
    s.save("Ui/panel_inset")

    s = Svg(128, 128, "HUD plate: translucent dark glass with a faint light edge (neutral); nine-slice: 44 of 128 units on every side")
    s.add(rect(4, 4, 120, 120, 36, fill=PLATE, fill_opacity=PLATE_OP))
    s.add(rect(5.5, 5.5, 117, 117, 34.5, fill="none", stroke="#FFFFFF", stroke_opacity=0.16, stroke_width=3))
    s.save("Hud/plate")

    s = Svg(320, 112, "Score label background: translucent dark pill for the score; three-slice: 56 of 320 units on each side are caps")
    s.add(rect(4, 6, 312, 100, 50, fill=PLATE, fill_opacity=PLATE_OP))
    s.add(rect(5.5, 7.5, 309, 97, 48.5, fill="none", stroke="#FFFFFF", stroke_opacity=0.16, stroke_width=3))
    s.save("Hud/score_label")

def banner():
    s = Svg(512, 160, "Announcement banner: a band of dark glass across the screen with light edges (neutral); stretch it to the screen width")
    s.add(rect(0, 22, 512, 116, fill=s.lin(0, 22, 0, 138, [(0, (PLATE, 0.55)), (0.5, (PLATE, 0.72)), (1, (PLATE, 0.55))])))
    s.add(rect(0, 18, 512, 4, fill="#FFFFFF", fill_opacity=0.35))
    s.add(rect(0, 138, 512, 4, fill="#FFFFFF", fill_opacity=0.35))
    s.add(rect(0, 8, 512, 6, fill="#FFFFFF", fill_opacity=0.08))
    s.add(rect(0, 146, 512, 6, fill="#FFFFFF", fill_opacity=0.08))
    s.save("Ui/banner")

def ribbon():
    s = Svg(512, 176, "Title ribbon (white, tinted by code); three-slice: 128 of 512 units on each side are caps; the title sits on the band, centre at 0.42 of the height")
    band_top, band_h = 22, 104
    # tails behind the band, with darker folds
    for side in (-1, 1):
        def X(v): return v if side < 0 else 512 - v
        tail = [(X(4), 58), (X(88), 58), (X(88), 158), (X(4), 158), (X(30), 108)]
        s.add(poly([(x, y + 5) for x, y in tail], fill="#000000", fill_opacity=0.22))
        s.add(poly(tail, fill=s.lin(0, 58, 0, 158, [(0, "#C7CDDC"), (1, "#AAB2C6")])))
        s.add(poly([(X(56), band_top + band_h), (X(88), band_top + band_h), (X(88), 158)], fill="#7D869E"))
    s.add(rect(56, band_top + 6, 400, band_h, 14, fill="#000000", fill_opacity=0.22))
    s.add(rect(56, band_top, 400, band_h, 14, fill=s.lin(0, band_top, 0, band_top + band_h, [(0, "#FFFFFF"), (1, "#E1E6F0")])))
    s.add(path("M70,%s H442" % (band_top + 8), stroke="#FFFFFF", stroke_width=4, stroke_linecap="round"))
    s.add(path("M70,%s H442" % (band_top + band_h - 8), stroke="#000000", stroke_opacity=0.08, stroke_width=3, stroke_linecap="round"))
    s.save("Ui/ribbon")

def bars():
    # Bar family: the fill sprite has the same canvas as its frame and covers
    # exactly the frame's track, so both are drawn in one rectangle.
    def frame(name, W, H, pad, about, rim_op=0.28):
        s = Svg(W, H, about)
        r = (H - 2 * pad) / 2
        s.add(rect(pad - 2, pad - 2 + 3, W - 2 * pad + 4, H - 2 * pad + 4, r + 2, fill="#000000", fill_opacity=0.25))
        s.add(rect(pad - 2, pad - 2, W - 2 * pad + 4, H - 2 * pad + 4, r + 2, fill="#050920", fill_opacity=0.65))
        s.add(rect(pad - 0.5, pad - 0.5, W - 2 * pad + 1, H - 2 * pad + 1, r + 0.5, fill="none", stroke="#FFFFFF", stroke_opacity=rim_op, stroke_width=3))
        ti = pad + 6
        s.add(rect(ti, ti, W - 2 * ti, H - 2 * ti, (H - 2 * ti) / 2, fill="#000000", fill_opacity=0.35))
        s.add(path("M%s,%s H%s" % (f(ti + (H - 2 * ti) / 2), f(ti + 2), f(W - ti - (H - 2 * ti) / 2)), stroke="#000000", stroke_opacity=0.3, stroke_width=3, stroke_linecap="round"))
        return s, ti

    def fill(name, W, H, ti, about):
        s = Svg(W, H, about)
        h = H - 2 * ti
        s.add(rect(ti, ti, W - 2 * ti, h, h / 2, fill=s.lin(0, ti, 0, ti + h, [(0, "#FFFFFF"), (0.5, "#F1F3F8"), (1, "#C3C9D8")])))
        s.add(rect(ti + h * 0.35, ti + h * 0.14, W - 2 * ti - h * 0.7, h * 0.26, h * 0.13, fill="#FFFFFF", fill_opacity=0.7))
        s.save(name)

    W, H = 600, 72
    s, ti = frame("Hud/bonus_bar_frame", W, H, 6, "Multiplier bar frame: dark track in a light edge; the fill, zone, red and frost sprites share its canvas; three-slice: 40 of 600 units on each side")
    s.save("Hud/bonus_bar_frame")
    fill("Hud/bonus_bar_fill", W, H, ti, "Multiplier bar fill (white, tinted by code, accent recommended); same canvas as the frame, cropped from the left by the fill amount")
    h = H - 2 * ti
    s = Svg(W, H, "Multiplier hold zone (the mask image): light diagonal stripes over the track; same canvas as the frame")
    s.add(rect(ti, ti, W - 2 * ti, h, h / 2, fill="#FFFFFF", fill_opacity=0.12))
    for x in range(ti - 20, W, 22):
        x0, x1 = max(x, ti + 4), min(x + 10, W - ti - 4)
        if x1 - x0 < 3:
            continue
        s.add(poly([(x0, ti + h - 3), (x1, ti + h - 3), (min(x1 + 14, W - ti - 2), ti + 3), (min(x0 + 14, W - ti - 2), ti + 3)], fill="#FFFFFF", fill_opacity=0.12))
    s.save("Hud/bonus_bar_zone")
    s = Svg(W, H, "Multiplier red overlay: warm red band over the track; same canvas as the frame")
    s.add(rect(ti, ti, W - 2 * ti, h, h / 2, fill=s.lin(0, ti, 0, ti + h, [(0, RED_LIGHT), (1, RED_DEEP)]), fill_opacity=0.85))
    s.add(rect(ti + h * 0.35, ti + h * 0.14, W - 2 * ti - h * 0.7, h * 0.26, h * 0.13, fill="#FFFFFF", fill_opacity=0.35))
    s.save("Hud/bonus_bar_red")

    # frost: icy glass over the whole bar, crystals and a rim of rime
    s = Svg(W, H, "Multiplier frost overlay: icy glass with crystals over the whole bar while freeze holds it; same canvas as the frame")
    s.add(rect(2, 2, W - 4, H - 4, (H - 4) / 2, fill=s.lin(0, 0, 0, H, [(0, ("#E9FBFF", 0.8)), (0.5, ("#9FE0F7", 0.55)), (1, ("#6CC4EA", 0.7))])))
    s.add(rect(4, 4, W - 8, H - 8, (H - 8) / 2, fill="none", stroke="#FFFFFF", stroke_width=4, stroke_opacity=0.9))
    import random
    rnd = random.Random(3)
    for k in range(9):
        cx = 50 + k * 62 + rnd.uniform(-12, 12)
        cy = H / 2 + rnd.uniform(-8, 8)
        R = rnd.uniform(9, 15)
        d = []
        for j in range(6):
            a = math.radians(j * 60 + rnd.uniform(0, 30))
            ex, ey = cx + R * math.cos(a), cy + R * math.sin(a)
            d.append("M%s,%s L%s,%s" % (f(cx), f(cy), f(ex), f(ey)))
            mx, my = cx + R * 0.55 * math.cos(a), cy + R * 0.55 * math.sin(a)
            for sd in (-1, 1):
                b = a + sd * math.radians(50)
                d.append("M%s,%s L%s,%s" % (f(mx), f(my), f(mx + R * 0.35 * math.cos(b)), f(my + R * 0.35 * math.sin(b))))
        s.add(path(" ".join(d), fill="none", stroke="#FFFFFF", stroke_width=2.4, stroke_linecap="round", stroke_opacity=0.85))
    # rime: small bumps along the top edge
    for x in range(44, W - 44, 34):
        s.add(ellipse(x + rnd.uniform(-8, 8), 8, rnd.uniform(5, 11), rnd.uniform(2.5, 4), fill="#FFFFFF", fill_opacity=round(rnd.uniform(0.45, 0.75), 2)))
    s.save("Hud/bonus_bar_frost")

    s, ti = frame("Hud/score_bar_frame", W, H, 6, "Score bar frame: dark track in a light edge; the fill shares its canvas; star marks are placed on it by code; three-slice: 40 of 600 units on each side")
    s.save("Hud/score_bar_frame")
    fill("Hud/score_bar_fill", W, H, ti, "Score bar fill (white, tinted by code, gold recommended); same canvas as the frame, cropped from the left by the fill amount")

    s = Svg(72, 72, "Star mark on the score bar before it is earned: a round socket with a star slot; the earned star pops over it")
    s.add(circle(36, 38, 31, fill="#000000", fill_opacity=0.3))
    s.add(circle(36, 36, 31, fill=s.lin(0, 5, 0, 67, [(0, "#3A4A86"), (1, "#1C2550")])))
    s.add(circle(36, 36, 29.5, fill="none", stroke="#FFFFFF", stroke_opacity=0.3, stroke_width=2.5))
    s.add(path(rounded_poly_path(star_pts(36, 38, 21, 10), 2.5), fill="#0B1030", fill_opacity=0.75))
    s.add(path(rounded_poly_path(star_pts(36, 39, 20, 9.5), 2.3), fill="none", stroke="#8C9EE0", stroke_opacity=0.35, stroke_width=1.6))
    s.save("Hud/star_mark")

    LW, LH = 640, 64
    s, ti = frame("Ui/loading_bar_frame", LW, LH, 6, "Loading bar frame: dark track in a light edge; three-slice: 36 of 640 units on each side")
    s.save("Ui/loading_bar_frame")
    fill("Ui/loading_bar_fill", LW, LH, ti, "Loading bar fill (white, tinted by code, accent recommended); same canvas as the frame")

    SW, SH = 480, 48
    s = Svg(SW, SH, "Slider track: slim dark groove; the fill shares its canvas; three-slice: 24 of 480 units on each side")
    s.add(rect(8, 14 + 2, SW - 16, 20, 10, fill="#FFFFFF", fill_opacity=0.12))
    s.add(rect(8, 14, SW - 16, 20, 10, fill="#050920", fill_opacity=0.55))
    s.add(path("M18,17 H%s" % (SW - 18), stroke="#000000", stroke_opacity=0.35, stroke_width=2.5, stroke_linecap="round"))
    s.save("Ui/slider_track")
    s = Svg(SW, SH, "Slider fill (white, tinted by code, accent recommended); same canvas as the track")
    s.add(rect(8, 14, SW - 16, 20, 10, fill=s.lin(0, 14, 0, 34, [(0, "#FFFFFF"), (1, "#C9CFDD")])))
    s.add(rect(16, 17, SW - 32, 5, 2.5, fill="#FFFFFF", fill_opacity=0.75))
    s.save("Ui/slider_fill")
    s = Svg(80, 80, "Slider handle: a white knob with a soft shadow")
    for el in soft_shadow_circle(40, 44, 27, steps=4, grow=1.4, alpha=0.4):
        s.add(el)
    s.add(circle(40, 40, 28, fill=s.lin(0, 12, 0, 68, W_FACE)))
    s.add(circle(40, 40, 26.5, fill="none", stroke="#FFFFFF", stroke_width=2.4))
    s.add(circle(40, 40, 28, fill="none", stroke="#9AA3BA", stroke_width=1.2, stroke_opacity=0.7))
    s.add(circle(40, 40, 9, fill="#B7BFD2", fill_opacity=0.6))
    s.save("Ui/slider_handle")

def toggles():
    for on in (True, False):
        s = Svg(160, 96, "Switch %s: %s track with the white knob on the %s" % ("on" if on else "off", "accent" if on else "slate", "right" if on else "left"))
        s.add(rect(8, 18, 144, 64, 32, fill="#000000", fill_opacity=0.25))
        track = [(0, ACCENT), (1, ACCENT_DEEP)] if on else [(0, "#505C8A"), (1, "#3A4470")]
        s.add(rect(8, 14, 144, 64, 32, fill=s.lin(0, 14, 0, 78, track)))
        s.add(rect(9.5, 15.5, 141, 61, 30.5, fill="none", stroke="#000000", stroke_opacity=0.15, stroke_width=3))
        kx = 120 if on else 40
        for el in soft_shadow_circle(kx, 49, 25, steps=3, grow=1.3, alpha=0.35):
            s.add(el)
        s.add(circle(kx, 46, 26, fill=s.lin(0, 20, 0, 72, W_FACE)))
        s.add(circle(kx, 46, 24.5, fill="none", stroke="#FFFFFF", stroke_width=2.2))
        if on:
            s.add(path("M34,46 L42,54 L56,38", fill="none", stroke="#FFFFFF", stroke_width=7, stroke_linecap="round", stroke_linejoin="round"))
        else:
            s.add(circle(112, 46, 11, fill="none", stroke="#FFFFFF", stroke_opacity=0.6, stroke_width=6))
        s.save("Ui/toggle_" + ("on" if on else "off"))

    for on in (True, False):
        s = Svg(96, 96, "Check box %s: rounded square, %s" % ("on" if on else "off", "accent with a white check" if on else "empty glass with a light edge"))
        s.add(rect(10, 14, 76, 76, 20, fill="#000000", fill_opacity=0.22))
        if on:
            s.add(rect(10, 10, 76, 76, 20, fill=s.lin(0, 10, 0, 86, [(0, "#6FF0DC"), (1, ACCENT_DEEP)])))
            s.add(rect(12, 12, 72, 72, 18, fill="none", stroke="#FFFFFF", stroke_opacity=0.45, stroke_width=2.5))
            d = "M28,50 L42,63 L69,34"
            s.add(path(d, fill="none", stroke="#0A5C54", stroke_opacity=0.35, stroke_width=11, stroke_linecap="round", stroke_linejoin="round", transform="translate(0 2.5)"))
            s.add(path(d, fill="none", stroke="#FFFFFF", stroke_width=11, stroke_linecap="round", stroke_linejoin="round"))
        else:
            s.add(rect(10, 10, 76, 76, 20, fill="#050920", fill_opacity=0.4))
            s.add(rect(12, 12, 72, 72, 18, fill="none", stroke="#FFFFFF", stroke_opacity=0.6, stroke_width=4))
        s.save("Ui/check_" + ("on" if on else "off"))

def small_bits():
    s = Svg(64, 64, "Count badge (white, tinted by code): a round badge for a number")
    for el in soft_shadow_circle(32, 35, 26, steps=3, grow=1.2, alpha=0.35):
        s.add(el)
    s.add(circle(32, 32, 27, fill="#A9B1C6"))
    s.add(circle(32, 30.5, 25.5, fill=s.lin(0, 5, 0, 56, W_FACE)))
    s.add(circle(32, 30.5, 23.5, fill="none", stroke="#FFFFFF", stroke_width=2))
    s.save("Ui/badge")

    s = Svg(48, 48, "Page indicator, other page: a faint dot")
    s.add(circle(24, 24, 11, fill="#FFFFFF", fill_opacity=0.28))
    s.save("Ui/page_dot")
    s = Svg(48, 48, "Page indicator, this page: an accent dot with a halo")
    s.add(circle(24, 24, 22, fill=s.rad(24, 24, 22, [(0, (ACCENT, 0.5)), (1, (ACCENT, 0))])))
    s.add(circle(24, 24, 13, fill=s.lin(0, 11, 0, 37, [(0, "#8FF5E4"), (1, ACCENT_DEEP)])))
    s.add(circle(20, 20, 4, fill="#FFFFFF", fill_opacity=0.6))
    s.save("Ui/page_dot_on")

    # booster overlays on the booster picture's face (circle at 64,60 r 54 of 128)
    s = Svg(128, 128, "Booster active overlay: dark disc over the booster picture (face and lip); filled radially by the turns left")
    s.add(circle(64, 62.5, 56.5, fill="#050920", fill_opacity=0.62))
    s.save("Hud/booster_overlay")
    s = Svg(128, 128, "Booster none or locked overlay: slate disc with a white lock over the booster face")
    s.add(circle(64, 62.5, 56.5, fill="#2A3360", fill_opacity=0.85))
    s.add(circle(64, 62.5, 54.5, fill="none", stroke="#FFFFFF", stroke_opacity=0.25, stroke_width=3))
    s.add(path("M52,60 V52 A12,12 0 0 1 76,52 V60", fill="none", stroke="#FFFFFF", stroke_width=7.5))
    s.add(rect(44, 58, 40, 30, 8, fill="#FFFFFF"))
    s.add(circle(64, 71, 4.5, fill="#2A3360"))
    s.add(rect(62, 72, 4, 8, 1.5, fill="#2A3360"))
    s.save("Hud/booster_locked")

if __name__ == "__main__":
    banner(); button_round(); button_pill(); button_square(); button_close(); panels(); ribbon(); bars(); toggles(); small_bits()
