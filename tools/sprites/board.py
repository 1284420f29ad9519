"""Writes the sprites of Board/: the thirteen pieces of the board frame (fill, four edges, four outer and four inner corners)."""
import math, os, sys; sys.dont_write_bytecode = True; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *
from palette import *

# Every piece: 150 x 150, the cell is the middle 100 x 100 (25..125), drawn at 1.5x the cell side,
# centred on the cell. The rim lies outside the cell.
C0, C1, B, RIN, FIL = 25, 125, 14, 12, 10
BLEED = 0.5

def rim_lin(s, x1, y1, x2, y2):
    return s.lin(x1, y1, x2, y2, RIM)

def centre():
    s = Svg(150, 150, "Board fill: the tray under one cell with the socket of its tile; order 0 in the Background layer")
    s.add(rect(C0 - BLEED, C0 - BLEED, 100 + 2 * BLEED, 100 + 2 * BLEED, fill=TRAY))
    s.add(rect(C0 + 5, C0 + 5, 90, 90, 18, fill=SOCKET))
    s.add(rect(C0 + 5, C0 + 5 + 1.5, 90, 90 - 1.5, 18, fill=TRAY, fill_opacity=0.0))
    s.add(path("M%s,%s H%s" % (C0 + 23, C0 + 95.6, C0 + 77), stroke="#FFFFFF", stroke_opacity=0.05, stroke_width=1.2))
    s.save("Board/center")

# Edge strips, described for the top edge and turned for the others.
def edge(name, side):
    s = Svg(150, 150, "Board edge (%s): the rim along the %s side of a cell whose neighbour there is missing; order 1" % (name, side))
    if side == "top":
        s.add(rect(C0 - BLEED, C0 - B, 100 + 2 * BLEED, B + BLEED, fill=rim_lin(s, 0, C0, 0, C0 - B)))
    elif side == "bottom":
        s.add(rect(C0 - BLEED, C1 - BLEED, 100 + 2 * BLEED, B + BLEED, fill=rim_lin(s, 0, C1, 0, C1 + B)))
    elif side == "left":
        s.add(rect(C0 - B, C0 - BLEED, B + BLEED, 100 + 2 * BLEED, fill=rim_lin(s, C0, 0, C0 - B, 0)))
    else:
        s.add(rect(C1 - BLEED, C0 - BLEED, B + BLEED, 100 + 2 * BLEED, fill=rim_lin(s, C1, 0, C1 + B, 0)))
    s.save("Board/" + name)

def outer_corner(name, sx, sy, about):
    """sx, sy: -1 for left/top, +1 for right/bottom. The corner point of the cell is (px, py)."""
    s = Svg(150, 150, "Board outer corner (%s): rounds the rim and the tray at the %s corner of a cell; order 2" % (name, about))
    px = C0 if sx < 0 else C1
    py = C0 if sy < 0 else C1
    # quarter disc of the rim outside the cell, round about the corner point
    a = (px + sx * B, py)
    b = (px, py + sy * B)
    sweep = 1 if sx * sy > 0 else 0
    sweep = 0 if (sx < 0 and sy < 0) or (sx > 0 and sy > 0) else 1
    s.add(path("M%s,%s L%s,%s A%s,%s 0 0 %d %s,%s Z" % (f(px), f(py), f(a[0]), f(a[1]), f(B), f(B), 1 - sweep if False else sweep_for(a, b, px, py), f(b[0]), f(b[1])),
               fill=s.rad(px, py, B, RIM)))
    # fillet inside the cell that rounds the tray's corner
    cx, cy = px - sx * RIN, py - sy * RIN   # centre of the rounding
    p1 = (px - sx * RIN, py)
    p2 = (px, py - sy * RIN)
    s.add(path("M%s,%s L%s,%s A%s,%s 0 0 %d %s,%s Z" % (f(px + sx * BLEED), f(py + sy * BLEED), f(p1[0]), f(p1[1]), f(RIN), f(RIN),
                                                      sweep_for(p1, p2, cx, cy), f(p2[0]), f(p2[1])), fill=RIM_INNER))
    s.save("Board/" + name)

def sweep_for(a, b, cx, cy):
    """Sweep flag of the short arc from a to b about the centre (cx, cy), in SVG's y-down frame."""
    a1 = math.atan2(a[1] - cy, a[0] - cx)
    a2 = math.atan2(b[1] - cy, b[0] - cx)
    d = (a2 - a1 + math.pi) % (2 * math.pi) - math.pi
    return 1 if d > 0 else 0

def inner_corner(name, sx, sy, about):
    """The gap lies diagonally from the cell at (sx, sy); P is the cell corner that touches it."""
    s = Svg(150, 150, "Board inner corner (%s): joins the rims at the %s of a gap next to this cell; order 2" % (name, about))
    px = C1 if sx > 0 else C0
    py = C1 if sy > 0 else C0
    qx, qy = px + sx * B, py + sy * B          # far corner of the rims' junction square
    # mitred junction: the half next to the horizontal rim shades along y, the other along x
    # Each half reaches 0.6 over the cell border to cover the strips' bleed there,
    # where the other strip's shading would otherwise show as a hairline. The
    # halves also run on over the fillet's span: the strips' bright edge lines
    # stop where the rounding takes them over.
    e, g = 0.6, 0.3
    noline = [(o, c) for o, c in RIM if o < 0.87] + [(1, RIM_OUTER)]
    s.add(poly([(px, py - sy * e), (qx + sx * FIL, py - sy * e), (qx + sx * FIL, qy), (qx, qy), (px, py)],
               fill=s.lin(0, py, 0, qy, noline)))
    s.add(poly([(px - sx * e, py), (px, py), (qx, qy), (qx, qy + sy * FIL), (px - sx * e, qy + sy * FIL)],
               fill=s.lin(px, 0, qx, 0, noline)))
    # concave fillet that rounds the gap's corner
    cx, cy = qx + sx * FIL, qy + sy * FIL
    a = (qx + sx * FIL, qy)
    b = (qx, qy + sy * FIL)
    s.add(path("M%s,%s L%s,%s A%s,%s 0 0 %d %s,%s Z" % (f(qx - sx * 0.3), f(qy - sy * 0.3), f(a[0]), f(a[1] - sy * 0.3), f(FIL), f(FIL),
                                                      sweep_for(a, b, cx, cy), f(b[0] - sx * 0.3), f(b[1])), fill=RIM_OUTER))
    # the bright edge line follows the rounding
    lw = B * 0.1
    rr = FIL + lw / 2
    a2 = (cx, cy - sy * rr)
    b2 = (cx - sx * rr, cy)
    s.add(path("M%s,%s A%s,%s 0 0 %d %s,%s" % (f(a2[0]), f(a2[1]), f(rr), f(rr), sweep_for(a2, b2, cx, cy), f(b2[0]), f(b2[1])),
               fill="none", stroke=RIM_LINE, stroke_width=lw + 0.1))
    s.save("Board/" + name)

def main():
    centre()
    edge("top", "top"); edge("bottom", "bottom"); edge("left", "left"); edge("right", "right")
    outer_corner("top_left", -1, -1, "top-left")
    outer_corner("top_right", 1, -1, "top-right")
    outer_corner("bottom_left", -1, 1, "bottom-left")
    outer_corner("bottom_right", 1, 1, "bottom-right")
    inner_corner("top_left_in", 1, 1, "top-left corner")
    inner_corner("top_right_in", -1, 1, "top-right corner")
    inner_corner("bottom_left_in", 1, -1, "bottom-left corner")
    inner_corner("bottom_right_in", -1, -1, "bottom-right corner")

if __name__ == "__main__":
    main()
