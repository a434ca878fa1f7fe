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


def pixel(x, y):
    if x in (0, SIZE - 1) or y in (0, SIZE - 1):
        return (0, 180, 0, 255)
    # Anti-aliased 2-pixel green curve.
    d = abs(y + 0.5 - curve_y(x + 0.5))
    if d < 1.5:
        a = max(0.0, min(1.0, 1.5 - d))
        return (int(21 * (1 - a)), int(100 * (1 - a) + 255 * a) if (x % 8 == 0 or y % 8 == 0) else int(255 * a), 0, 255)
    if x % 8 == 0 or y % 8 == 0:
        return (21, 100, 21, 255)
    return (0, 0, 0, 255)


if __name__ == "__main__":
    write_png(os.path.join(os.path.dirname(__file__), "icon128.png"), SIZE, SIZE, pixel)
