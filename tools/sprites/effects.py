"""Writes the sprites of Effect/: flash, sparkle, light rays, star glow, bomb blast and ring."""
import math, os, sys; sys.dont_write_bytecode = True; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *
from palette import *

def rays(s, cx, cy, n, r0, r1, width_deg, color, op, rot=0):
    for k in range(n):
        a = math.radians(rot + k * 360 / n)
        w = math.radians(width_deg / 2)
        pts = [(cx + r0 * math.cos(a - w * 0.3), cy + r0 * math.sin(a - w * 0.3)),
               (cx + r1 * math.cos(a - w), cy + r1 * math.sin(a - w)),
               (cx + r1 * math.cos(a + w), cy + r1 * math.sin(a + w)),
               (cx + r0 * math.cos(a + w * 0.3), cy + r0 * math.sin(a + w * 0.3))]
        s.add(poly(pts, fill=color, fill_opacity=op))

def fx():
    s = Svg(128, 128, "Flash: a soft white glow, opaque in the middle and fading out; tinted and faded by code")
    s.add(circle(64, 64, 64, fill=s.rad(64, 64, 64, [(0, ("#FFFFFF", 1)), (0.25, ("#FFFFFF", 0.75)), (0.6, ("#FFFFFF", 0.2)), (1, ("#FFFFFF", 0))])))
    s.save("Effect/flash")

    s = Svg(64, 64, "Sparkle: a white four-point twinkle with a small glow")
    s.add(circle(32, 32, 20, fill=s.rad(32, 32, 20, [(0, ("#FFFFFF", 0.7)), (1, ("#FFFFFF", 0))])))
    s.add(path(rounded_poly_path(star_pts(32, 32, 30, 6, n=4), 1.2), fill="#FFFFFF"))
    s.save("Effect/sparkle")

    s = Svg(256, 256, "Light rays: soft white rays around a centre, turned behind a picture; tinted by code")
    s.add(circle(128, 128, 128, fill=s.rad(128, 128, 128, [(0, ("#FFFFFF", 0.5)), (0.45, ("#FFFFFF", 0.1)), (1, ("#FFFFFF", 0))])))
    # the rays share one radial gradient, so each fades smoothly along its length
    fade = s.rad(128, 128, 126, [(0, ("#FFFFFF", 0.7)), (0.35, ("#FFFFFF", 0.35)), (1, ("#FFFFFF", 0))])
    rays(s, 128, 128, 12, 12, 126, 16, fade, 1)
    s.save("Effect/light_rays")

    s = Svg(160, 160, "Star glow: the gold burst that flashes behind a star mark when the star is earned")
    s.add(circle(80, 80, 80, fill=s.rad(80, 80, 80, [(0, ("#FFF6C8", 1)), (0.3, (GOLD, 0.7)), (0.7, (GOLD, 0.15)), (1, (GOLD, 0))])))
    rays(s, 80, 80, 8, 10, 78, 16, s.rad(80, 80, 78, [(0, ("#FFF1B0", 0.8)), (1, ("#FFF1B0", 0))]), 1, rot=22.5)
    rays(s, 80, 80, 8, 8, 64, 10, s.rad(80, 80, 64, [(0, ("#FFFFFF", 0.9)), (1, ("#FFFFFF", 0))]), 1)
    s.save("Effect/star_glow")

    s = Svg(256, 256, "Bomb blast: a warm burst of red, orange and gold with a white core, and flying sparks")
    cx = cy = 128
    s.add(circle(cx, cy, 126, fill=s.rad(cx, cy, 126, [(0, ("#FFD27A", 0.8)), (0.55, (RED, 0.35)), (1, (RED, 0))])))
    import random
    rnd = random.Random(11)
    outer = []
    for k in range(24):
        a = math.radians(k * 15 + rnd.uniform(-3, 3))
        r = (104 if k % 2 == 0 else 62) + rnd.uniform(-8, 8)
        outer.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    s.add(path(rounded_poly_path(outer, 5), fill=s.rad(cx, cy, 104, [(0, "#FFF4C0"), (0.35, GOLD), (0.7, "#FF8A3D"), (1, RED)])))
    mid = []
    for k in range(16):
        a = math.radians(k * 22.5 + 11 + rnd.uniform(-4, 4))
        r = (64 if k % 2 == 0 else 38) + rnd.uniform(-5, 5)
        mid.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    s.add(path(rounded_poly_path(mid, 4), fill="#FFE8A0"))
    s.add(circle(cx, cy, 30, fill=s.rad(cx, cy, 30, [(0, "#FFFFFF"), (0.7, ("#FFFFFF", 0.9)), (1, ("#FFFFFF", 0))])))
    for k in range(10):
        a = math.radians(k * 36 + 18 + rnd.uniform(-8, 8))
        r = 112 + rnd.uniform(-6, 6)
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        s.add(circle(x, y, rnd.uniform(3.5, 6), fill=GOLD if k % 2 else "#FFFFFF"))
    s.save("Effect/bomb_blast")

    s = Svg(128, 128, "Ring: a thin white ring for a pulse or shock wave that grows and fades; tinted by code")
    s.add(circle(64, 64, 56, fill=s.rad(64, 64, 56, [(0, ("#FFFFFF", 0)), (0.7, ("#FFFFFF", 0)), (1, ("#FFFFFF", 0.4))])))
    s.add(circle(64, 64, 58.5, fill="none", stroke="#FFFFFF", stroke_width=7))
    s.save("Effect/ring")

if __name__ == "__main__":
    fx()
