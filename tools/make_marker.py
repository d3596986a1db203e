#!/usr/bin/env python3
"""Writes the tutorial marker, a glowing fingertip dot, to resources/Tutorial/Marker.png.

    python3 tools/make_marker.py

White with a bright core and a soft halo fading to clear; the tutorial tints and fades it in play.
"""
import math
import pathlib

from pngwriter import png_bytes

SIZE = 96
CORE = 0.28   # radius of the solid core, as a fraction of half the picture
RING = 0.42   # radius of the thin bright ring around the core


def alpha_at(r):
    """Opacity at distance r from the centre (1 is the picture's edge)."""
    if r >= 1.0:
        return 0.0
    if r <= CORE:
        return 1.0
    halo = (1.0 - (r - CORE) / (1.0 - CORE)) ** 2 * 0.55
    ring = math.exp(-((r - RING) / 0.04) ** 2) * 0.6
    return min(1.0, halo + ring)


def pixels():
    rows = []
    half = SIZE / 2.0
    for y in range(SIZE):
        row = bytearray([0])  # filter: none
        for x in range(SIZE):
            r = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            row += bytes((255, 255, 255, round(alpha_at(r) * 255)))
        rows.append(bytes(row))
    return b"".join(rows)


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Tutorial" / "Marker.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(png_bytes(SIZE, SIZE, pixels()))
    print(out)


if __name__ == "__main__":
    main()
