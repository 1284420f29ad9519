"""Writes the sprites of Background/: the full-screen background and the plain white backdrop square."""
import math, os, random, sys; sys.dont_write_bytecode = True; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *
from palette import *

def background():
    W, H = 1080, 1920
    s = Svg(W, H, "Full-screen background: a deep, soft vertical gradient with a faint light pool at the top and a scatter of faint dots")
    s.add(rect(0, 0, W, H, fill=s.lin(0, 0, 0, H, [(0, BG_TOP), (0.55, BG_MID), (1, BG_BOTTOM)])))
    s.add(circle(180, 260, 720, fill=s.rad(180, 260, 720, [(0, ("#4A66B8", 0.22)), (0.6, ("#4A66B8", 0.06)), (1, ("#4A66B8", 0))])))
    rnd = random.Random(7)
    # the game's own motif: a loose grid of dots, fading out towards the middle
    step = 90
    for j in range(H // step + 1):
        for i in range(W // step + 1):
            x = i * step + (step / 2 if j % 2 else 0) + rnd.uniform(-6, 6)
            y = j * step + rnd.uniform(-6, 6)
            fade = abs(y - H * 0.5) / (H * 0.5)
            if fade < 0.35 or rnd.random() < 0.35:
                continue
            r = 5 if rnd.random() < 0.7 else 9
            s.add(circle(x, y, r, fill="#FFFFFF", fill_opacity=round(0.05 * fade, 3)))
    s.save("Background/background")

    s = Svg(16, 16, "Plain white square: the pop-up backdrop, the scene curtain and any flat fill; tinted and faded by code")
    s.add(rect(0, 0, 16, 16, fill="#FFFFFF"))
    s.save("Background/backdrop")

if __name__ == "__main__":
    background()
