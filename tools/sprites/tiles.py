"""Writes the sprites of Tile/: the tile faces, the chip and empty dot, the joker and bomb tiles, the selection glow and the pair hint."""
import math, os, sys; sys.dont_write_bytecode = True; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *
from palette import *

# Tile body geometry in the 100 x 100 cell: body x 5..95, face y 4..90, lip to 95.
BX, BW, FY, FH, LIPY, LIPH, TR = 5, 90, 4, 86, 8, 87, 18
GRID_X, GRID_Y, GRID = 15, 12, 70   # chip grid square on the face

def tile_body(s, face=(FACE_TOP, FACE_BOTTOM), lip=(LIP_TOP, LIP_BOTTOM), rim="#FFFFFF", dx=0, dy=0):
    for el in soft_shadow_rrect(BX + 2 + dx, LIPY + 3 + dy, BW - 4, LIPH - 2, TR, steps=4, grow=1.2, alpha=0.34):
        s.add(el)
    s.add(rect(BX + dx, LIPY + dy, BW, LIPH, TR, fill=s.lin(0, LIPY + dy, 0, LIPY + LIPH + dy, [(0, lip[0]), (1, lip[1])])))
    s.add(rect(BX + dx, FY + dy, BW, FH, TR, fill=s.lin(0, FY + dy, 0, FY + FH + dy, [(0, face[0]), (1, face[1])])))
    s.add(rect(BX + 1 + dx, FY + 1 + dy, BW - 2, FH - 2, TR - 1, fill="none", stroke=rim, stroke_width=1.3, stroke_opacity=0.75))

def dot_centres(n):
    p = GRID / n
    return [(GRID_X + p * (k % n + 0.5), GRID_Y + p * (k // n + 0.5)) for k in range(n * n)], p

def tiles():
    s = Svg(100, 100, "Tile face: light rounded tile with its lip and soft shadow; drawn at the cell size")
    tile_body(s); s.save("Tile/tile")
    for n in (3, 4, 5):
        s = Svg(100, 100, "Tile face with the faint empty dots of a %dx%d pattern baked in; chips go on top" % (n, n))
        tile_body(s)
        cs, p = dot_centres(n)
        for (x, y) in cs:
            s.add(circle(x, y + 0.6, p * 0.15, fill="#FFFFFF", fill_opacity=0.9))
            s.add(circle(x, y, p * 0.15, fill=INK, fill_opacity=0.2))
        s.save("Tile/tile_dots%d" % n)

    # Chip: a dark glossy stone. 40 x 40, disc radius 17.
    s = Svg(40, 40, "Chip: the dark dot of a pattern; drawn at 0.8 of the chip grid pitch")
    s.add(circle(20, 21.6, 17.4, fill="#000000", fill_opacity=0.22))
    s.add(circle(20, 19.6, 17, fill=s.rad(15, 13, 24, [(0, INK_LIGHT), (0.55, INK), (1, INK_DEEP)])))
    s.add(ellipse(14.6, 12.6, 5.6, 3.6, fill="#FFFFFF", fill_opacity=0.28, transform="rotate(-30 14.6 12.6)"))
    s.save("Tile/chip")

    s = Svg(40, 40, "Empty dot: the faint mark where a pattern has no chip; same canvas as the chip")
    s.add(circle(20, 20.8, 6.5, fill="#FFFFFF", fill_opacity=0.9))
    s.add(circle(20, 20, 6.5, fill=INK, fill_opacity=0.2))
    s.save("Tile/chip_empty")

    # Joker: a gold tile with a white four-point sparkle.
    s = Svg(100, 100, "Joker tile: gold face with a white sparkle; matches any tile")
    tile_body(s, face=("#FFE7A0", "#FFC046"), lip=("#E29A2C", "#C0761C"), rim="#FFF6D6")
    cx, cy = 50, 47
    s.add(circle(cx, cy, 30, fill=s.rad(cx, cy, 30, [(0, ("#FFFFFF", 0.75)), (1, ("#FFFFFF", 0))])))
    def sparkle(x, y, R, r, rot=0):
        pts = []
        for k in range(8):
            a = math.radians(rot - 90 + k * 45)
            rr = R if k % 2 == 0 else r
            pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
        return pts
    s.add(poly([(px + 0.8, py + 1.6) for px, py in sparkle(cx, cy, 27, 7)], fill=GOLD_EDGE, fill_opacity=0.35))
    s.add(path(rounded_poly_path(sparkle(cx, cy, 27, 7), 2.2), fill="#FFFFFF"))
    s.add(path(rounded_poly_path(sparkle(cx, cy, 27, 7), 2.2), fill="none", stroke="#F7B33A", stroke_width=1.2, stroke_opacity=0.6))
    s.add(path(rounded_poly_path(sparkle(72, 24, 9, 2.6), 1), fill="#FFFFFF"))
    s.add(path(rounded_poly_path(sparkle(28, 72, 7, 2.1), 0.8), fill="#FFFFFF", fill_opacity=0.9))
    s.save("Tile/tile_joker")

    # Bomb: light face with a warm red bomb, dark cap, fuse and spark.
    s = Svg(100, 100, "Bomb tile: light face with a warm red bomb; clears its 3x3 neighbourhood")
    tile_body(s)
    bx, by, br = 45, 56, 23
    s.add(ellipse(bx + 2, by + br - 1, br * 0.8, 4, fill="#000000", fill_opacity=0.12))
    s.add(circle(bx, by, br, fill=s.rad(bx - 8, by - 9, 34, [(0, RED_LIGHT), (0.5, RED), (1, RED_DEEP)])))
    s.add(ellipse(bx - 9, by - 9, 7, 4.5, fill="#FFFFFF", fill_opacity=0.45, transform="rotate(-40 %s %s)" % (bx - 9, by - 9)))
    # cap on the upper right of the body
    s.add(rect(55, 27, 14, 12, 3, fill=s.lin(0, 27, 0, 39, [(0, INK_LIGHT), (1, INK_DEEP)]), transform="rotate(45 62 33)"))
    s.add(path("M64,30 C67,22 73,22 76,18", fill="none", stroke="#7A5A3A", stroke_width=3, stroke_linecap="round"))
    sx, sy = 77, 16
    s.add(circle(sx, sy, 9, fill=s.rad(sx, sy, 9, [(0, ("#FFF3B0", 1)), (0.5, (GOLD, 0.8)), (1, (GOLD, 0))])))
    s.add(path(rounded_poly_path(star_pts(sx, sy, 8, 3, n=4, rot=-90), 0.8), fill="#FFFFFF"))
    s.save("Tile/tile_bomb")

    # Selection glow and hint: 130 x 130, the tile's cell sits at 15..115; drawn only outside the body.
    s = Svg(130, 130, "Selection glow: accent ring and halo around a tile; drawn at 1.3x the tile size, centred on it")
    x, y, w, h = BX + 15, FY + 15, BW, LIPY + LIPH - FY
    for k, op in ((14, 0.05), (12, 0.08), (10, 0.11), (8, 0.15), (6, 0.2), (4.2, 0.26)):
        s.add(rect(x - k, y - k, w + 2 * k, h + 2 * k, TR + k, fill="none", stroke=ACCENT, stroke_width=2.6, stroke_opacity=op))
    s.add(rect(x - 2.4, y - 2.4, w + 4.8, h + 4.8, TR + 2.4, fill="none", stroke=ACCENT, stroke_width=4.2))
    s.add(rect(x - 2.4, y - 2.4, w + 4.8, h + 4.8, TR + 2.4, fill="none", stroke=ACCENT_LIGHT, stroke_width=1.4))
    s.save("Tile/tile_glow")

    s = Svg(130, 130, "Pair hint: soft light halo with two sparkles; drawn at 1.3x the tile size, centred on it")
    for k, op in ((14, 0.04), (12, 0.07), (10, 0.1), (8, 0.14), (6, 0.19), (4, 0.25), (2.2, 0.32)):
        s.add(rect(x - k, y - k, w + 2 * k, h + 2 * k, TR + k, fill="none", stroke=ACCENT_LIGHT, stroke_width=2.2, stroke_opacity=op))
    s.add(rect(x - 1.4, y - 1.4, w + 2.8, h + 2.8, TR + 1.4, fill="none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.8))
    for (px, py, R) in ((113, 17, 11), (18, 111, 8)):
        s.add(circle(px, py, R, fill=s.rad(px, py, R, [(0, ("#FFFFFF", 0.8)), (0.4, (ACCENT_LIGHT, 0.45)), (1, (ACCENT_LIGHT, 0))])))
        s.add(path(rounded_poly_path(star_pts(px, py, R, R * 0.26, n=4), 0.6), fill="#FFFFFF"))
    s.save("Tile/tile_hint")

if __name__ == "__main__":
    tiles()
