#!/usr/bin/env python3
"""Writes the web page's app icons: one stroke through three points, on the game's background.

    python3 tools/make_icons.py

The picture is drawn at each size from the same shapes (in a unit square, scaled), so small icons stay
sharp. "any" icons are a rounded tile; the maskable one fills its square and keeps the figure inside
the middle 80%, which every launcher's mask leaves visible.
"""
import pathlib

from make_interface import capsule, circle, coverage, png, rounded_box, union

OUT = pathlib.Path(__file__).resolve().parent.parent / "web" / "icons"
BACKGROUND = (0x1E / 255, 0x22 / 255, 0x33 / 255)  # the page's and the manifest's background colour
STROKE = (0xF2 / 255, 0xC1 / 255, 0x4E / 255)      # the loading bar's and the drawn line's yellow
POINT = (0.91, 0.92, 0.95)
# The figure of the first level: three points, one stroke through them (unit square, y down).
FIGURE = [(0.22, 0.74), (0.50, 0.24), (0.78, 0.74)]


def mix(under, over, alpha):
    return tuple(u + (o - u) * alpha for u, o in zip(under, over))


def icon(size, maskable):
    # The figure's scale within the square: the maskable icon's safe zone is a circle of 80%.
    scale = size * (0.62 if maskable else 0.78)
    offset = (size - scale) / 2
    points = [(offset + x * scale, offset + y * scale) for x, y in FIGURE]
    line = union(*(capsule(*a, *b, 0.055 * scale) for a, b in zip(points, points[1:])))
    dots = union(*(circle(x, y, 0.085 * scale) for x, y in points))
    tile = rounded_box(size / 2, size / 2, size / 2, size / 2, 0.0 if maskable else size * 0.18)

    def paint(x, y):
        colour = mix(BACKGROUND, STROKE, coverage(line(x, y)))
        colour = mix(colour, POINT, coverage(dots(x, y)))
        return (*colour, 1.0 if maskable else coverage(tile(x, y)))
    return paint


# name: (size, maskable); the manifest and the page's links name these files.
ICONS = {
    "icon-192.png": (192, False),
    "icon-512.png": (512, False),
    "icon-maskable-512.png": (512, True),
    "apple-touch-icon-180.png": (180, True),  # that system rounds the corners itself
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (size, maskable) in ICONS.items():
        (OUT / name).write_bytes(png(size, size, icon(size, maskable)))
        print(f"web/icons/{name} {size}x{size}")


if __name__ == "__main__":
    main()
