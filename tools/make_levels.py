#!/usr/bin/env python3
"""Writes the shipped levels: templates, draw areas and pictures.

    python3 tools/make_levels.py          every level, the groups, the marker and the brush
    python3 tools/make_levels.py L7 B2    only those levels

Every figure below is the list of its correct points in stroke order (world units, the game camera shows
about 5.6 x 10 units around the origin); the generated ones come from tools/generated_figures.json. From
each the script derives
  - the draw area: the ring around everything within AREA_RADIUS (or the figure's own areaRadius) of the
    figure's path (closing edge included for closed figures), traced on a fine grid and simplified, with
    holes smaller than SMALLEST_HOLE filled;
  - the unsolved picture (the draw area shaded and edged, exactly the ring the game judges by, with the
    figure dotted along it) and the solved one (drawn boldly in colour, with its details);
  - the level template resources/Levels/<id>.json (bonus levels under Levels/BonusLevels/);
and also the bonus groups document, the groups' pictures, the point marker and the brush.

A figure that reaches past the play band the interface leaves free is first placed in it (see Placing).
Before writing, each figure is checked: every point inside its area, the area and both pictures inside
the play band, the stroke through the points in order inside the area, and a stroke that skips any one
point, where it stays inside, passing that point farther than the catch radius. A failed check is reported and the script exits with an error.
Pure standard library: PNGs are written with zlib and struct.
"""
import json
import math
import pathlib
import struct
import sys

from pngwriter import png_bytes

ROOT = pathlib.Path(__file__).resolve().parent.parent / "resources"
LEVELS = ROOT / "Levels"

PICTURE_PIXELS = 320
PIXELS_PER_UNIT = 64.0         # the solved picture spans 5 x 5 world units around the origin
BEGIN_PIXELS = 384             # the unsolved one 6 x 6, so the whole draw area fits on it
AREA_SHADE = 0.13              # opacity of the draw area's shading
AREA_EDGE = 0.4                # and of its edge line
AREA_EDGE_PIXELS = 2.0         # the edge line's width, centred on the area's boundary
DETAIL_PIXELS = 6.0            # the width of the solved picture's detail lines
GROUP_PIXELS = 256
CHANNEL_STEPS = 16             # levels of each colour channel in the pictures
MEDAL_STEPS = 64               # and in the medals, whose soft light would band on fewer
CATCH_RADIUS = 0.5             # the game's default catch range at multiplier 1
AREA_RADIUS = 0.46             # how far the draw area reaches from the figure's path (figures may narrow it)
SMALLEST_HOLE = 0.25           # square units: a smaller hole in the area is filled, it would only read as a speck
GRID_STEP = 0.025              # tracing grid of the draw area
SIMPLIFY = 0.035               # largest distance a simplified area edge strays from the traced one
SAMPLE_STEP = 0.02             # stroke sampling of the checks
FIGURE_LIMIT = 2.3             # points stay within [-2.3, 2.3] vertically
FIGURE_LIMIT_X = 2.2           # and [-2.2, 2.2] across, so the area fits the narrowest window (9:21)
# The play band: the heights the interface leaves to the figure, its area and its pictures. The 540 x 960
# screen is the tightest shape (96 canvas units a world unit, the foot at -5): the bottom row of buttons
# tops out 238 units above the foot and the level-complete progress reaches 225 below the top, and each
# keeps the interface's least gap of 6 from the figure (app/GameInterface.cpp, tests/app/LayoutTest.cpp).
BAND_BOTTOM = -2.45
BAND_TOP = 2.55

# ---------------------------------------------------------------------------------------------------------
# Figures. "points": stroke order; "closed": the path returns to the first point; "details": lines and dots
# drawn only in the solved picture; "animation": the completion animation's name (see ANIMATIONS).

FIGURES = {
    "L1": dict(name="Triangle", colour=(0.98, 0.60, 0.20), closed=True, animation="pulse",
               points=[(-1.9, -1.5), (0.0, 1.9), (1.9, -1.5)]),
    "L2": dict(name="Tick", colour=(0.30, 0.80, 0.35), animation="bounce",
               points=[(-1.9, 0.1), (-0.6, -1.4), (1.9, 1.7)]),
    "L3": dict(name="Letter L", colour=(0.25, 0.60, 0.95), animation="wobble",
               points=[(-1.3, 1.9), (-1.3, -1.7), (1.5, -1.7)]),
    "L4": dict(name="Window", colour=(0.40, 0.75, 0.95), closed=True, animation="pulse",
               points=[(-1.7, -1.7), (-1.7, 1.7), (1.7, 1.7), (1.7, -1.7)],
               details=[[(0.0, -1.7), (0.0, 1.7)], [(-1.7, 0.0), (1.7, 0.0)]]),
    "L5": dict(name="Letter Z", colour=(0.85, 0.35, 0.60), animation="wobble",
               points=[(-1.7, 1.7), (1.7, 1.7), (-1.7, -1.7), (1.7, -1.7)]),
    "L6": dict(name="Gem", colour=(0.35, 0.85, 0.85), closed=True, animation="spin",
               points=[(0.0, 2.2), (1.6, 0.0), (0.0, -2.2), (-1.6, 0.0)],
               details=[[(-1.6, 0.0), (1.6, 0.0)], [(0.0, 2.2), (-0.5, 0.0), (0.0, -2.2), (0.5, 0.0), (0.0, 2.2)]]),
    "L7": dict(name="Letter N", colour=(0.95, 0.75, 0.20), animation="bounce",
               points=[(-1.5, -1.9), (-1.5, 1.9), (1.5, -1.9), (1.5, 1.9)]),
    "L8": dict(name="House", colour=(0.90, 0.40, 0.30), closed=True, animation="bounce",
               points=[(-1.6, -1.9), (-1.6, 0.5), (0.0, 2.0), (1.6, 0.5), (1.6, -1.9)],
               details=[[(-0.5, -1.9), (-0.5, -0.6), (0.3, -0.6), (0.3, -1.9)],
                        [(0.7, 0.0), (1.2, 0.0), (1.2, -0.5), (0.7, -0.5), (0.7, 0.0)]]),
    "L9": dict(name="Letter M", colour=(0.60, 0.45, 0.95), animation="wobble",
               points=[(-1.9, -1.8), (-1.5, 1.8), (0.0, -0.2), (1.5, 1.8), (1.9, -1.8)]),
    "L10": dict(name="Star", colour=(1.00, 0.85, 0.25), closed=True, animation="spin", sortTutorial=False,
                points="pentagram"),
    "L11": dict(name="Fish", colour=(0.30, 0.65, 0.95), closed=True, animation="wobble", sortTutorial=False,
                points=[(2.1, 1.1), (-0.3, -1.2), (-2.2, 0.0), (-0.3, 1.2), (2.1, -1.1)],
                dots=[(-1.3, 0.25, 0.14)]),
    "L12": dict(name="Letter W", colour=(0.35, 0.80, 0.55), animation="pulse",
                points=[(-2.1, 1.7), (-1.1, -1.7), (0.0, 0.9), (1.1, -1.7), (2.1, 1.7)]),
    "L13": dict(name="Mountains", colour=(0.55, 0.70, 0.85), closed=True, animation=None,
                points=[(-2.2, -1.4), (-1.0, 1.0), (0.0, -0.3), (1.1, 1.9), (2.2, -1.4)],
                details=[[(0.55, 1.0), (0.85, 0.8), (1.1, 1.1), (1.4, 0.8), (1.65, 1.0)]]),
    "L14": dict(name="Nut", colour=(0.70, 0.70, 0.75), closed=True, animation="spin",
                points="hexagon", dots=[(0.0, 0.0, 0.8)]),
    "L15": dict(name="Lightning", colour=(1.00, 0.90, 0.20), closed=True, animation="queue",
                points=[(0.5, 2.2), (-1.4, -0.2), (-0.1, -0.2), (-0.7, -2.2), (1.4, 0.4), (0.1, 0.4)]),
    "L16": dict(name="Letter S", colour=(0.95, 0.45, 0.45), animation="wobble",
                points=[(1.5, 1.8), (-1.5, 1.8), (-1.5, 0.0), (1.5, 0.0), (1.5, -1.8), (-1.5, -1.8)]),
    "L17": dict(name="Sailboat", colour=(0.95, 0.95, 0.95), closed=True, animation="queue",
                points=[(-2.1, -0.7), (-1.3, -1.8), (1.4, -1.8), (2.1, -0.7), (0.3, -0.7), (0.3, 2.1)],
                details=[[(-1.8, -2.2), (-1.2, -2.05), (-0.6, -2.2), (0.0, -2.05), (0.6, -2.2), (1.2, -2.05),
                          (1.8, -2.2)]]),
    "L18": dict(name="Letter G", colour=(0.30, 0.75, 0.90), animation="pulse",
                points=[(1.5, 1.9), (-1.5, 1.9), (-1.5, -1.9), (1.5, -1.9), (1.5, 0.0), (0.2, 0.0)]),
    "L19": dict(name="Tent", colour=(0.40, 0.75, 0.40), closed=True, animation="bounce",
                points=[(-2.2, -1.8), (0.0, 2.1), (2.2, -1.8), (0.7, -1.8), (0.0, -0.5), (-0.7, -1.8)],
                details=[[(0.0, 2.1), (0.0, 2.45), (0.35, 2.35), (0.0, 2.25)]]),
    "L20": dict(name="Arrow", colour=(0.95, 0.55, 0.25), closed=True, animation="bounce",
                points=[(-0.5, -2.0), (-0.5, 0.3), (-1.6, 0.3), (0.0, 2.1), (1.6, 0.3), (0.5, 0.3), (0.5, -2.0)]),
    "L21": dict(name="Crown", colour=(1.00, 0.80, 0.20), closed=True, animation="queue",
                points=[(-2.0, -1.5), (-2.1, 1.4), (-1.0, 0.1), (0.0, 1.9), (1.0, 0.1), (2.1, 1.4), (2.0, -1.5)],
                dots=[(-1.0, -0.7, 0.2), (0.0, -0.7, 0.2), (1.0, -0.7, 0.2)]),
    "L22": dict(name="Bird", colour=(0.45, 0.70, 1.00), closed=True, animation="wobble",
                points=[(-2.2, 0.6), (-1.2, 1.6), (0.0, 0.4), (1.2, 1.6), (2.2, 0.6), (0.9, -0.9), (-0.9, -0.9)],
                dots=[(0.0, -0.2, 0.12)]),
    "L23": dict(name="Mug", colour=(0.85, 0.45, 0.35), closed=True, animation="pulse",
                points=[(-1.6, 1.9), (-1.6, -1.8), (0.9, -1.8), (0.9, -0.8), (2.0, -0.6), (2.0, 0.9), (0.9, 1.0),
                        (0.9, 1.9)],
                details=[[(-0.9, 2.45), (-0.65, 2.25), (-0.9, 2.05)], [(0.0, 2.45), (0.25, 2.25), (0.0, 2.05)]]),
    "L24": dict(name="Heart", colour=(0.95, 0.30, 0.40), closed=True, animation="queue",
                points=[(0.0, -1.95), (2.0, 0.2), (2.1, 1.3), (1.0, 2.0), (0.0, 1.0), (-1.0, 2.0), (-2.1, 1.3),
                        (-2.0, 0.2)]),
    "L25": dict(name="Rocket", colour=(0.85, 0.85, 0.90), closed=True, animation="bounce",
                points=[(0.0, 2.2), (1.0, 0.9), (0.8, -0.9), (1.8, -1.8), (0.0, -1.0), (-1.8, -1.8), (-0.8, -0.9),
                        (-1.0, 0.9)],
                dots=[(0.0, 0.5, 0.3)]),
    "L26": dict(name="Bow tie", colour=(0.90, 0.30, 0.55), closed=True, animation="wobble",
                points=[(-2.2, 1.5), (0.0, 0.4), (2.2, 1.5), (1.6, 0.0), (2.2, -1.5), (0.0, -0.4), (-2.2, -1.5),
                        (-1.6, 0.0)],
                details=[[(-0.35, 0.45), (0.35, 0.45), (0.35, -0.45), (-0.35, -0.45), (-0.35, 0.45)]]),
    "L27": dict(name="Key", colour=(1.00, 0.80, 0.30), closed=True, animation="wobble",
                points=[(-2.2, 0.0), (-1.3, 1.3), (-0.4, 0.35), (2.1, 0.35), (2.1, -1.1), (1.1, -1.1), (1.1, -0.35),
                        (-0.4, -0.35), (-1.3, -1.3)],
                dots=[(-1.3, 0.0, 0.3)]),
    "L28": dict(name="Cat", colour=(0.95, 0.65, 0.30), closed=True, animation="wobble",
                points=[(-1.3, -1.5), (-2.2, 0.3), (-1.7, 2.1), (-0.7, 1.1), (0.7, 1.1), (1.7, 2.1), (2.2, 0.3),
                        (1.3, -1.5), (0.0, -2.0)],
                dots=[(-0.8, 0.2, 0.18), (0.8, 0.2, 0.18), (0.0, -0.5, 0.14)],
                details=[[(-0.45, -0.65), (-1.5, -0.45)], [(-0.45, -0.85), (-1.4, -1.05)], [(0.45, -0.65), (1.5, -0.45)],
                         [(0.45, -0.85), (1.4, -1.05)]]),
    "L29": dict(name="Big star", colour=(1.00, 0.75, 0.25), closed=True, animation="queue", points="star10"),
    "L30": dict(name="Umbrella", colour=(0.75, 0.35, 0.85), closed=True, animation="wobble",
                points=[(-2.2, 0.0), (-1.6, 1.6), (0.0, 2.2), (1.6, 1.6), (2.2, 0.0), (1.35, 0.6), (0.7, 0.0),
                        (0.0, 0.6), (-0.7, 0.0), (-1.35, 0.6)],
                details=[[(0.0, 0.6), (0.0, -1.8), (-0.3, -2.1), (-0.6, -1.8)]]),
    "L31": dict(name="Airplane", colour=(0.80, 0.85, 0.95), closed=True, animation="bounce",
                points=[(0.0, 2.2), (0.45, 0.8), (2.2, -0.1), (0.45, -0.5), (1.2, -2.1), (0.0, -1.45), (-1.2, -2.1),
                        (-0.45, -0.5), (-2.2, -0.1), (-0.45, 0.8)]),
    "L32": dict(name="Dog", colour=(0.80, 0.60, 0.40), closed=True, animation="wobble",
                points=[(-1.2, -2.0), (-1.4, 0.0), (-2.2, -0.6), (-1.9, 1.6), (0.0, 2.25), (1.9, 1.6), (2.2, -0.6),
                        (1.4, 0.0), (1.2, -2.0), (0.0, -1.3)],
                dots=[(-0.6, 0.6, 0.17), (0.6, 0.6, 0.17), (0.0, -0.3, 0.25)]),
    "L33": dict(name="Tree", colour=(0.25, 0.70, 0.35), closed=True, animation="wobble",
                points=[(0.0, 2.2), (1.2, 0.9), (0.4, 0.75), (1.8, -0.8), (0.35, -0.8), (0.35, -2.1), (-0.35, -2.1),
                        (-0.35, -0.8), (-1.8, -0.8), (-0.4, 0.75), (-1.2, 0.9)]),
    "L34": dict(name="Crab", colour=(0.95, 0.40, 0.30), closed=True, animation="bounce",
                points=[(-1.8, 2.0), (-1.0, 0.6), (1.0, 0.6), (1.8, 2.0), (2.2, 0.2), (1.3, -0.9), (2.0, -2.0),
                        (0.0, -1.0), (-2.0, -2.0), (-1.3, -0.9), (-2.2, 0.2)],
                dots=[(-0.45, -0.1, 0.14), (0.45, -0.1, 0.14)]),
    "L35": dict(name="Butterfly", colour=(0.95, 0.55, 0.85), closed=True, animation="queue",
                points=[(0.0, 0.6), (1.0, 2.1), (2.2, 1.5), (1.5, 0.1), (2.0, -1.3), (0.8, -1.9), (0.0, -0.6),
                        (-0.8, -1.9), (-2.0, -1.3), (-1.5, 0.1), (-2.2, 1.5), (-1.0, 2.1)],
                details=[[(0.0, -0.6), (0.0, 0.6)], [(0.0, 0.6), (-0.35, 1.3), (-0.55, 1.4)],
                         [(0.0, 0.6), (0.35, 1.3), (0.55, 1.4)]],
                dots=[(1.3, 1.2, 0.22), (-1.3, 1.2, 0.22)]),
    "L36": dict(name="Castle", colour=(0.75, 0.70, 0.60), closed=True, animation="pulse",
                points=[(-2.0, -1.9), (-2.0, 2.1), (-1.2, 2.1), (-1.2, 1.1), (-0.4, 1.1), (-0.4, 2.1), (0.4, 2.1),
                        (0.4, 1.1), (1.2, 1.1), (1.2, 2.1), (2.0, 2.1), (2.0, -1.9)],
                details=[[(-0.6, -1.9), (-0.6, -0.6), (0.0, -0.1), (0.6, -0.6), (0.6, -1.9)]]),
    "L37": dict(name="Rabbit", colour=(0.92, 0.92, 0.95), closed=True, animation="bounce",
                points=[(-1.5, -2.0), (-2.0, -0.6), (-1.3, 0.5), (-1.6, 2.2), (-0.7, 2.0), (-0.45, 0.6), (0.45, 0.6),
                        (0.7, 2.0), (1.6, 2.2), (1.3, 0.5), (2.0, -0.6), (1.5, -2.0)],
                dots=[(-0.7, -0.5, 0.16), (0.7, -0.5, 0.16), (0.0, -1.1, 0.15)]),
    "L38": dict(name="Snowflake", colour=(0.70, 0.90, 1.00), closed=True, animation="spin", points="star12",
                details=[[(0.0, 0.0), (0.0, 1.3)], [(0.0, 0.0), (1.13, -0.65)], [(0.0, 0.0), (-1.13, -0.65)]]),
    "L39": dict(name="Owl", colour=(0.65, 0.50, 0.35), closed=True, animation="queue",
                points=[(-1.5, -2.1), (-2.2, 0.2), (-1.7, 2.2), (-0.8, 1.2), (0.0, 1.9), (0.8, 1.2), (1.7, 2.2),
                        (2.2, 0.2), (1.5, -2.1), (0.7, -1.4), (0.0, -2.1), (-0.7, -1.4)],
                dots=[(-0.75, 0.35, 0.35), (0.75, 0.35, 0.35), (0.0, -0.3, 0.14)]),
    "L40": dict(name="Dinosaur", colour=(0.35, 0.80, 0.50), closed=True, animation="queue",
                points=[(-2.2, -0.7), (-1.5, 0.6), (-1.0, -0.1), (-0.4, 1.3), (0.2, 0.4), (0.9, 1.4), (1.4, 0.4),
                        (2.0, 0.9), (2.2, 0.0), (1.2, -0.4), (1.1, -1.9), (0.1, -1.0), (-0.8, -1.9), (-1.1, -0.9)],
                dots=[(1.8, 0.4, 0.11)]),
}

BONUS_FIGURES = {
    "B1": dict(name="Little fish", colour=(0.95, 0.55, 0.25), closed=True, animation="wobble", sortTutorial=False,
               points=[(2.0, 1.3), (-0.5, -1.0), (-2.1, 0.3), (-0.4, 1.4), (2.0, -1.3)],
               dots=[(-1.3, 0.45, 0.13)]),
    "B2": dict(name="Starfish", colour=(0.98, 0.50, 0.45), closed=True, animation="spin", points="star10"),
    "B3": dict(name="Kite", colour=(0.95, 0.35, 0.45), closed=True, animation="wobble",
               points=[(0.0, 2.2), (1.5, 0.6), (0.0, -1.3), (-1.5, 0.6)],
               details=[[(0.0, -1.3), (-0.3, -1.7), (0.3, -2.0), (-0.2, -2.3)], [(-1.5, 0.6), (1.5, 0.6)]]),
    "B4": dict(name="Paper plane", colour=(0.90, 0.92, 1.00), closed=True, animation="bounce", sortTutorial=False,
               points=[(-2.2, 0.2), (2.2, 1.4), (-0.6, -0.6), (-0.4, -2.0), (0.6, -0.9)]),
    "B5": dict(name="Sun", colour=(1.00, 0.80, 0.25), closed=True, animation="spin", points="star14",
               dots=[(-0.35, 0.25, 0.12), (0.35, 0.25, 0.12)], details=[[(-0.45, -0.3), (0.0, -0.55), (0.45, -0.3)]]),
    "B6": dict(name="Chair", colour=(0.75, 0.55, 0.35), animation="wobble",
               points=[(-1.0, 2.1), (-1.0, -0.2), (1.2, -0.2), (1.2, -2.0)],
               details=[[(-1.0, -0.2), (-1.0, -2.0)]]),
    "B7": dict(name="Lamp", colour=(1.00, 0.85, 0.40), closed=True, animation="pulse",
               points=[(-1.6, 0.2), (-0.8, 2.0), (0.8, 2.0), (1.6, 0.2), (0.3, 0.2), (0.3, -1.6), (1.2, -2.1),
                       (-1.2, -2.1), (-0.3, -1.6), (-0.3, 0.2)]),
}

# Bonus groups: captions (entry 0 also names the group), the levels in play order, the emblem's figure.
BONUS_GROUPS = [
    dict(id="Sea", levelHeader=["Under the sea", "Starfish"], levels=["B1", "B2"], emblem="B1",
         backdrop=(0.30, 0.62, 0.90)),
    dict(id="Sky", levelHeader=["In the sky", "Paper plane", "Sun"], levels=["B3", "B4", "B5"], emblem="B3",
         backdrop=(0.62, 0.82, 0.98)),
    dict(id="Home", levelHeader=["At home", "Lamp"], levels=["B6", "B7"], emblem="B7",
         backdrop=(0.72, 0.55, 0.45)),
]

# The generated figures (tools/make_figures.py writes them) follow the hand-made ones.
GENERATED = pathlib.Path(__file__).resolve().parent / "generated_figures.json"
if GENERATED.exists():
    _generated = json.loads(GENERATED.read_text())
    FIGURES.update(_generated["levels"])
    BONUS_FIGURES.update(_generated["bonus"])
    BONUS_GROUPS += _generated["groups"]


def regular_star(arms, outer, inner, start_degrees=90.0):
    points = []
    for k in range(arms * 2):
        radius = outer if k % 2 == 0 else inner
        angle = math.radians(start_degrees + 180.0 * k / arms)
        points.append((radius * math.cos(angle), radius * math.sin(angle)))
    return points


def pentagram(radius):
    return [(radius * math.cos(math.radians(90 + 144 * k)), radius * math.sin(math.radians(90 + 144 * k)))
            for k in range(5)]


def hexagon(radius):
    return [(radius * math.cos(math.radians(90 + 60 * k)), radius * math.sin(math.radians(90 + 60 * k)))
            for k in range(6)]


NAMED_SHAPES = {
    "pentagram": lambda: pentagram(2.2),
    "hexagon": lambda: hexagon(2.1),
    "star10": lambda: regular_star(5, 2.2, 0.9),
    "star12": lambda: regular_star(6, 2.2, 1.1),
    "star14": lambda: regular_star(7, 2.2, 1.2),
}

# ---------------------------------------------------------------------------------------------------------
# Completion animations, in the animation clip's JSON form; tracks address the solved figure itself.


def keys(*pairs):
    return [{"time": t, "value": v} for t, v in pairs]


def track(prop, *pairs):
    return {"path": "", "property": prop, "keys": keys(*pairs)}


def scale_tracks(*pairs):
    return [track("localScale.x", *pairs), track("localScale.y", *pairs)]


PULSE = {"name": "Pulse", "length": 0.8, "wrapMode": "Once",
         "curves": scale_tracks((0, 1), (0.3, 1.18), (0.55, 0.95), (0.8, 1))}
BOUNCE = {"name": "Bounce", "length": 1.0, "wrapMode": "Once",
          "curves": [track("localPosition.y", (0, 0), (0.25, 0.35), (0.5, 0), (0.7, 0.15), (0.9, 0))]}
WOBBLE = {"name": "Wobble", "length": 1.2, "wrapMode": "Once",
          "curves": [track("localEulerAngles.z", (0, 0), (0.25, 10), (0.55, -8), (0.85, 5), (1.2, 0))]}
SPIN = {"name": "Spin", "length": 1.5, "wrapMode": "Once",
        "curves": [track("localEulerAngles.z", (0, 0), (1.5, 360))]}
POP = {"name": "Pop", "length": 0.5, "wrapMode": "Once",
       "curves": scale_tracks((0, 0.85), (0.25, 1.15), (0.5, 1))}
SWAY = {"name": "Sway", "length": 2.0, "wrapMode": "Loop",
        "curves": [track("localEulerAngles.z", (0, 0), (0.5, 4), (1.0, 0), (1.5, -4), (2.0, 0))]}

ANIMATIONS = {
    None: None,
    "pulse": {"clip": PULSE},
    "bounce": {"clip": BOUNCE},
    "wobble": {"clip": WOBBLE},
    "spin": {"clip": SPIN},
    # A pop, then a gentle sway that goes on while the figure is shown; the notification hangs on the sway.
    "queue": {"queue": [{"clip": POP, "mode": "StopSameLayer"}, {"clip": SWAY, "mode": "StopSameLayer"}]},
}

# ---------------------------------------------------------------------------------------------------------
# Geometry.


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


def path_segments(points, closed):
    segments = list(zip(points, points[1:]))
    if closed:
        segments.append((points[-1], points[0]))
    return segments


def samples(points, step=SAMPLE_STEP):
    out = [points[0]]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        n = max(1, int(math.ceil(math.hypot(bx - ax, by - ay) / step)))
        out.extend((ax + (bx - ax) * i / n, ay + (by - ay) * i / n) for i in range(1, n + 1))
    return out


def poly_check(x, y, ring):
    inside = False
    j = len(ring) - 1
    for i in range(len(ring)):
        (xi, yi), (xj, yj) = ring[i], ring[j]
        if (yi > y) != (yj > y):
            if x < xi + (y - yi) * (xj - xi) / (yj - yi):
                inside = not inside
        j = i
    return inside


def ring_distance(x, y, ring):
    return min(segment_distance(x, y, *ring[i - 1], *ring[i]) for i in range(len(ring)))


class Field:
    """Distance to the figure's path minus the area's radius on a grid: negative inside the draw area."""

    EXTENT = 3.2

    def __init__(self, segments, radius=AREA_RADIUS):
        self.n = int(round(2 * self.EXTENT / GRID_STEP)) + 1
        far = 10.0
        self.values = [[far] * self.n for _ in range(self.n)]
        reach = radius + 2 * GRID_STEP
        for (ax, ay), (bx, by) in segments:
            i0, i1 = self.index(min(ax, bx) - reach), self.index(max(ax, bx) + reach) + 1
            j0, j1 = self.index(min(ay, by) - reach), self.index(max(ay, by) + reach) + 1
            for j in range(max(j0, 0), min(j1, self.n)):
                row = self.values[j]
                y = self.coordinate(j)
                for i in range(max(i0, 0), min(i1, self.n)):
                    d = segment_distance(self.coordinate(i), y, ax, ay, bx, by) - radius
                    if d < row[i]:
                        row[i] = d
        # A node exactly on the boundary would put a crossing on a corner; count it as outside.
        for row in self.values:
            for i, v in enumerate(row):
                if abs(v) < 1e-9:
                    row[i] = 1e-9

    def index(self, value):
        return int(math.floor((value + self.EXTENT) / GRID_STEP))

    def coordinate(self, index):
        return -self.EXTENT + index * GRID_STEP

    def crossing(self, edge):
        """Where the boundary crosses a grid edge ("h": (i,j)-(i+1,j), "v": (i,j)-(i,j+1))."""
        kind, i, j = edge
        i2, j2 = (i + 1, j) if kind == "h" else (i, j + 1)
        a, b = self.values[j][i], self.values[j2][i2]
        t = a / (a - b)
        x0, y0 = self.coordinate(i), self.coordinate(j)
        x1, y1 = self.coordinate(i2), self.coordinate(j2)
        return (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def loops(self):
        """Closed boundary loops, each with the inside on its left."""
        following = {}
        for j in range(self.n - 1):
            for i in range(self.n - 1):
                for start, end in self.cell_segments(i, j):
                    following[start] = end
        loops = []
        while following:
            first, edge = next(iter(following.items()))
            loop = [first]
            del following[first]
            while edge != first:
                loop.append(edge)
                edge = following.pop(edge)
            loops.append([self.crossing(e) for e in loop])
        return loops

    def cell_segments(self, i, j):
        corners = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
        inside = [self.values[cj][ci] < 0 for ci, cj in corners]
        if all(inside) or not any(inside):
            return []
        edges = [("h", i, j), ("v", i + 1, j), ("h", i, j + 1), ("v", i, j)]  # bottom, right, top, left
        crossed = [k for k in range(4) if inside[k] != inside[(k + 1) % 4]]
        # Edge k joins corners k and k+1. Pair the crossings; a saddle joins by the centre's side.
        if len(crossed) == 2:
            pairs = [tuple(crossed)]
        else:
            centre = sum(self.values[cj][ci] for ci, cj in corners) / 4.0 < 0
            # Corners 1 and 3 on the centre's side are joined through it, so corners 0 and 2 are cut off.
            pairs = [(3, 0), (1, 2)] if inside[1] == centre else [(0, 1), (2, 3)]
        out = []
        for ea, eb in pairs:
            shared = {(0, 1): 1, (1, 2): 2, (2, 3): 3, (3, 0): 0, (0, 3): 0}.get((ea, eb), 0)
            a, b = self.crossing(edges[ea]), self.crossing(edges[eb])
            cx, cy = self.coordinate(corners[shared][0]), self.coordinate(corners[shared][1])
            left = (b[0] - a[0]) * (cy - a[1]) - (b[1] - a[1]) * (cx - a[0]) > 0
            out.append((edges[ea], edges[eb]) if left == inside[shared] else (edges[eb], edges[ea]))
        return out


def simplify_open(points, tolerance):
    if len(points) < 3:
        return list(points)
    (ax, ay), (bx, by) = points[0], points[-1]
    worst, index = -1.0, 0
    for k in range(1, len(points) - 1):
        d = segment_distance(points[k][0], points[k][1], ax, ay, bx, by)
        if d > worst:
            worst, index = d, k
    if worst <= tolerance:
        return [points[0], points[-1]]
    return simplify_open(points[:index + 1], tolerance)[:-1] + simplify_open(points[index:], tolerance)


def simplify_loop(loop, tolerance):
    x0, y0 = loop[0]
    far = max(range(len(loop)), key=lambda k: (loop[k][0] - x0) ** 2 + (loop[k][1] - y0) ** 2)
    first = simplify_open(loop[:far + 1], tolerance)
    second = simplify_open(loop[far:] + [loop[0]], tolerance)
    return first[:-1] + second[:-1]


def join_loops(loops):
    """One ring for the even-odd test: every further loop is spliced in through a doubled bridge."""
    loops = sorted(loops, key=len, reverse=True)
    ring = list(loops[0])
    for loop in loops[1:]:
        a, b = min(((ia, ib) for ia in range(len(ring)) for ib in range(len(loop))),
                   key=lambda p: (ring[p[0]][0] - loop[p[1]][0]) ** 2 + (ring[p[0]][1] - loop[p[1]][1]) ** 2)
        ring = ring[:a + 1] + loop[b:] + loop[:b + 1] + ring[a:]
    return ring


def signed_area(loop):
    return sum(ax * by - bx * ay for (ax, ay), (bx, by) in path_segments(loop, True)) / 2.0


def draw_area(points, closed, radius=AREA_RADIUS):
    """The area's boundary loops, and the single ring that joins them. Loops run with the inside on their
    left, so a hole turns clockwise; holes too small to mean anything are filled."""
    loops = [simplify_loop(loop, SIMPLIFY) for loop in Field(path_segments(points, closed), radius).loops()]
    loops = [loop for loop in loops if not -SMALLEST_HOLE < signed_area(loop) < 0.0]
    return loops, join_loops(loops)


# ---------------------------------------------------------------------------------------------------------
# Placing. A figure whose area, details or dots reach past the play band is moved into it by whole steps of
# PLACE_STEP; one taller than the band is first scaled about its centre. The area keeps its radius: its
# width is part of what makes the level hard.

# A move is whole steps of the tracing grid and of the pictures' pixels, so that a moved figure's area and
# pictures are the same ones, only moved.
PLACE_STEP = 0.125


def extent(shape):
    ys = [p[1] for p in shape]
    return min(ys), max(ys)


def drawn_extent(figure, ring):
    """How far down and up the pictures draw: the area's edge line, the details and the dots, each with
    the pixel that anti-aliasing adds."""
    pixel = 1.0 / PIXELS_PER_UNIT
    reaches = [(extent(ring), AREA_EDGE_PIXELS / 2 * pixel + pixel)]
    reaches += [(extent(detail), DETAIL_PIXELS / 2 * pixel + pixel) for detail in figure.get("details", [])]
    reaches += [((y, y), r + pixel) for _, y, r in figure.get("dots", [])]
    return min(low - reach for (low, _), reach in reaches), max(high + reach for (_, high), reach in reaches)


def transformed(figure, points, scale, centre, shift):
    cx, cy = centre

    def move(x, y):
        return rounded(cx + (x - cx) * scale), rounded(cy + (y - cy) * scale + shift)

    placed = dict(figure, details=[[move(*p) for p in detail] for detail in figure.get("details", [])],
                  dots=[(*move(x, y), rounded(r * scale)) for x, y, r in figure.get("dots", [])])
    return placed, [move(x, y) for x, y in points]


def band_shift(bottom, top):
    """The least move, in whole steps, that brings [bottom, top] into the band."""
    if bottom < BAND_BOTTOM:
        return rounded(math.ceil((BAND_BOTTOM - bottom) / PLACE_STEP) * PLACE_STEP)
    if top > BAND_TOP:
        return -rounded(math.ceil((top - BAND_TOP) / PLACE_STEP) * PLACE_STEP)
    return 0.0


def in_band(figure, points, closed, radius):
    """The figure as it ships, inside the play band: the figure with its details and dots, its points, and
    its area's loops and ring. A figure already inside is left exactly as it is."""
    loops, ring = shipped_area(points, closed, radius)
    bottom, top = drawn_extent(figure, ring)
    if bottom >= BAND_BOTTOM and top <= BAND_TOP:
        return figure, points, loops, ring
    room = BAND_TOP - BAND_BOTTOM - PLACE_STEP  # a step to spare, as the move is rounded up to one
    centre = ((min(x for x, _ in ring) + max(x for x, _ in ring)) / 2, (bottom + top) / 2)
    scale = 1.0
    for _ in range(4):  # the drawn height is nearly linear in the scale, so this settles in one or two
        placed, moved = transformed(figure, points, scale, centre, 0.0)
        loops, ring = shipped_area(moved, closed, radius)
        bottom, top = drawn_extent(placed, ring)
        if top - bottom <= room:
            break
        scale *= (room - 2 * radius) / (top - bottom - 2 * radius)
    placed, moved = transformed(figure, points, scale, centre, band_shift(bottom, top))
    return (placed, moved, *shipped_area(moved, closed, radius))


# ---------------------------------------------------------------------------------------------------------
# Checks.


def check_figure(level_id, points, loops, ring):
    problems = []
    bottom, top = extent(ring)
    if bottom < BAND_BOTTOM or top > BAND_TOP:
        problems.append(f"the draw area reaches from {bottom} to {top}, beyond the play band "
                        f"[{BAND_BOTTOM}, {BAND_TOP}]")
    for x, y in points:
        if abs(x) > FIGURE_LIMIT_X or abs(y) > FIGURE_LIMIT:
            problems.append(f"point ({x}, {y}) lies beyond {FIGURE_LIMIT_X} across or {FIGURE_LIMIT} up or down")
        if not poly_check(x, y, ring):
            problems.append(f"point ({x}, {y}) lies outside the draw area")
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        if math.hypot(bx - ax, by - ay) < 2 * CATCH_RADIUS * 0.6:
            problems.append(f"points ({ax}, {ay}) and ({bx}, {by}) are too close")
    stroke = samples(points)
    margin = min(min(ring_distance(x, y, loop) for loop in loops) for x, y in stroke)
    if any(not poly_check(x, y, ring) for x, y in stroke) or margin < 0.1:
        problems.append(f"the stroke in order leaves the draw area or comes within {margin:.3f} of its edge")
    tightest = 9.0
    for k in range(len(points)):
        skipped = samples(points[:k] + points[k + 1:])
        if any(not poly_check(x, y, ring) for x, y in skipped):
            continue
        reach = min(math.hypot(x - points[k][0], y - points[k][1]) for x, y in skipped)
        tightest = min(tightest, reach)
        if reach < CATCH_RADIUS + 0.05:
            problems.append(f"a stroke skipping point {k + 1} still comes within {reach:.3f} of it")
    for problem in problems:
        print(f"{level_id}: {problem}", file=sys.stderr)
    return not problems, tightest


# ---------------------------------------------------------------------------------------------------------
# Pictures: premultiplied RGBA floats, anti-aliased by coverage from the distance to each shape.


class Canvas:
    def __init__(self, size, pixels_per_unit):
        self.size = size
        self.ppu = pixels_per_unit
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def to_pixels(self, x, y):
        half = self.size / 2.0
        return half + x * self.ppu, half - y * self.ppu

    def blend(self, coverage, colour, alpha):
        r, g, b = colour
        for index, c in coverage.items():
            a = c * alpha
            p = self.pixels[index]
            keep = 1.0 - a
            p[0] = r * a + p[0] * keep
            p[1] = g * a + p[1] * keep
            p[2] = b * a + p[2] * keep
            p[3] = a + p[3] * keep

    def cover_segments(self, segments, half_width, coverage):
        for (ax, ay), (bx, by) in segments:
            reach = half_width + 1.5
            x0, x1 = int(max(0, min(ax, bx) - reach)), int(min(self.size - 1, max(ax, bx) + reach))
            y0, y1 = int(max(0, min(ay, by) - reach)), int(min(self.size - 1, max(ay, by) + reach))
            for py in range(y0, y1 + 1):
                for px in range(x0, x1 + 1):
                    c = half_width + 0.5 - segment_distance(px + 0.5, py + 0.5, ax, ay, bx, by)
                    if c > 0:
                        index = py * self.size + px
                        c = min(c, 1.0)
                        if c > coverage.get(index, 0.0):
                            coverage[index] = c

    def line(self, world_points, width, colour, alpha=1.0, closed=False):
        pts = [self.to_pixels(x, y) for x, y in world_points]
        coverage = {}
        self.cover_segments(path_segments(pts, closed), width / 2.0, coverage)
        self.blend(coverage, colour, alpha)

    def discs(self, world_discs, colour, alpha=1.0):
        coverage = {}
        for x, y, radius in world_discs:
            cx, cy = self.to_pixels(x, y)
            self.cover_segments([((cx, cy), (cx, cy))], radius * self.ppu, coverage)
        self.blend(coverage, colour, alpha)

    def dotted(self, world_points, closed, spacing, radius, colour, alpha):
        pts = [self.to_pixels(x, y) for x, y in world_points]
        coverage = {}
        for (ax, ay), (bx, by) in path_segments(pts, closed):
            n = max(1, int(round(math.hypot(bx - ax, by - ay) / spacing)))
            for i in range(n + 1):
                c = (ax + (bx - ax) * i / n, ay + (by - ay) * i / n)
                self.cover_segments([(c, c)], radius, coverage)
        self.blend(coverage, colour, alpha)

    def fill(self, world_points, colour, alpha):
        pts = [self.to_pixels(x, y) for x, y in world_points]
        coverage = {}
        for py in range(self.size):
            y = py + 0.5
            xs = sorted(ax + (y - ay) * (bx - ax) / (by - ay)
                        for (ax, ay), (bx, by) in path_segments(pts, True) if (ay > y) != (by > y))
            for left, right in zip(xs[0::2], xs[1::2]):
                for px in range(max(0, int(math.ceil(left - 0.5))), min(self.size, int(math.floor(right - 0.5)) + 1)):
                    coverage[py * self.size + px] = 1.0
        self.blend(coverage, colour, alpha)

    def drawn_rows(self, steps=CHANNEL_STEPS):
        """The lowest and highest world y of the rows the PNG keeps anything on."""
        shown = [py for py in range(self.size)
                 if any(round(min(1.0, p[3]) * (steps - 1)) > 0 for p in self.pixels[py * self.size:(py + 1) * self.size])]
        half = self.size / 2.0
        return (half - max(shown) - 1) / self.ppu, (half - min(shown)) / self.ppu

    def png(self, steps=CHANNEL_STEPS):
        """Every channel on `steps` levels: the pictures keep to a small palette, which packs them to about
        half, and at their drawn size the steps do not show."""
        top = steps - 1
        rows = []
        for y in range(self.size):
            row = bytearray([0])
            for p in self.pixels[y * self.size:(y + 1) * self.size]:
                a = round(min(1.0, p[3]) * top)
                if a <= 0:
                    row += b"\0\0\0\0"
                    continue
                colour = (round(min(1.0, c / p[3]) * top) for c in p[:3])
                row += bytes(round(v * 255 / top) for v in (*colour, a))
            rows.append(bytes(row))
        return png_bytes(self.size, self.size, b"".join(rows))


def darker(colour, factor):
    return tuple(c * factor for c in colour)


def lighter(colour, amount):
    return tuple(c + (1.0 - c) * amount for c in colour)


def grey(colour):
    luminance = 0.3 * colour[0] + 0.59 * colour[1] + 0.11 * colour[2]
    return (luminance * 0.55,) * 3


WHITE = (1.0, 1.0, 1.0)


def draw_unsolved(canvas, figure, points, loops, ring):
    # The shading is the ring itself, filled by the same even-odd rule as the game's draw-area test, so
    # what looks drawable is drawable.
    canvas.fill(ring, WHITE, AREA_SHADE)
    for loop in loops:
        canvas.line(loop, AREA_EDGE_PIXELS, WHITE, AREA_EDGE, closed=True)
    canvas.dotted(points, figure.get("closed", False), spacing=13.0, radius=3.2, colour=WHITE, alpha=0.6)


def draw_solved(canvas, figure, points, tint=lambda c: c):
    colour = tint(figure["colour"])
    closed = figure.get("closed", False)
    if closed:
        canvas.fill(points, tint(lighter(figure["colour"], 0.3)), 0.85)
    canvas.line(points, 17.0, tint(darker(figure["colour"], 0.35)), closed=closed)
    canvas.line(points, 10.0, colour, closed=closed)
    for detail in figure.get("details", []):
        canvas.line(detail, DETAIL_PIXELS, tint(darker(figure["colour"], 0.45)))
    if figure.get("dots"):
        canvas.discs(figure["dots"], tint(darker(figure["colour"], 0.3)))


GOLD = (0.98, 0.78, 0.30)


def circle(radius, start=0.0, end=360.0, steps=48):
    return [(radius * math.cos(math.radians(start + (end - start) * k / steps)),
             radius * math.sin(math.radians(start + (end - start) * k / steps))) for k in range(steps + 1)]


def draw_emblem(canvas, figure, points, backdrop, tint):
    """A medal: a beaded gold rim round a backdrop in the group's colour, lit from the upper left, with
    the group's figure on it."""
    canvas.discs([(0.0, 0.0, 2.48)], tint(darker(GOLD, 0.55)))
    canvas.discs([(0.0, 0.0, 2.38)], tint(GOLD))
    canvas.discs([(x, y, 0.07) for x, y in circle(2.2, steps=36)[:-1]], tint(lighter(GOLD, 0.6)))
    canvas.discs([(0.0, 0.0, 2.04)], tint(darker(GOLD, 0.7)))
    canvas.discs([(0.0, 0.0, 1.96)], tint(darker(backdrop, 0.8)))
    for k in range(1, 6):  # a soft light from the upper left, in rings that grow lighter towards it
        canvas.discs([(-0.12 * k, 0.12 * k, 1.96 - 0.22 * k)], tint(lighter(backdrop, 0.08 * k)), 0.7)
    canvas.line(circle(1.78, 105.0, 165.0, 12), 5.0, tint(WHITE), 0.45)
    scale = 0.6
    shrunk = [(x * scale, y * scale) for x, y in points]
    scaled = dict(figure, details=[[(x * scale, y * scale) for x, y in d] for d in figure.get("details", [])],
                  dots=[(x * scale, y * scale, r * scale) for x, y, r in figure.get("dots", [])])
    draw_solved(canvas, scaled, shrunk, tint)


def point_marker():
    canvas = Canvas(64, 160.0)
    canvas.discs([(0.0, 0.0, 0.19)], WHITE)
    return canvas.png()


# ---------------------------------------------------------------------------------------------------------
# Templates.


def rounded(value):
    return round(value, 3)


def level_template(level_id, figure, points, ring, folder):
    art = f"Levels/Figures/{level_id}"
    lines = [
        '{',
        '  "kind": "Level",',
        '  "correctRangeMultiplier": 1.0,',
        f'  "checkPointsColor": {json.dumps([rounded(c) for c in figure["colour"]] + [1.0])},',
        f'  "sortTutorialAlongCurve": {json.dumps(figure.get("sortTutorial", True))},',
        f'  "begin": {{"sprite": "{art}_begin", "pixelsPerUnit": {PIXELS_PER_UNIT}}},',
        f'  "complete": {{"sprite": "{art}_complete", "pixelsPerUnit": {PIXELS_PER_UNIT}, '
        f'"animation": {json.dumps(ANIMATIONS[figure["animation"]])}}},',
        '  "points": [',
        ',\n'.join(f'    {{"position": [{rounded(x)}, {rounded(y)}]}}' for x, y in points),
        '  ],',
        '  "drawArea": [',
        ',\n'.join('    ' + ', '.join(f'[{rounded(x)}, {rounded(y)}]' for x, y in ring[k:k + 6])
                   for k in range(0, len(ring), 6)),
        '  ]',
        '}',
    ]
    (folder / f"{level_id}.json").write_text("\n".join(lines) + "\n")


def figure_points(figure):
    points = figure["points"]
    return NAMED_SHAPES[points]() if isinstance(points, str) else points


def shipped_area(points, closed, radius=AREA_RADIUS):
    """The draw area as the template holds it: its loops and ring at the template's precision."""
    loops, ring = draw_area(points, closed, radius)
    return [[(rounded(x), rounded(y)) for x, y in loop] for loop in loops], [(rounded(x), rounded(y)) for x, y in ring]


def pictures_in_band(level_id, canvases):
    inside = True
    for name, canvas in canvases.items():
        bottom, top = canvas.drawn_rows()
        if bottom < BAND_BOTTOM or top > BAND_TOP:
            print(f"{level_id}: the {name} picture draws from {bottom:.3f} to {top:.3f}, beyond the play band "
                  f"[{BAND_BOTTOM}, {BAND_TOP}]", file=sys.stderr)
            inside = False
    return inside


def make_level(level_id, figure, folder):
    points = [(rounded(x), rounded(y)) for x, y in figure_points(figure)]
    figure, points, loops, ring = in_band(figure, points, figure.get("closed", False),
                                          figure.get("areaRadius", AREA_RADIUS))
    ok, tightest = check_figure(level_id, points, loops, ring)
    figures = LEVELS / "Figures"
    unsolved = Canvas(BEGIN_PIXELS, PIXELS_PER_UNIT)
    draw_unsolved(unsolved, figure, points, loops, ring)
    (figures / f"{level_id}_begin.png").write_bytes(unsolved.png())
    solved = Canvas(PICTURE_PIXELS, PIXELS_PER_UNIT)
    draw_solved(solved, figure, points)
    (figures / f"{level_id}_complete.png").write_bytes(solved.png())
    ok = pictures_in_band(level_id, {"unsolved": unsolved, "solved": solved}) and ok
    level_template(level_id, figure, points, ring, folder)
    print(f"{level_id:4} {figure['name']:12} {len(points):2} points, area {len(ring):3} vertices, "
          f"skip margin {tightest:.2f}")
    return ok


def make_groups():
    groups = LEVELS / "Groups"
    entries = []
    for group in BONUS_GROUPS:
        figure = BONUS_FIGURES[group["emblem"]]
        points = figure_points(figure)
        for suffix, tint in (("complete", lambda c: c), ("shaded", grey)):
            canvas = Canvas(GROUP_PIXELS, GROUP_PIXELS / 5.0)
            draw_emblem(canvas, figure, points, group["backdrop"], tint)
            (groups / f"{group['id']}_{suffix}.png").write_bytes(canvas.png(MEDAL_STEPS))
        entries.append(json.dumps({
            "levelHeader": group["levelHeader"],
            "complete": f"Levels/Groups/{group['id']}_complete",
            "shaded": f"Levels/Groups/{group['id']}_shaded",
            "levels": group["levels"],
        }))
    text = '{\n  "kind": "BonusLevels",\n  "bonusLevels": [\n    ' + ',\n    '.join(entries) + '\n  ]\n}\n'
    (LEVELS / "BonusLevels.json").write_text(text)


def main():
    for folder in (LEVELS, LEVELS / "BonusLevels", LEVELS / "Figures", LEVELS / "Groups"):
        folder.mkdir(parents=True, exist_ok=True)
    only = set(sys.argv[1:])
    ok = True
    for level_id, figure in FIGURES.items():
        if not only or level_id in only:
            ok = make_level(level_id, figure, LEVELS) and ok
    for level_id, figure in BONUS_FIGURES.items():
        if not only or level_id in only:
            ok = make_level(level_id, figure, LEVELS / "BonusLevels") and ok
    if not only:
        make_groups()
        (LEVELS / "Point.png").write_bytes(point_marker())
        brush = {"kind": "Brush", "width": 0.14, "color": [1.0, 1.0, 1.0, 1.0], "sortingLayer": "Line",
                 "sortingOrder": 0}
        (ROOT / "Brush.json").write_text(json.dumps(brush) + "\n")
    if not ok:
        sys.exit("some figures failed their checks")


if __name__ == "__main__":
    main()
