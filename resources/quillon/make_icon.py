"""Draws Quillon's program icon (resource 128): a low-pass response on a chart.

Run from this folder: python3 make_icon.py  (writes icon128.png)
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tools"))
from png import write_png  # noqa: E402

SIZE = 32


def curve_y(x):
    # A low-pass magnitude: flat, then rolling off past the middle.
    f = x / (SIZE - 1)
    db = 0.0 if f < 0.5 else -60.0 * (f - 0.5) * 2
    return 8 + (-db) * (SIZE - 12) / 60.0


def colour_at(x, y, edge=1.0):
    """The icon's colour at a point of the 32 x 32 grid. The curve's edge fades over
    `edge` grid units: one pixel of the 32-pixel icon, less for the larger desktop icons."""
    if x < 1 or x >= SIZE - 1 or y < 1 or y >= SIZE - 1:
        return (0, 180, 0, 255)
    on_grid = int(x) % 8 == 0 or int(y) % 8 == 0
    # Anti-aliased 2-unit green curve.
    d = abs(y - curve_y(x))
    if d < 1 + edge / 2:
        a = max(0.0, min(1.0, (1 + edge / 2 - d) / edge))
        return (int(21 * (1 - a)), int(100 * (1 - a) + 255 * a) if on_grid else int(255 * a), 0, 255)
    if on_grid:
        return (21, 100, 21, 255)
    return (0, 0, 0, 255)


def pixel(x, y):
    return colour_at(x + 0.5, y + 0.5)


if __name__ == "__main__":
    write_png(os.path.join(os.path.dirname(__file__), "icon128.png"), SIZE, SIZE, pixel)
