"""Mock-up screens made of the sprites, to judge them in the company they keep
on screen: the level, main menu, level map, win window, settings, achievements
and a close-up of the level's bars and boosters. The layouts are rough guesses
at the real scenes, not their exact layout.

Run: python3 tools/sprites/preview.py OUT_DIR [RENDER_SVG]
(RENDER_SVG defaults to build-art/render_svg, built from tools/render_svg.cpp)."""
import os, random, subprocess, sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
S = os.path.dirname(HERE) + "/"

class L:
    def __init__(self, w, h, bg="101830"):
        self.lines = ["canvas %d %d %s" % (w, h, bg)]
    def sprite(self, p, x, y, w, h, **o):
        self.lines.append("sprite %s%s.svg %g %g %g %g %s" % (S, p, x, y, w, h, " ".join("%s=%s" % kv for kv in o.items())))
    def nine(self, p, x, y, w, h, inset, corner, **o):
        self.lines.append("nine %s%s.svg %g %g %g %g %g %d %s" % (S, p, x, y, w, h, inset, corner, " ".join("%s=%s" % kv for kv in o.items())))
    def text(self, x, y, size, col, align, t, bold=True):
        self.lines.append("text %d %d %d %s %s %s%s" % (x, y, size, col, align, "b " if bold else "", t))
    def save(self, name):
        path = os.path.join(OUT_DIR, name + ".txt")
        open(path, "w").write("\n".join(self.lines) + "\n")
        subprocess.run([TOOL, "compose", path, os.path.join(OUT_DIR, name + ".png")], check=True)

def board(l, x0, y0, cell, rows, n=3, seed=2, glow=None, hint=()):
    R, C = len(rows), max(len(r) for r in rows)
    val = lambda c, r: 0 if c < 0 or r < 0 or c >= C or r >= R or c >= len(rows[r]) else (1 if rows[r][c] == "1" else -1 if rows[r][c] == "-" else 0)
    inside = lambda c, r: 0 <= c < C and 0 <= r < R
    filled = lambda c, r: val(c, r) > 0
    empty = lambda c, r: inside(c, r) and val(c, r) == 0
    absent = lambda c, r: val(c, r) == 0
    pieces = []
    for j in range(C):
        for i in range(R):
            def add(nm, o): pieces.append((o, len(pieces), nm, j, i))
            def ins(*cs): return all(inside(cs[k], cs[k + 1]) for k in range(0, len(cs), 2))
            if ins(j+1,i,j,i+1,j+1,i+1) and filled(j+1,i) and filled(j,i+1) and empty(j+1,i+1): add("top_left_in", 2)
            if ins(j+1,i,j,i-1,j+1,i-1) and filled(j+1,i) and filled(j,i-1) and empty(j+1,i-1): add("bottom_left_in", 2)
            if ins(j-1,i,j,i+1,j-1,i+1) and filled(j-1,i) and filled(j,i+1) and empty(j-1,i+1): add("top_right_in", 2)
            if ins(j-1,i,j,i-1,j-1,i-1) and filled(j-1,i) and filled(j,i-1) and empty(j-1,i-1): add("bottom_right_in", 2)
            if val(j, i) == 0: continue
            add("center", 0)
            if absent(j-1,i): add("left", 1)
            if absent(j+1,i): add("right", 1)
            if absent(j,i-1): add("top", 1)
            if absent(j,i+1): add("bottom", 1)
            if absent(j-1,i) and absent(j,i-1) and absent(j-1,i-1): add("top_left", 2)
            if absent(j-1,i) and absent(j,i+1) and absent(j-1,i+1): add("bottom_left", 2)
            if absent(j+1,i) and absent(j,i-1) and absent(j+1,i-1): add("top_right", 2)
            if absent(j+1,i) and absent(j,i+1) and absent(j+1,i+1): add("bottom_right", 2)
    pieces.sort()
    P = cell * 1.5
    for o, _, nm, j, i in pieces:
        cx, cy = x0 + cell * (j + 0.5), y0 + cell * (i + 0.5)
        l.sprite("Board/" + nm, round(cx - P / 2), round(cy - P / 2), round(P), round(P))
    rnd = random.Random(seed)
    p = 0.70 / n
    k = 0
    for j in range(C):
        for i in range(R):
            if not filled(j, i): continue
            cx, cy = x0 + cell * (j + 0.5), y0 + cell * (i + 0.5)
            if glow == (j, i) or (j, i) in hint:
                g = cell * 1.3
                l.sprite("Tile/tile_glow" if glow == (j, i) else "Tile/tile_hint", round(cx - g / 2), round(cy - g / 2), round(g), round(g))
            k += 1
            if (j, i) == (1, 1):
                l.sprite("Tile/tile_joker", round(cx - cell / 2), round(cy - cell / 2), cell, cell); continue
            if (j, i) == (C - 2, R - 2):
                l.sprite("Tile/tile_bomb", round(cx - cell / 2), round(cy - cell / 2), cell, cell); continue
            l.sprite("Tile/tile_dots%d" % n, round(cx - cell / 2), round(cy - cell / 2), cell, cell)
            cp = round(cell * p * 0.8)
            for q in range(n * n):
                if rnd.random() < 0.4: continue
                ox = (-0.35 + p * (q % n + 0.5)) * cell
                oy = (-0.38 + p * (q // n + 0.5)) * cell
                l.sprite("Tile/chip", round(cx + ox - cp / 2), round(cy + oy - cp / 2), cp, cp)


def screen_level():
    l = L(540, 960)
    l.sprite("Background/background", 0, 0, 540, 960)
    # top HUD
    l.sprite("Ui/button_round", 20, 26, 76, 81, tint="6C7FD8")
    l.sprite("Icon/pause", 38, 38, 40, 40)
    l.sprite("Hud/score_label", 140, 28, 260, 91)
    l.text(270, 38, 18, "B8C3E8", "c", "SCORE", False)
    l.text(270, 60, 34, "FFFFFF", "c", "1 250")
    l.nine("Hud/plate", 418, 28, 104, 91, 0.34375, 28)
    l.sprite("Item/turns", 436, 34, 44, 44)
    l.text(470, 76, 30, "FFFFFF", "c", "12")
    # score bar with star marks
    bx, by, bw, bh = 40, 132, 460, 55
    l.sprite("Hud/score_bar_frame", bx, by, bw, bh)
    l.sprite("Hud/score_bar_fill", bx, by, bw, bh, tint="FFC83D", fill=0.46)
    for k, t in enumerate((0.33, 0.62, 0.9)):
        cx = bx + bw * t
        l.sprite("Hud/star_mark", cx - 26, by + bh / 2 - 26, 52, 52)
        if k == 0:
            l.sprite("Effect/star_glow", cx - 50, by + bh / 2 - 50, 100, 100, alpha=0.6)
            l.sprite("Item/star_full", cx - 24, by + bh / 2 - 26, 48, 48)
    # multiplier
    mx, my, mw, mh = 120, 202, 330, 40
    l.sprite("Hud/bonus_bar_frame", mx, my, mw, mh)
    l.sprite("Hud/bonus_bar_fill", mx, my, mw, mh, tint="39E0C8", fill=0.72)
    l.sprite("Ui/badge", 66, 192, 60, 60, tint="39E0C8")
    l.text(96, 208, 22, "0B3A36", "c", "x2.5")
    # board 6 x 7
    cell = 74
    bx0 = (540 - 6 * cell) // 2
    board(l, bx0, 286, cell, ["111111", "111111", "110011", "111111", "111111", "011110"], n=4, glow=(3, 0), hint=((0, 2), (4, 4)))
    # boosters
    for k, (name, x) in enumerate((("booster_freeze", 150), ("booster_x2", 290))):
        l.sprite("Item/" + name, x, 826, 100, 100)
        if k == 1:
            l.sprite("Hud/booster_overlay", x, 826, 100, 100, fill=0.66)
        l.sprite("Ui/badge", x + 66, 820, 40, 40, tint="EF5A45")
        l.text(x + 86, 827, 20, "FFFFFF", "c", "3")
    l.save("level")


def screen_menu():
    # Main menu
    l = L(540, 960)
    l.sprite("Background/background", 0, 0, 540, 960)
    l.nine("Hud/plate", 330, 24, 190, 70, 0.34375, 24)
    l.sprite("Item/ruby", 338, 30, 58, 58)
    l.text(460, 40, 30, "FFFFFF", "c", "250")
    l.sprite("Menu/logo", 70, 120, 400, 312)
    l.text(270, 430, 44, "FFFFFF", "c", "Pair Hunt")
    l.sprite("Ui/button_pill", 120, 540, 300, 106, tint="39E0C8")
    l.text(270, 562, 34, "0B3A36", "c", "PLAY")
    for k, (ic, tint) in enumerate((("settings", "6C7FD8"), ("achievements", "FFC83D"), ("shop", "EF5A45"), ("rules", "6C7FD8"))):
        x = 66 + k * 112
        l.sprite("Ui/button_round", x, 700, 88, 94, tint=tint)
        l.sprite("Icon/" + ic, x + 20, 712, 48, 48)
    l.sprite("Ui/badge", 66 + 112 + 62, 694, 34, 34, tint="EF5A45")
    l.text(66 + 112 + 79, 699, 18, "FFFFFF", "c", "2")
    l.sprite("Menu/gift_closed", 400, 830, 110, 110)
    l.save("menu")

    # Level map
    l = L(540, 960)
    l.sprite("Background/background", 0, 0, 540, 960)
    l.sprite("Ui/button_round", 20, 24, 76, 81, tint="6C7FD8")
    l.sprite("Icon/back", 38, 36, 40, 40)
    l.nine("Hud/plate", 330, 24, 190, 70, 0.34375, 24)
    l.sprite("Item/ruby", 338, 30, 58, 58)
    l.text(460, 40, 30, "FFFFFF", "c", "250")
    l.sprite("Ui/ribbon", 95, 120, 350, 120, tint="6C7FD8")
    l.text(270, 148, 32, "FFFFFF", "c", "Levels")
    for k in range(9):
        col, row = k % 3, k // 3
        x, y = 90 + col * 128, 290 + row * 150
        name = "level_node" if k < 4 else "level_node_current" if k == 4 else "level_node_locked"
        l.sprite("Menu/" + name, x, y, 104, 110)
        if k <= 4:
            l.text(x + 52, y + 18, 40, "262D4D", "c", str(k + 1))
            st = [3, 2, 3, 1, 0][k]
            for j in range(3):
                l.sprite("Item/star_small" if j < st else "Item/star_small_empty", x + 18 + j * 24, y + 66, 24, 24)
    l.sprite("Ui/button_round", 12, 480, 60, 64, tint="FFFFFF", alpha=0.9)
    l.sprite("Icon/arrow_left", 24, 488, 36, 36, tint="262D4D")
    l.sprite("Ui/button_round", 468, 480, 60, 64)
    l.sprite("Icon/arrow_right", 480, 488, 36, 36, tint="262D4D")
    for k in range(3):
        l.sprite("Ui/page_dot_on" if k == 0 else "Ui/page_dot", 222 + k * 36, 760, 28, 28)
    l.text(270, 830, 24, "B8C3E8", "c", "Total score: 12 400", False)
    l.save("map")

    # Win window over the level
    l = L(540, 960)
    l.sprite("Background/background", 0, 0, 540, 960)
    board(l, 48, 286, 74, ["111111", "111111", "111111", "111111", "111111"], n=3)
    l.sprite("Background/backdrop", 0, 0, 540, 960, tint="050920", alpha=0.6)
    l.nine("Ui/panel", 50, 230, 440, 480, 0.3333, 56, tint="F4F1EA")
    l.sprite("Ui/ribbon", 80, 190, 380, 130, tint="39E0C8")
    l.text(270, 220, 32, "0B3A36", "c", "Level 12")
    l.sprite("Effect/light_rays", 170, 290, 200, 200, tint="FFE594", alpha=0.9)
    l.sprite("Item/star_full", 120, 340, 96, 96)
    l.sprite("Item/star_full", 214, 310, 112, 112)
    l.sprite("Item/star_empty", 324, 340, 96, 96)
    l.nine("Ui/panel_inset", 110, 460, 320, 90, 0.3333, 30, tint="FFFFFF")
    l.text(270, 468, 20, "6A6F86", "c", "SCORE", False)
    l.text(270, 494, 40, "262D4D", "c", "3 480")
    l.sprite("Menu/new_record", 370, 430, 100, 100)
    l.sprite("Ui/button_round", 96, 590, 92, 98, tint="6C7FD8")
    l.sprite("Icon/home", 118, 602, 48, 48)
    l.sprite("Ui/button_round", 224, 590, 92, 98, tint="FFC83D")
    l.sprite("Icon/replay", 246, 602, 48, 48)
    l.sprite("Ui/button_round", 352, 590, 92, 98, tint="39E0C8")
    l.sprite("Icon/next", 374, 602, 48, 48)
    l.save("win")

    # Settings
    l = L(540, 960)
    l.sprite("Background/background", 0, 0, 540, 960)
    l.sprite("Ui/ribbon", 95, 80, 350, 120, tint="6C7FD8")
    l.text(270, 108, 32, "FFFFFF", "c", "Settings")
    l.nine("Ui/panel", 40, 220, 460, 560, 0.3333, 56, tint="2E3B70")
    for k, (ic, val, on) in enumerate((("music", 0.35, True), ("sound", 0.0, False))):
        y = 270 + k * 130
        l.sprite("Icon/" + ic + ("" if on else "_off"), 70, y, 56, 56)
        l.sprite("Ui/slider_track", 140, y + 10, 240, 24)
        l.sprite("Ui/slider_fill", 140, y + 10, 240, 24, tint="39E0C8", fill=max(val, 0.001))
        l.sprite("Ui/slider_handle", 140 + 240 * val - 8 + (8 if val == 0 else 0) - 16, y + 2, 40, 40)
        l.sprite("Ui/toggle_" + ("on" if on else "off"), 400, y + 4, 80, 48)
    l.sprite("Icon/language", 70, 540, 56, 56)
    l.sprite("Ui/check_on", 150, 540, 56, 56)
    l.text(220, 552, 28, "FFFFFF", "l", "English", False)
    l.sprite("Ui/check_off", 340, 540, 56, 56)
    l.text(410, 552, 28, "FFFFFF", "l", "Русский", False)
    l.sprite("Ui/button_pill", 150, 650, 240, 85, tint="39E0C8")
    l.sprite("Icon/back", 250, 662, 40, 40, tint="0B3A36")
    l.sprite("Ui/button_close", 460, 200, 64, 68)
    l.save("settings")

    # Achievements screen
    l = L(540, 960)
    l.sprite("Background/background", 0, 0, 540, 960)
    l.sprite("Ui/ribbon", 95, 40, 350, 120, tint="FFC83D")
    l.text(270, 68, 32, "5A3A06", "c", "Achievements  7/30")
    for k in range(4):
        y = 190 + k * 170
        l.nine("Ui/panel", 24, y, 492, 156, 0.3333, 40, tint="F4F1EA")
        l.sprite("Menu/achievement_frame", 40, y + 14, 124, 124)
        l.sprite("Item/star_full" if k != 2 else "Item/timer", 62, y + 36, 80, 80, alpha=1 if k else 0.5)
        l.text(180, y + 20, 24, "262D4D", "l", "Astrologer  2/5")
        l.text(180, y + 52, 18, "6A6F86", "l", "Collect 30 stars", False)
        if k == 3:
            l.sprite("Menu/achievement_done", 400, y + 30, 96, 96)
            continue
        l.sprite("Ui/slider_track", 180, y + 86, 200, 22)
        l.sprite("Ui/slider_fill", 180, y + 86, 200, 22, tint="FFC83D", fill=0.6)
        l.text(280, y + 112, 16, "6A6F86", "c", "18/30", False)
        l.sprite("Ui/button_square", 400, y + 30, 96, 102, tint="39E0C8" if k < 2 else "AEB6CC")
        l.sprite("Item/ruby", 424, y + 40, 48, 48)
        l.text(448, y + 88, 20, "0B3A36", "c", "+25")
    l.save("ach")


def screen_hud():
    l = L(900, 420)
    l.sprite("Background/background", 0, 0, 900, 1600)
    mx, my, mw, mh = 150, 30, 700, 84
    l.sprite("Hud/bonus_bar_frame", mx, my, mw, mh)
    l.sprite("Hud/bonus_bar_fill", mx, my, mw, mh, tint="39E0C8", fill=0.8)
    l.sprite("Hud/bonus_bar_zone", mx, my, mw, mh)
    l.sprite("Hud/bonus_bar_frost", mx, my, mw, mh)
    l.sprite("Ui/badge", 40, 20, 104, 104, tint="39E0C8")
    l.text(92, 50, 34, "0B3A36", "c", "x3.0")
    bx, by, bw, bh = 40, 150, 820, 98
    l.sprite("Hud/score_bar_frame", bx, by, bw, bh)
    l.sprite("Hud/score_bar_fill", bx, by, bw, bh, tint="FFC83D", fill=0.7)
    for k, t in enumerate((0.3, 0.6, 0.9)):
        cx = bx + bw * t
        l.sprite("Hud/star_mark", cx - 45, by + bh / 2 - 45, 90, 90)
        if k < 2:
            l.sprite("Item/star_full", cx - 42, by + bh / 2 - 46, 84, 84)
    for k, nm in enumerate(("booster_freeze", "booster_help", "booster_x2")):
        x = 60 + k * 170
        l.sprite("Item/" + nm, x, 280, 128, 128)
        if k == 1: l.sprite("Hud/booster_overlay", x, 280, 128, 128)
        if k == 2: l.sprite("Hud/booster_locked", x, 280, 128, 128)
        l.sprite("Ui/badge", x + 88, 272, 48, 48, tint="EF5A45")
        l.text(x + 112, 280, 24, "FFFFFF", "c", "5")
    # small sizes
    for k, nm in enumerate(("Item/star_small", "Item/star_small_empty", "Icon/pause", "Icon/settings", "Item/ruby", "Item/timer", "Item/turns", "Tile/chip")):
        l.sprite(nm, 600 + (k % 4) * 70, 290 + (k // 4) * 60, 28, 28)
        l.sprite(nm, 632 + (k % 4) * 70, 290 + (k // 4) * 60, 20, 20)
    l.save("hud")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    OUT_DIR = sys.argv[1]
    TOOL = sys.argv[2] if len(sys.argv) > 2 else "build-art/render_svg"
    os.makedirs(OUT_DIR, exist_ok=True)
    screen_level(); screen_menu(); screen_hud()
