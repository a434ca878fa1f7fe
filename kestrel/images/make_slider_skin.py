"""Draws the channel window's slider skin as PNG files next to this script.

Run from anywhere: python3 make_slider_skin.py

A fader groove on the window's face colour (240, 240, 240): dark like the graphs, lit
left of the knob in the editor's selection blue (0, 120, 215). The knob is a fader
cap: a light grey block with a dark centre line, lit with a blue line while dragged or
focused. Opaque images; paired images share their outlines.

Layout that tests rely on:
  7501 slider_track_wide   120 x 18  groove rows 7..10 dark (30, 34, 40) from x 3 to 116
  7502 slider_lit_wide     120 x 18  the same groove lit blue (0, 120, 215)
  7503 slider_track_narrow  80 x 18  as wide, groove from x 3 to 76
  7504 slider_lit_narrow    80 x 18  lit
  7505 slider_knob          10 x 18  cap (200, 204, 210) with a dark line at x 4..5
  7506 slider_knob_lit      10 x 18  the cap with the line blue
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "resources", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "resources", "vantor"))
from make_images import FACE, rect, render, rounded_rect  # noqa: E402
from png import write_png  # noqa: E402

GROOVE = (30, 34, 40)
GROOVE_EDGE = (120, 126, 134)
LIT = (0, 120, 215)
CAP = (200, 204, 210)
CAP_EDGE = (96, 100, 108)
LINE = (40, 44, 50)
HEIGHT = 18


def save(name, width, height, layers):
    write_png(os.path.join(HERE, name + ".png"), width, height, render(width, height, layers, FACE))


def groove(width, fill):
    return [(rounded_rect(2, 6, width - 2, 12, 2), GROOVE_EDGE), (rounded_rect(3, 7, width - 3, 11, 1.5), fill)]


def knob(line):
    return [(rounded_rect(0, 0, 10, HEIGHT, 2), CAP_EDGE), (rounded_rect(1, 1, 9, HEIGHT - 1, 1.5), CAP),
            (rect(4, 2, 6, HEIGHT - 2), line)]


def main():
    for name, width in (("wide", 120), ("narrow", 80)):
        save("slider_track_" + name, width, HEIGHT, groove(width, GROOVE))
        save("slider_lit_" + name, width, HEIGHT, groove(width, LIT))
    save("slider_knob", 10, HEIGHT, knob(LINE))
    save("slider_knob_lit", 10, HEIGHT, knob(LIT))


if __name__ == "__main__":
    main()
