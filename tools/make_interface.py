#!/usr/bin/env python3
"""Writes the interface pictures: button faces, panels and icons.

    python3 tools/make_interface.py

Every picture is drawn from signed distances (negative inside a shape, in pixels) and anti-aliased by
the distance at each pixel's centre. Faces and panels are white so the scene tints them; a darker lip
along their lower edge gives buttons some depth. Icons are white on transparent, except the video badge,
which carries its own colours. Pure standard library: PNGs are written with zlib and struct.
"""
import math
import pathlib
import struct

from pngwriter import png_bytes

OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Interface"
ICON = 128
LIP = 7            # height of the darker lower edge of button faces, pixels
LIP_SHADE = 0.80


# Signed distances ------------------------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_box(cx, cy, hw, hh, r, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def d(x, y):
        px, py = x - cx, y - cy
        px, py = c * px + s * py, -s * px + c * py
        qx, qy = abs(px) - hw + r, abs(py) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        length = vx * vx + vy * vy
        t = max(0.0, min(1.0, (px * vx + py * vy) / length)) if length else 0.0
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    """Convex or not: distance to the edges, negative inside (even-odd)."""
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def arc(cx, cy, r, width, start, end):
    """A ring piece between two angles (radians, counter-clockwise from +x with y pointing down)."""
    ring = ring_of(circle(cx, cy, r), width)
    caps = [circle(cx + r * math.cos(a), cy - r * math.sin(a), width) for a in (start, end)]

    def d(x, y):
        a = math.atan2(cy - y, x - cx)
        if start <= a <= end:
            return ring(x, y)
        return min(cap(x, y) for cap in caps)
    return d


def ring_of(shape, width):
    return lambda x, y: abs(shape(x, y)) - width


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, *holes):
    return lambda x, y: max(shape(x, y), -min(h(x, y) for h in holes))


# Pictures --------------------------------------------------------------------------------------------

def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def white(shape):
    return lambda x, y: (1.0, 1.0, 1.0, coverage(shape(x, y)))


def face(shape, lifted):
    """White face with a darker lip where the shape is not covered by itself lifted a few pixels."""
    def paint(x, y):
        a = coverage(shape(x, y))
        top = coverage(lifted(x, y))
        shade = LIP_SHADE + (1.0 - LIP_SHADE) * top
        return (shade, shade, shade, a)
    return paint


def pill(width, height, lip=True):
    r = height / 2
    shape = rounded_box(width / 2, height / 2, width / 2, height / 2, r)
    if not lip:
        return white(shape)
    return face(shape, rounded_box(width / 2, height / 2 - LIP, width / 2, height / 2, r))


def panel(width, height, radius):
    return white(rounded_box(width / 2, height / 2, width / 2, height / 2, radius))


def gear():
    c = ICON / 2
    teeth = [rounded_box(c + 44 * math.cos(k * math.pi / 4), c + 44 * math.sin(k * math.pi / 4), 11, 10, 3,
                         k * math.pi / 4) for k in range(8)]
    return white(cut(union(circle(c, c, 38), *teeth), circle(c, c, 15)))


def bulb():
    glass = circle(64, 50, 34)
    neck = rounded_box(64, 86, 17, 12, 4)
    base = union(capsule(50, 104, 78, 104, 5), capsule(54, 116, 74, 116, 5))
    shine = arc(64, 50, 22, 3.5, math.radians(100), math.radians(160))
    return white(union(cut(union(glass, neck), shine), base))


def music():
    heads = union(rounded_box(42, 98, 15, 11, 11, -0.35), rounded_box(94, 86, 15, 11, 11, -0.35))
    stems = union(capsule(55, 94, 55, 34, 4.5), capsule(107, 82, 107, 22, 4.5))
    beam = polygon([(51, 30), (111, 16), (111, 34), (51, 48)])
    return white(union(heads, stems, beam))


def speaker():
    box = rounded_box(34, 64, 12, 15, 3)
    cone = polygon([(42, 49), (70, 26), (70, 102), (42, 79)])
    waves = union(arc(70, 64, 20, 4.5, -0.8, 0.8), arc(70, 64, 38, 4.5, -0.8, 0.8))
    return white(union(box, cone, waves))


def vibration():
    phone = ring_of(rounded_box(64, 64, 20, 36, 8), 4)
    speaker_slot = capsule(58, 40, 70, 40, 2.5)
    buzz = union(capsule(28, 48, 28, 80, 4), capsule(100, 48, 100, 80, 4),
                 capsule(14, 56, 14, 72, 4), capsule(114, 56, 114, 72, 4))
    return white(union(phone, speaker_slot, buzz))


def check_badge():
    tick = union(capsule(36, 66, 55, 85, 8), capsule(55, 85, 93, 45, 8))
    return white(cut(circle(64, 64, 62), tick))


def close():
    return white(union(capsule(36, 36, 92, 92, 8), capsule(92, 36, 36, 92, 8)))


def no_ads():
    """A play triangle struck through. Drawn as small as 38 pixels across, so every part stays at least a
    few of those pixels wide: a large triangle with rounded corners, a slash by its centroid, which
    leaves two solid pieces either side of a clear gap, and no thin ring around them."""
    play = polygon([(30, 22), (30, 106), (106, 64)])
    slash = (14, 23.3, 104.7, 114)  # along y = x + 9.3, just by the centroid (55.3, 64)
    rounded_play = lambda x, y: play(x, y) - 5
    return white(union(cut(rounded_play, capsule(*slash, 11)), capsule(*slash, 6)))


def video_badge():
    disc = circle(64, 64, 60)
    triangle = polygon([(50, 38), (50, 90), (94, 64)])
    red = (0.93, 0.27, 0.30)

    def paint(x, y):
        a = coverage(disc(x, y))
        t = coverage(triangle(x, y))
        return tuple(c * (1 - t) + t for c in red) + (a,)
    return paint


PICTURES = {
    "Round": (ICON, ICON, white(circle(64, 64, 63))),
    "Pill": (360, 100, pill(360, 100)),
    "Bar": (300, 22, pill(300, 22, lip=False)),
    "Column": (100, 392, panel(100, 392, 50)),
    "Panel": (460, 500, panel(460, 500, 36)),
    "Toast": (440, 120, panel(440, 120, 28)),
    "Gear": (ICON, ICON, gear()),
    "Bulb": (ICON, ICON, bulb()),
    "Music": (ICON, ICON, music()),
    "Speaker": (ICON, ICON, speaker()),
    "Vibration": (ICON, ICON, vibration()),
    "Check": (ICON, ICON, check_badge()),
    "Close": (ICON, ICON, close()),
    "NoAds": (ICON, ICON, no_ads()),
    "Video": (ICON, ICON, video_badge()),
}


# PNG ------------------------------------------------------------------------------------------------

def png(width, height, paint):
    rows = bytearray()
    for j in range(height):
        rows.append(0)
        for i in range(width):
            r, g, b, a = paint(i + 0.5, j + 0.5)
            rows += bytes(max(0, min(255, round(v * 255))) for v in (r, g, b, a))
    return png_bytes(width, height, bytes(rows))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (width, height, paint) in PICTURES.items():
        (OUT / f"{name}.png").write_bytes(png(width, height, paint))
        print(f"Interface/{name}.png {width}x{height}")


if __name__ == "__main__":
    main()
