"""Draws the manager's bitmaps and program icon as PNG files next to this script.

Run from anywhere: python3 make_images.py

Bitmaps are opaque and drawn on the button-face colour (240, 240, 240), which is also
their pixel (0, 0): a slider that takes the transparent colour from that pixel gets
exactly the background. Shapes are anti-aliased by 4 x 4 supersampling, so an edge pixel
is either pure background or clearly different from it; paired images (track / lit
track, knob / lit knob) share the same outline, so their transparent areas coincide.

Layout that tests rely on:
  131 mute_on    18 x 18  red loudspeaker (body x 2..5, y 7..10 solid) and a red X right of it
  132 mute_off   18 x 18  the same loudspeaker in green, with two sound waves
  133 close      18 x 18  white X over a dark grey badge; pixels (8, 8) and (9, 9) are white
  134 close_hot  18 x 18  the same X in red
  2001 slider_lit    104 x 19  orange bar (255, 102, 0), rows 7..11 solid from x 3 to 100
  2002 slider_track  104 x 19  the same bar in black
  2003 slider_knob      16 x 19  grey ring (128, 128, 128) round a light centre; centre pixel (8, 9);
                                 the bar shows at its edges (orange left, black right)
  2004 slider_knob_lit  16 x 19  the same ring filled orange (255, 102, 0)
  128 icon128    32 x 32  program icon (with alpha): a processor front with three faders
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
from png import write_png  # noqa: E402

FACE = (240, 240, 240)
ORANGE = (255, 102, 0)
BLACK = (0, 0, 0)
RED = (210, 30, 30)
GREEN = (30, 150, 60)
WHITE = (255, 255, 255)
BADGE = (90, 90, 90)
RING = (128, 128, 128)
KNOB_CENTRE = (250, 250, 250)
SAMPLES = 4  # per axis


# ---- Shapes: functions (x, y) -> bool in continuous pixel coordinates ----

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_in, r_out):
    return lambda x, y: r_in * r_in < (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def arc(cx, cy, radius, width, half_angle_deg):
    """A band of the given width round radius, opening to the right."""
    limit = math.radians(half_angle_deg)

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        return abs(d - radius) <= width / 2 and abs(math.atan2(y - cy, x - cx)) <= limit
    return inside


def stroke(x0, y0, x1, y1, width):
    """A straight stroke with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


# ---- Rendering ----

def render(width, height, layers, background):
    """layers: [(shape, (r, g, b))], later layers on top. background: colour or None
    (transparent). Returns a pixel function for write_png."""
    def pixel(px, py):
        total = [0.0, 0.0, 0.0]
        covered = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                x = px + (sx + 0.5) / SAMPLES
                y = py + (sy + 0.5) / SAMPLES
                colour = None
                for shape, c in layers:
                    if shape(x, y):
                        colour = c
                if colour is None:
                    if background is None:
                        continue
                    colour = background
                else:
                    covered += 1
                for i in range(3):
                    total[i] += colour[i]
        n = SAMPLES * SAMPLES
        if background is None:
            if covered == 0:
                return (0, 0, 0, 0)
            return tuple(round(t / covered) for t in total) + (round(255 * covered / n),)
        return tuple(round(t / n) for t in total) + (255,)
    return pixel


def save(name, width, height, layers, background=FACE):
    write_png(os.path.join(HERE, name + ".png"), width, height, render(width, height, layers, background))


# ---- The images ----

def loudspeaker():
    body = rect(2, 7, 6, 11)
    cone = polygon([(5.5, 7), (10, 3), (10, 15), (5.5, 11)])
    return union(body, cone)


def mute_on():
    cross = union(stroke(11.5, 6.5, 16, 11.5, 1.8), stroke(11.5, 11.5, 16, 6.5, 1.8))
    save("mute_on", 18, 18, [(loudspeaker(), RED), (cross, RED)])


def mute_off():
    waves = union(arc(9, 9, 4.5, 1.4, 50), arc(9, 9, 7.2, 1.4, 50))
    save("mute_off", 18, 18, [(loudspeaker(), GREEN), (waves, GREEN)])


def close_button(name, cross_colour):
    badge = rounded_rect(1, 1, 17, 17, 3.5)
    cross = union(stroke(5.5, 5.5, 12.5, 12.5, 2.4), stroke(12.5, 5.5, 5.5, 12.5, 2.4))
    save(name, 18, 18, [(badge, BADGE), (cross, cross_colour)])


def slider_bar(name, colour):
    save(name, 104, 19, [(rounded_rect(1, 7, 103, 12, 2.5), colour)])


def knob(name, centre):
    # The bar runs on under the ring: lit on the left of the knob, dark on the right.
    bar = [(rect(0, 7, 8, 12), ORANGE), (rect(8, 7, 16, 12), BLACK)]
    save(name, 16, 19, bar + [(disc(8, 9.5, 7.5), RING), (disc(8, 9.5, 5.5), centre)])


ICON_SIZE = 32


def icon_layers():
    """The program icon's shapes on a 32 x 32 grid (the desktop icons scale them)."""
    layers = [
        (rounded_rect(1, 3, 31, 29, 4), (70, 78, 92)),
        (rounded_rect(2, 4, 30, 28, 3), (40, 46, 56)),
        (disc(6, 8, 1.6), (80, 220, 90)),
    ]
    for x, cap in ((11, 20), (17, 11), (23, 16)):
        layers.append((rounded_rect(x - 0.75, 7, x + 0.75, 25, 0.7), (15, 17, 20)))
        layers.append((rounded_rect(x - 2.5, cap - 1.5, x + 2.5, cap + 1.5, 1), ORANGE))
    return layers


def icon():
    save("icon128", ICON_SIZE, ICON_SIZE, icon_layers(), background=None)


if __name__ == "__main__":
    mute_on()
    mute_off()
    close_button("close", WHITE)
    close_button("close_hot", RED)
    slider_bar("slider_lit", ORANGE)
    slider_bar("slider_track", BLACK)
    knob("slider_knob", KNOB_CENTRE)
    knob("slider_knob_lit", ORANGE)
    icon()
