"""Draws the desktop icons of both programs for the hicolor theme, from the same
drawings as the icons in the programs' resources, at every size the install uses.

Run from anywhere: python3 make_icons.py  (writes SIZE/org.vantor.PROGRAM.png here;
the results are committed, so a build needs no Python)

At 32 pixels the programs' own icons are taken as they are; the other sizes draw the
shapes again at that size, so edges stay sharp rather than blurred by scaling.
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources")
sys.path[:0] = [os.path.join(RESOURCES, "vantor"), os.path.join(RESOURCES, "quillon"), os.path.join(RESOURCES, "tools")]
import make_icon  # noqa: E402
import make_images  # noqa: E402
from png import write_png  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)
SAMPLES = 4  # per axis


def vantor_pixels(size):
    scale = make_images.ICON_SIZE / size
    layers = [(lambda x, y, shape=shape: shape(x * scale, y * scale), colour)
              for shape, colour in make_images.icon_layers()]
    return make_images.render(size, size, layers, None)


def quillon_pixels(size):
    scale = make_icon.SIZE / size

    def pixel(px, py):
        total = [0, 0, 0]
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                colour = make_icon.colour_at((px + (sx + 0.5) / SAMPLES) * scale,
                                             (py + (sy + 0.5) / SAMPLES) * scale, edge=scale)
                for i in range(3):
                    total[i] += colour[i]
        return tuple(round(t / SAMPLES ** 2) for t in total) + (255,)
    return pixel


PROGRAMS = {
    "Vantor": (os.path.join(RESOURCES, "vantor", "icon128.png"), vantor_pixels),
    "Quillon": (os.path.join(RESOURCES, "quillon", "icon128.png"), quillon_pixels),
}

if __name__ == "__main__":
    for name, (own_icon, pixels) in PROGRAMS.items():
        for size in SIZES:
            folder = os.path.join(HERE, str(size))
            os.makedirs(folder, exist_ok=True)
            target = os.path.join(folder, "org.vantor." + name + ".png")
            if size == make_images.ICON_SIZE:
                shutil.copyfile(own_icon, target)
            else:
                write_png(target, size, size, pixels(size))
