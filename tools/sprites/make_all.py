"""Writes every sprite of the game (all SVG files beside this folder, except
Achievement/, which is drawn separately). Run: python3 tools/sprites/make_all.py

The SVG files are the deliverable and may also be edited by hand; when a sprite
is changed here, run this again and look at the contact sheets (tools/render_svg)."""
import os, runpy, sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
for name in ("background", "board", "tiles", "icons", "items", "ui", "effects", "menu"):
    runpy.run_path(os.path.join(HERE, name + ".py"), run_name="__main__")
print("sprites written")
