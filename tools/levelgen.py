#!/usr/bin/env python3
"""Writes the level sets and their stages under content/ from fixed seeds.

Every level is a route from the start to the goal made of straight runs and curved segments, each curve a quadratic
Bezier sampled the way the authoring tool samples it (LineSegment::SegmentCount pieces). Its stage is built around
that route: floor slabs wide enough to steer on (narrow bridges later on), bumpers along some edges, walls on the
outside of some corners, line volumes along the route, coins on the way, a key on the key levels, and the stage's own
dominoes beyond the goal that carry the final chain on. Levels grow in length, curvature and narrowness with their
position in the set.

The generator checks what it writes: the route keeps its turns wider than the player can steer, never comes back
near itself, and everything that could be crashed into keeps clear of it. A level whose draw fails a check is drawn
again from the next value of its own generator, so the output depends only on the seeds.

    python3 tools/levelgen.py            # rewrites content/levels/set01, set02 and content/stages
    python3 tools/levelgen.py --check    # regenerates in memory and fails if the files differ
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CONTENT = os.path.join(ROOT, "content")

# Authoring samples per curved segment (LineSegment::SegmentCount).
SEGMENT_COUNT = 10
# The tightest radius the route may turn with. The player turns by speed / maxMoveSpeed x maxDegreesDeltaPerSec per
# second, so it can steer a radius of maxMoveSpeed / (maxDegreesDeltaPerSec in radians) at any speed; this keeps
# a good margin over that figure (read from content/settings/application.json below).
TURN_MARGIN = 1.5
# Half the width of the strip along the route that must be floor (a domino is 0.6 wide) and the clearance every
# wall, bumper and stage domino keeps from the route.
FLOOR_MARGIN = 0.5
OBSTACLE_CLEARANCE = 0.6
# Route parts further apart than this along the route must stay this far apart in space.
SEPARATION_ARC = 4.0
SEPARATION = 2.6

FLOOR_THICKNESS = 0.5
PIECE_SPACING = 0.3
# The first stage domino stands beyond the goal's trigger, within reach of the last placed piece.
STAGE_DOMINO_OFFSET = 0.5
GOAL_DEPTH_FLOOR = 1.0


class Rng:
    """A 32-bit xorshift generator: the same numbers on every machine and Python version."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1
        for _ in range(8):
            self.next()

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x & 0xFFFFFFFF
        return self.state

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() / 4294967296.0)

    def chance(self, p):
        return self.uniform(0.0, 1.0) < p

    def pick(self, items):
        return items[self.next() % len(items)]


def direction(h):
    return (math.sin(h), math.cos(h))


def right_of(h):
    return (math.cos(h), -math.sin(h))


def add(a, b, s=1.0):
    return (a[0] + b[0] * s, a[1] + b[1] * s)


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def heading_of(a, b):
    return math.atan2(b[0] - a[0], b[1] - a[1])


def bezier(p0, c, p1, t):
    u = 1.0 - t
    return (u * u * p0[0] + 2 * u * t * c[0] + t * t * p1[0], u * u * p0[1] + 2 * u * t * c[1] + t * t * p1[1])


def min_radius(points):
    """The tightest local radius of a polyline: mean neighbouring segment length over the turn at each point."""
    tightest = float("inf")
    for i in range(1, len(points) - 1):
        a, b, c = points[i - 1], points[i], points[i + 1]
        h1, h2 = heading_of(a, b), heading_of(b, c)
        turn = abs((h2 - h1 + math.pi) % (2 * math.pi) - math.pi)
        if turn < 1e-6:
            continue
        tightest = min(tightest, (dist(a, b) + dist(b, c)) * 0.5 / turn)
    return tightest


def densify(points, step):
    """Points along the polyline no further apart than step, with their arc length."""
    out = [(points[0], 0.0)]
    s = 0.0
    for a, b in zip(points, points[1:]):
        n = max(1, int(math.ceil(dist(a, b) / step)))
        for k in range(1, n + 1):
            t = k / n
            out.append(((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), s + dist(a, b) * t))
        s += dist(a, b)
    return out


def point_segment_distance(p, a, b):
    ab = (b[0] - a[0], b[1] - a[1])
    length2 = ab[0] * ab[0] + ab[1] * ab[1]
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / length2))
    return dist(p, (a[0] + ab[0] * t, a[1] + ab[1] * t))


def box_distance(p, box):
    """Distance in the ground plane from p to a box {center, size, rotationY} (0 inside)."""
    cx, cz = box["center"][0], box["center"][2]
    h = math.radians(box["rotationY"])
    dx, dz = p[0] - cx, p[1] - cz
    r, f = right_of(h), direction(h)
    lx, lz = dx * r[0] + dz * r[1], dx * f[0] + dz * f[1]
    ex = max(0.0, abs(lx) - box["size"][0] * 0.5)
    ez = max(0.0, abs(lz) - box["size"][2] * 0.5)
    return math.hypot(ex, ez)


def inside_box(p, box, inset):
    cx, cz = box["center"][0], box["center"][2]
    h = math.radians(box["rotationY"])
    dx, dz = p[0] - cx, p[1] - cz
    r, f = right_of(h), direction(h)
    lx, lz = dx * r[0] + dz * r[1], dx * f[0] + dz * f[1]
    return abs(lx) <= box["size"][0] * 0.5 - inset and abs(lz) <= box["size"][2] * 0.5 - inset


def on_floor(p, floors, margin):
    """p and every point margin away from it lie on some floor (checked at eight directions)."""
    probes = [p] + [add(p, (math.cos(a), math.sin(a)), margin) for a in [k * math.pi / 4 for k in range(8)]]
    return all(any(inside_box(q, f, 0.0) for f in floors) for q in probes)


def r4(v):
    return round(v + 0.0, 4)


def vec3(p, y=0.0):
    return [r4(p[0]), r4(y), r4(p[1])]


class Level:
    def __init__(self):
        self.points = []  # 2D route points
        self.segments = []  # (kind, start, end, control)
        self.floors = []
        self.walls = []
        self.bumpers = []
        self.lines = []
        self.dominoes = []
        self.coins = []
        self.keys = []
        self.goal_width = 0.0


def box(center, size, heading, y):
    return {"center": vec3(center, y), "size": [r4(size[0]), r4(size[1]), r4(size[2])],
            "rotationY": r4(math.degrees(heading))}


def strip_boxes(points, width, extend, thickness, y):
    """Boxes covering a polyline, one per piece, each made longer so neighbours overlap on the outside of turns."""
    out = []
    for a, b in zip(points, points[1:]):
        length = dist(a, b)
        if length < 1e-6:
            continue
        mid = ((a[0] + b[0]) * 0.5, (a[1] + b[1]) * 0.5)
        out.append(box(mid, (width, thickness, length + 2 * extend), heading_of(a, b), y))
    return out


def plan_route(rng, difficulty, position, min_turn):
    """A list of ('straight', length, width) and ('curve', degrees, leg, width) pieces."""
    base_width = 3.0 - 1.1 * difficulty
    length_goal = 9.0 + 20.0 * difficulty + rng.uniform(-1.0, 1.5)
    pieces = [("straight", rng.uniform(2.5, 3.5), base_width)]
    total = pieces[0][1]
    if position == 0:
        return [("straight", 8.0, 3.0)]
    curve_chance = 0.45 + 0.4 * difficulty
    sharp_chance = 0.15 + 0.7 * difficulty
    bridge_chance = 0.0 if difficulty < 0.25 else 0.15 + 0.3 * difficulty
    last_turn = 0
    while total < length_goal:
        if rng.chance(curve_chance) or position == 1:
            degrees = 90.0 if rng.chance(sharp_chance) else rng.pick([30.0, 45.0, 60.0])
            # Alternate mostly, so the route winds instead of circling back.
            sign = -last_turn if last_turn and rng.chance(0.7) else rng.pick([-1, 1])
            last_turn = sign
            # A symmetric quadratic Bezier turning by degrees is tightest at its middle: radius = leg x cos(turn/2).
            leg = max(min_turn / math.cos(math.radians(degrees) * 0.5) * 1.05, rng.uniform(2.0, 3.4))
            pieces.append(("curve", sign * degrees, leg, max(base_width, 2.0)))
            total += 2 * leg
        if rng.chance(bridge_chance):
            length = rng.uniform(2.0, 3.5 + 2.0 * difficulty)
            pieces.append(("straight", length, 1.4))
        else:
            length = rng.uniform(1.5, 4.0)
            pieces.append(("straight", length, base_width))
        total += length
    if pieces[-1][0] != "straight" or pieces[-1][1] < 2.5 or pieces[-1][2] < 1.8:
        pieces.append(("straight", 2.5, max(base_width, 1.8)))
    return pieces


def build_route(pieces):
    """Route points (with the curve samples), segments and the width at each piece."""
    p, h = (0.0, 0.0), 0.0
    points = [p]
    segments = []
    spans = []  # (points of the piece, width, kind, turn sign)
    for piece in pieces:
        if piece[0] == "straight":
            _, length, width = piece
            end = add(p, direction(h), length)
            segments.append(("Straight", p, end, (0.0, 0.0)))
            spans.append(([p, end], width, "straight", 0))
            points.append(end)
            p = end
        else:
            _, degrees, leg, width = piece
            control = add(p, direction(h), leg)
            h2 = h + math.radians(degrees)
            end = add(control, direction(h2), leg)
            samples = [bezier(p, control, end, k / SEGMENT_COUNT) for k in range(SEGMENT_COUNT + 1)]
            segments.append(("Curve", p, end, control))
            spans.append((samples, width, "curve", 1 if degrees > 0 else -1))
            points.extend(samples[1:])
            p, h = end, h2
    return points, segments, spans, h


def stage_domino_path(rng, goal, heading, difficulty):
    """Where the stage's dominoes stand beyond the goal: a stem, then a straight run, an arc or a wave."""
    count = int(8 + 26 * difficulty + rng.uniform(0, 6))
    shape = "straight" if difficulty < 0.1 else rng.pick(["straight", "arc", "arc", "wave"])
    radius = 2.2
    turn = rng.pick([-1, 1])
    stem = 5
    p = add(goal, direction(heading), STAGE_DOMINO_OFFSET)
    h = heading
    out = []
    for i in range(count):
        out.append((p, h))
        if i >= stem and shape == "arc" and i < stem + int(math.pi / 2 * radius / PIECE_SPACING):
            h += turn * PIECE_SPACING / radius
        elif i >= stem and shape == "wave":
            h = heading + turn * math.radians(35) * math.sin((i - stem) * PIECE_SPACING / 1.6)
        p = add(p, direction(h), PIECE_SPACING)
    return out


def check_route(points, min_turn):
    if min_radius(points) < min_turn:
        return False
    dense = densify(points, 0.25)
    for i, (a, sa) in enumerate(dense):
        for b, sb in dense[i + 1:]:
            if sb - sa > SEPARATION_ARC and dist(a, b) < SEPARATION:
                return False
    return True


def generate_level(rng, difficulty, position, has_key, min_turn):
    for _ in range(200):
        level = try_level(rng, difficulty, position, has_key, min_turn)
        if level is not None:
            return level
    raise RuntimeError(f"no valid draw for level at position {position}")


def try_level(rng, difficulty, position, has_key, min_turn):
    pieces = plan_route(rng, difficulty, position, min_turn)
    points, segments, spans, final_heading = build_route(pieces)
    if not check_route(points, min_turn):
        return None
    level = Level()
    level.points = points
    level.segments = segments
    goal = points[-1]
    route_dense = densify(points, 0.2)

    # Floors: one slab per straight, one per curve sample piece, made longer to close the joins; a cap behind the
    # start.
    for idx, (span, width, kind, _) in enumerate(spans):
        if kind == "straight":
            neighbours = [spans[j][1] for j in (idx - 1, idx + 1) if 0 <= j < len(spans)]
            extend = min([width] + neighbours) * 0.5
            level.floors += strip_boxes(span, width, extend, FLOOR_THICKNESS, -FLOOR_THICKNESS * 0.5)
        else:
            level.floors += strip_boxes(span, width, width * 0.5 * 0.2 + 0.05, FLOOR_THICKNESS,
                                        -FLOOR_THICKNESS * 0.5)
    start_cap = add((0.0, 0.0), direction(0.0), -0.75)
    level.floors.append(box(start_cap, (spans[0][1], FLOOR_THICKNESS, 1.5), 0.0, -FLOOR_THICKNESS * 0.5))

    # The stage's dominoes beyond the goal, on their own floor.
    chain = stage_domino_path(rng, goal, final_heading, difficulty)
    chain_points = [goal] + [c[0] for c in chain]
    level.floors += strip_boxes(chain_points, 1.8, 0.5, FLOOR_THICKNESS, -FLOOR_THICKNESS * 0.5)
    for p, h in chain:
        level.dominoes.append({"position": vec3(p), "rotationY": r4(math.degrees(h))})
    # The domino chain must not swing back over the route.
    for p, _ in chain:
        for q, s in route_dense:
            if s < route_dense[-1][1] - 3.0 and dist(p, q) < SEPARATION:
                return None

    # Walls on the outside of sharp corners, bumpers along some straights.
    for span, width, kind, sign in spans:
        if kind == "curve" and difficulty > 0.2 and rng.chance(0.65):
            outer = -sign
            for a, b in zip(span, span[1:]):
                h = heading_of(a, b)
                mid = ((a[0] + b[0]) * 0.5, (a[1] + b[1]) * 0.5)
                c = add(mid, right_of(h), outer * (width * 0.5 - 0.15))
                level.walls.append(box(c, (0.3, 0.8, dist(a, b) + 0.12), h, 0.4))
        elif kind == "straight" and width >= 1.8 and difficulty > 0.1 and rng.chance(0.35 + 0.3 * difficulty):
            a, b = span
            h = heading_of(a, b)
            mid = ((a[0] + b[0]) * 0.5, (a[1] + b[1]) * 0.5)
            for side in (-1, 1):
                c = add(mid, right_of(h), side * (width * 0.5 - 0.1))
                level.bumpers.append(box(c, (0.2, 0.6, dist(a, b)), h, 0.3))

    # Line volumes along the route.
    level.lines = strip_boxes(points, 0.5, 0.05, 1.0, 0.5)

    # Coins on the way and a key on the key levels, never inside the goal's approach.
    length = route_dense[-1][1]
    if position > 0:
        rows = 1 + int(difficulty * 3)
        for r in range(rows):
            at = rng.uniform(2.0, max(2.5, length - 4.0))
            for k in range(rng.pick([3, 4, 5])):
                s = at + k * 0.8
                if s > length - 2.0:
                    break
                level.coins.append({"position": vec3(point_at(route_dense, s), 0.5), "value": 1})
    if has_key:
        level.keys.append({"position": vec3(point_at(route_dense, length * rng.uniform(0.45, 0.75)), 0.5)})

    level.goal_width = r4(min(width_at_end(spans), 2.4))
    return level if validate(level) else None


def width_at_end(spans):
    return spans[-1][1]


def point_at(dense, s):
    for (a, sa), (b, sb) in zip(dense, dense[1:]):
        if sb >= s:
            t = 0.0 if sb == sa else (s - sa) / (sb - sa)
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    return dense[-1][0]


def validate(level):
    dense = densify(level.points, 0.2)
    for p, _ in dense:
        if not on_floor(p, level.floors, FLOOR_MARGIN):
            return False
        for obstacle in level.walls + level.bumpers:
            if box_distance(p, obstacle) < OBSTACLE_CLEARANCE:
                return False
    return True


def level_json(level, stage_path):
    segments = []
    for kind, a, b, c in level.segments:
        segments.append({"startPoint": vec3(a), "endPoint": vec3(b), "controlPoint": vec3(c), "lineType": kind})
    return {
        "master": {
            "linePoints": [vec3(p) for p in dedupe(level.points)],
            "stageTemplate": stage_path,
            "goalWidth": level.goal_width,
        },
        "segments": segments,
    }


def dedupe(points):
    out = [points[0]]
    for p in points[1:]:
        if dist(p, out[-1]) > 1e-6:
            out.append(p)
    return out


def stage_json(level, name):
    stage = {"name": name, "floors": level.floors}
    if level.walls:
        stage["walls"] = level.walls
    if level.bumpers:
        stage["bumpers"] = level.bumpers
    stage["lineTriggers"] = level.lines
    stage["dominoes"] = level.dominoes
    if level.coins:
        stage["coins"] = level.coins
    if level.keys:
        stage["keys"] = level.keys
    return stage


def default_key_levels():
    """The built-in keyLevels: every number from 2 to 45 except those leaving remainder 1 when divided by 3."""
    return [n for n in range(2, 46) if n % 3 != 1]


def steerable_radius():
    with open(os.path.join(CONTENT, "settings", "application.json")) as f:
        player = json.load(f)["playerSettings"]
    return player["_maxMoveSpeed"] / math.radians(player["_maxDegreesDeltaPerSec"])


# (folder, count, seed): the first set is a short alternative, the second is the default (levelMastersIndex 1).
SETS = [("set01", 15, 1701), ("set02", 50, 2024)]


def generate():
    """Every file to write: {relative path: JSON value}."""
    files = {}
    min_turn = steerable_radius() * TURN_MARGIN
    keys = set(default_key_levels())
    for number, (folder, count, seed) in enumerate(SETS, start=1):
        paths = []
        for i in range(count):
            rng = Rng(seed * 1000 + i)
            difficulty = i / (count - 1)
            level = generate_level(rng, difficulty, i, (i + 1) in keys, min_turn)
            name = f"Level{i + 1:02}"
            stage_path = f"stages/{folder}/Stage{i + 1:02}"
            files[f"levels/{folder}/{name}.json"] = level_json(level, stage_path)
            files[f"{stage_path}.json"] = stage_json(level, f"{folder.capitalize()}Stage{i + 1:02}")
            paths.append(f"levels/{folder}/{name}")
        files[f"levels/LevelMasters{number:02}.json"] = {"assets": paths}
    return files


def dump(value):
    return json.dumps(value, indent=1, separators=(",", ": ")) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if the written files differ from a fresh run")
    args = parser.parse_args()
    files = generate()
    stale = []
    for rel, value in sorted(files.items()):
        path = os.path.join(CONTENT, rel)
        text = dump(value)
        if args.check:
            if not os.path.exists(path) or open(path).read() != text:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    if args.check and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"{'checked' if args.check else 'wrote'} {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
