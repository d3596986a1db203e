#!/usr/bin/env python3
"""Generates the figures of the levels after the hand-made ones, and rates every shipped level.

    python3 tools/make_figures.py            generate, keep what passes, write tools/generated_figures.json
                                             and the level lists; then run tools/make_levels.py
    python3 tools/make_figures.py rate       the difficulty of every level of the main list, in play order;
                                             fails when a level is easier than the one before it
    python3 tools/make_figures.py order      sorts the main list anew by the templates' difficulty (after
                                             make_levels.py has written them), the tutorial first

A generated figure is a path through its points: drawn in their order it is one stroke. Four families,
each of which only makes paths that can be told apart point by point:
  - rosettes: a closed ring with the same few corners repeated round the centre (flowers, gears, stars);
  - masks: a closed outline, mirrored about the vertical axis (vases, beetles, crowns);
  - zigzags: rows of teeth, the stroke snaking from one row into the next;
  - trails: an open path of random legs and turns that never comes back near itself.
Each candidate is laid out with make_levels.py's own draw area and put through its checks (every point
inside, the stroke in order inside with room to spare, a stroke skipping any one point missing it); the
rest are thrown away. Later levels ask for more points, longer paths, sharper turns and a narrower area.

Difficulty is measured on what the game gets, the points and the draw-area ring of the template:
  points, path length (world units), turning (half turns summed over the corners the stroke takes), and
  the narrowest width of the area along the stroke. DIFFICULTY below weighs them into one figure.
"""
import contextlib
import io
import json
import math
import pathlib
import random
import sys

import make_levels as art

TOOLS = pathlib.Path(__file__).resolve().parent
GENERATED = TOOLS / "generated_figures.json"
CONFIGURATION = art.ROOT / "Configuration.json"

HAND_MADE = 40                 # L1 .. L40 are drawn by hand in make_levels.py
REGULAR_LEVELS = 120
SEED = 20270103

TUTORIAL = ["L1", "L2", "L3"]  # played with the points shown and the hint gliding along: they stay first

# Weights of the difficulty: one point counts 1, a unit of path 0.25, a half turn 1.2, and each tenth of
# a unit the area is narrower than the hand-made levels' (0.85 at its narrowest) 1.0.
DIFFICULTY = dict(points=1.0, length=0.25, turning=1.2, narrowing=10.0)
WIDEST = 0.85

# Bonus groups of generated figures: captions (entry 0 names the group), then per level its family and
# points; the emblem is the group's first level. The medal's backdrop colour goes with the theme.
BONUS_GROUPS = [
    dict(id="Garden", levelHeader=["In the garden", "Daisy"], backdrop=(0.62, 0.85, 0.55),
         levels=[("rosette", 8), ("rosette", 12)]),
    dict(id="Roads", levelHeader=["Winding roads", "Hairpin", "Mountain pass"], backdrop=(0.85, 0.78, 0.62),
         levels=[("trail", 8), ("trail", 10), ("trail", 11)]),
    dict(id="Carnival", levelHeader=["Carnival", "Mask"], backdrop=(0.93, 0.62, 0.78),
         levels=[("mask", 8), ("mask", 12)]),
    dict(id="Peaks", levelHeader=["Mountain peaks", "Ridge", "Sawtooth"], backdrop=(0.70, 0.80, 0.95),
         levels=[("zigzag", 6), ("zigzag", 9), ("zigzag", 10)]),
    dict(id="Snow", levelHeader=["Snowfall", "Snowflake"], backdrop=(0.80, 0.90, 1.00),
         levels=[("rosette", 12), ("rosette", 18)]),
]
BONUS_FIRST = 8                # B1 .. B7 are drawn by hand
BONUS_RADIUS = 0.42


# ---------------------------------------------------------------------------------------------------------
# Families. Each takes the random source and the number of points, and gives the points in stroke order and
# whether the figure is closed, or None when it cannot make that many.


def polar(radius, angle):
    return (radius * math.cos(angle), radius * math.sin(angle))


def rosette(rng, count):
    shapes = [(k, m) for k in range(3, 10) for m in range(2, 7)]
    nearest = min(abs(k * m - count) for k, m in shapes)
    arms, per_arm = rng.choice([(k, m) for k, m in shapes if abs(k * m - count) == nearest])
    radii = [rng.uniform(1.75, 2.2) if j % 2 == 0 else rng.uniform(0.75, 1.35) for j in range(per_arm)]
    offsets = sorted(rng.uniform(0.15, 0.85) for _ in range(per_arm - 1))
    spin = rng.uniform(0, 2 * math.pi)
    sector = 2 * math.pi / arms
    points = [polar(radii[j], spin + sector * (a + ([0.0] + offsets)[j])) for a in range(arms) for j in range(per_arm)]
    return points, True


def mask(rng, count):
    """An outline mirrored about the vertical axis, its corners going out and in down each side. Each
    side starts and ends going out, so a corner next to the axis is never skipped by accident."""
    side = (count - 2) // 2 - (1 - (count - 2) // 2 % 2)
    if side < 3:
        return None
    top, bottom = rng.uniform(1.9, 2.2), -rng.uniform(1.9, 2.2)
    ys = [top - (top - bottom) * (k + 1) / (side + 1) + rng.uniform(-0.08, 0.08) for k in range(side)]
    right = []
    for k, y in enumerate(ys):
        out = k % 2 == 0
        right.append((rng.uniform(1.6, 2.2) if out else rng.uniform(0.5, 0.9), y))
    left = [(-x, y) for x, y in reversed(right)]
    return [(0.0, top)] + right + [(0.0, bottom)] + left, True


def zigzag(rng, count):
    """Rows of teeth, the stroke snaking from one row into the next."""
    rows = 1 if count <= 6 else 2
    per_row = [count // rows + (1 if r < count % rows else 0) for r in range(rows)]
    if max(per_row) > 6:
        return None
    spacing = 4.2 / rows
    tooth = min(1.2, spacing - 0.95) if rows > 1 else rng.uniform(0.8, 1.6)
    points = []
    for r, n in enumerate(per_row):
        middle = 2.1 - spacing * (r + 0.5) if rows > 1 else rng.uniform(-0.5, 0.5)
        xs = [-2.1 + 4.2 * k / (n - 1) + rng.uniform(-0.12, 0.12) for k in range(n)]
        if r % 2:
            xs.reverse()
        up = (r + len(points)) % 2 == 0
        for k, x in enumerate(xs):
            points.append((x, middle + (tooth / 2 if (k % 2 == 0) == up else -tooth / 2)))
    return points, False


def trail(rng, count, sharpness):
    """An open walk: legs of 0.8 to 1.7 units, each turning by 75 to 155 degrees, sharper with `sharpness`."""
    # Legs side by side keep their areas apart by a clear gap (see pinched).
    room = max(clearance(sharpness), 2 * area_radius(sharpness) + 0.1)
    for _ in range(40):
        points = [(rng.uniform(-1.8, 1.8), rng.uniform(-2.0, 2.0))]
        heading = rng.uniform(0, 2 * math.pi)
        while len(points) < count:
            for _ in range(60):
                turn = min(2.7, rng.uniform(1.35 + 0.8 * sharpness, 1.9 + 0.8 * sharpness)) * rng.choice((1, -1))
                dx, dy = polar(rng.uniform(0.8, 1.7), heading + turn)
                nx, ny = points[-1][0] + dx, points[-1][1] + dy
                if abs(nx) <= art.FIGURE_LIMIT_X and abs(ny) <= art.FIGURE_LIMIT and clear_of(points, (nx, ny), room):
                    heading = math.atan2(ny - points[-1][1], nx - points[-1][0])
                    points.append((nx, ny))
                    break
            else:
                break
        if len(points) == count:
            return points, False
    return None


def clearance(sharpness):
    """World units between a point and any leg of the stroke that does not end at it: 0.8 on the first
    figures, 0.66 on the last, whose narrower areas keep legs that close apart all the same."""
    return 0.8 - 0.14 * sharpness


def area_radius(sharpness):
    """How far the draw area reaches from the path: 0.46 on the first figures, 0.32 on the last."""
    return art.rounded(0.46 - 0.14 * sharpness)


def clear_of(points, new, room):
    """Whether the leg to `new` keeps `room` from the earlier points, and `new` from the earlier legs."""
    last = points[-1]
    legs = list(zip(points, points[1:]))
    if any(art.segment_distance(*p, *last, *new) < room for p in points[:-1]):
        return False
    return all(art.segment_distance(*new, *a, *b) >= room for a, b in legs[:-1])


def well_spread(points, closed, room):
    """The cheap half of the checks, before the draw area is traced: neighbours apart, every point clear of
    the legs that do not end at it by `room`, and every corner far enough off the line that skips it."""
    legs = art.path_segments(points, closed)
    for p in points:
        for a, b in legs:
            if p not in (a, b) and art.segment_distance(*p, *a, *b) < room:
                return False
    for a, b in zip(points, points[1:]):
        if math.dist(a, b) < 0.75:
            return False
    return all(art.segment_distance(*points[k], *points[k - 1], *points[k + 1]) >= 0.65
               for k in range(1, len(points) - 1))


def candidate(rng, family, count, sharpness):
    made = trail(rng, count, sharpness) if family == "trail" else FAMILIES[family](rng, count)
    if made is None:
        return None
    points, closed = made
    points = [(art.rounded(x), art.rounded(y)) for x, y in points]
    inside = all(abs(x) <= art.FIGURE_LIMIT_X and abs(y) <= art.FIGURE_LIMIT for x, y in points)
    return (points, closed) if inside and well_spread(points, closed, clearance(sharpness)) else None


FAMILIES = {"rosette": rosette, "mask": mask, "zigzag": zigzag}
NAMES = {"rosette": "Rosette", "mask": "Mask", "zigzag": "Zigzag", "trail": "Trail"}
ANIMATION_CYCLE = ["pulse", "queue", "wobble", "spin", "bounce"]


def colour(rng):
    hue = rng.random()
    r, g, b = (max(0.0, min(1.0, abs((hue * 6 + k) % 6 - 3) - 1)) for k in (0, 4, 2))
    return tuple(art.rounded(0.35 + 0.62 * c) for c in (r, g, b))


def segments_distance(a, b, c, d):
    """The distance between two segments that do not cross."""
    return min(art.segment_distance(*a, *c, *d), art.segment_distance(*b, *c, *d),
               art.segment_distance(*c, *a, *b), art.segment_distance(*d, *a, *b))


def pinched(points, closed, radius):
    """Whether two legs that share no point come so near that their areas all but touch: the outside
    between them would be cut off into a speck, or the area joined by a sliver."""
    legs = art.path_segments(points, closed)
    for i, (a, b) in enumerate(legs):
        for c, d in legs[i + 1:]:
            if {a, b} & {c, d}:
                continue
            gap = segments_distance(a, b, c, d) - 2 * radius
            if -0.06 < gap < 0.06:
                return True
    return False


def laid_out(points, closed, radius):
    """The figure's points and draw-area ring as they ship (placed in the play band), or None when it fails
    make_levels.py's checks there."""
    _, points, loops, ring = art.in_band({}, points, closed, radius)
    if pinched(points, closed, radius):
        return None
    quiet = io.StringIO()
    with contextlib.redirect_stderr(quiet):
        ok, _ = art.check_figure("candidate", points, loops, ring)
    return (points, ring) if ok else None


LARGEST = {"zigzag": 12, "mask": 14}  # beyond these counts the family crowds its own points


def plan(step, steps):
    """What the step-th of `steps` figures asks for: the families and point counts in the order tried
    (a trail may come with two points fewer before a rosette takes its place, for variety), the sharpness
    of its turns and its area's radius."""
    t = step / max(1, steps - 1)
    count = int(round(7 + 11 * t))
    first = ("rosette", "mask", "trail", "zigzag")[step % 4]
    tries = [(f, n) for f, n in ((first, count), ("trail", count), ("trail", count - 2), ("rosette", count))
             if n <= LARGEST.get(f, n)]
    return list(dict.fromkeys(tries)), t, area_radius(t)


def generate(steps, seed):
    rng = random.Random(seed)
    figures = []
    for step in range(steps):
        tries, sharpness, radius = plan(step, steps)
        made = next(filter(None, (first_passing(rng, f, n, sharpness, radius) for f, n in tries)), None)
        if made is None:
            sys.exit(f"no figure for step {step} passed the checks")
        family, points, closed, ring = made
        rating = rate(points, ring)
        figures.append(dict(name=NAMES[family], colour=colour(rng), closed=closed, areaRadius=radius,
                            animation=ANIMATION_CYCLE[step % len(ANIMATION_CYCLE)],
                            points=[list(p) for p in points], difficulty=art.rounded(rating["difficulty"])))
        print(f"  {family:8} {len(points):2} points, radius {radius:.2f}, difficulty {rating['difficulty']:6.2f}",
              file=sys.stderr)
    return figures


def first_passing(rng, family, count, sharpness, radius, attempts=300):
    for _ in range(attempts):
        made = candidate(rng, family, count, sharpness)
        shipped = made and laid_out(*made, radius)
        if shipped:
            return family, shipped[0], made[1], shipped[1]
    return None


# ---------------------------------------------------------------------------------------------------------
# Rating.


def bridges(ring):
    """Edges of the ring that are walked both ways: the cuts that join a hole to the outline."""
    edges = set(zip(ring, ring[1:] + ring[:1]))
    return {e for e in edges if (e[1], e[0]) in edges}


def narrowest_width(points, ring):
    cuts = bridges(ring)
    edges = [e for e in zip(ring, ring[1:] + ring[:1]) if e not in cuts]
    nearest = min(min(art.segment_distance(x, y, *a, *b) for a, b in edges) for x, y in art.samples(points, 0.05))
    return 2 * nearest


def turning(points):
    total = 0.0
    for (ax, ay), (bx, by), (cx, cy) in zip(points, points[1:], points[2:]):
        a = math.atan2(by - ay, bx - ax)
        b = math.atan2(cy - by, cx - bx)
        total += abs((b - a + math.pi) % (2 * math.pi) - math.pi)
    return total / math.pi


def rate(points, ring):
    features = dict(points=len(points),
                    length=sum(math.dist(a, b) for a, b in zip(points, points[1:])),
                    turning=turning(points),
                    width=narrowest_width(points, ring))
    features["difficulty"] = (DIFFICULTY["points"] * features["points"] + DIFFICULTY["length"] * features["length"]
                              + DIFFICULTY["turning"] * features["turning"]
                              + DIFFICULTY["narrowing"] * max(0.0, WIDEST - features["width"]))
    return features


def shipped_list():
    return json.loads(CONFIGURATION.read_text())["Levels"][0]["levels"]


def template_rating(level_id):
    """The features and difficulty of a level as its template has it."""
    template = json.loads((art.LEVELS / f"{level_id}.json").read_text())
    points = [tuple(p["position"]) for p in template["points"]]
    return rate(points, [tuple(v) for v in template["drawArea"]])


def write_level_list(ratings):
    """The main list: the tutorial first, then every other level from the easiest to the hardest."""
    rest = sorted((level_id for level_id in ratings if level_id not in TUTORIAL), key=lambda i: ratings[i])
    configuration = json.loads(CONFIGURATION.read_text())
    configuration["Levels"][0]["levels"] = TUTORIAL + rest
    CONFIGURATION.write_text(json.dumps(configuration, indent=2) + "\n")


def rate_shipped():
    rising = True
    previous = -1.0
    print(f"{'pos':>3} {'level':6} {'points':>6} {'length':>7} {'turns':>6} {'width':>6} {'difficulty':>10}")
    for position, level_id in enumerate(shipped_list(), 1):
        r = template_rating(level_id)
        if position <= len(TUTORIAL):
            mark = "  tutorial: the points and the hint are shown"
        else:
            mark = "" if r["difficulty"] >= previous else "  <- easier than the level before"
            rising = rising and not mark
            previous = r["difficulty"]
        print(f"{position:3} {level_id:6} {r['points']:6} {r['length']:7.2f} {r['turning']:6.2f} {r['width']:6.2f} "
              f"{r['difficulty']:10.2f}{mark}")
    return rising


def hand_made_ratings():
    return {f"L{number}": template_rating(f"L{number}")["difficulty"] for number in range(1, HAND_MADE + 1)}


def bonus_figures(rng):
    figures, groups = {}, []
    number = BONUS_FIRST
    for group in BONUS_GROUPS:
        ids = []
        for k, (family, count) in enumerate(group["levels"]):
            made = first_passing(rng, family, count, 0.3, BONUS_RADIUS, attempts=2000)
            if made is None:
                sys.exit(f"no {family} of {count} points passed the checks for {group['id']}")
            _, points, closed, _ = made
            level_id = f"B{number}"
            figures[level_id] = dict(name=group["levelHeader"][min(k, len(group["levelHeader"]) - 1)],
                                     colour=colour(rng), closed=closed, areaRadius=BONUS_RADIUS,
                                     animation=ANIMATION_CYCLE[number % len(ANIMATION_CYCLE)],
                                     points=[list(p) for p in points])
            ids.append(level_id)
            number += 1
        groups.append(dict(id=group["id"], levelHeader=group["levelHeader"], levels=ids, emblem=ids[0],
                           backdrop=list(group["backdrop"])))
    return figures, groups


def write_generated_file(levels, bonus, groups):
    """One figure or group a line, so that a change to one shows as a change to its line."""
    def block(name, entries, last=False):
        lines = [f'    {json.dumps(key)}: {json.dumps(value)}' for key, value in entries.items()]
        return f'  "{name}": {{\n' + ",\n".join(lines) + "\n  }" + ("" if last else ",")
    group_lines = ",\n".join(f"    {json.dumps(group)}" for group in groups)
    GENERATED.write_text("{\n" + block("levels", levels) + "\n" + block("bonus", bonus) + "\n"
                         + '  "groups": [\n' + group_lines + "\n  ]\n}\n")


def write_generated():
    rng = random.Random(SEED)
    made = sorted(generate(REGULAR_LEVELS - HAND_MADE, rng.random()), key=lambda f: f["difficulty"])
    levels = {f"L{HAND_MADE + 1 + k}": figure for k, figure in enumerate(made)}
    bonus, groups = bonus_figures(rng)
    write_generated_file(levels, bonus, groups)
    write_level_list(hand_made_ratings() | {level_id: figure["difficulty"] for level_id, figure in levels.items()})
    print(f"{len(levels)} regular and {len(bonus)} bonus figures in {GENERATED.name}; now run tools/make_levels.py")


def main():
    if sys.argv[1:] == ["rate"]:
        sys.exit(0 if rate_shipped() else "the difficulty falls somewhere in the level list")
    if sys.argv[1:] == ["order"]:
        write_level_list({level_id: template_rating(level_id)["difficulty"] for level_id in shipped_list()})
        return
    if sys.argv[1:]:
        sys.exit(__doc__)
    write_generated()


if __name__ == "__main__":
    main()
