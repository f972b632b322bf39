#!/usr/bin/env python3
"""Generates the level files assets/qam_Level/Level_<n>.json from a fixed plan.

Deterministic: every level draws from its own small random generator seeded with its number. Its
shots and star thresholds come from tools/level_tuning.json, where tools/level_report --tune keeps
what the autoplay player measured on it, or from a formula for a level it has not measured.
The plan brings in one thing per level first, then combines them on taller boards; see
docs/levels.md for the curve.

Usage: tools/gen_levels.py [assets folder]   (default: the repository's assets/)
"""
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli  # noqa: E402
import board as B  # noqa: E402
import content_kinds as K  # noqa: E402

TUNING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_tuning.json")


class Rng:
    """xorshift32: the same numbers on every Python version."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def below(self, n):
        return self.next() % n

    def chance(self, p):
        return self.next() / 4294967296.0 < p

    def pick(self, items):
        return items[self.below(len(items))]

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


# The first levels bring in one thing each: rows, colours, shape, goal, features {feature: count}.
# Goals: "tile", "cat", "gem" or a plain key (remove bubbles of that colour).
INTRO = [
    (7, 3, "full", "tile", {}),                       # star tiles under the bubbles
    (8, 3, "full", "hong", {}),                       # a colour goal
    (9, 3, "full", "cat", {"cat": 4}),                # cats, freed by dropping them
    (10, 4, "full", "tile", {"air": 8}),              # air bubbles
    (10, 4, "pyramid", "lan", {"rock": 8}),           # rocks
    (11, 4, "full", "tile", {"lightning": 3}),        # lightning
    (11, 4, "diamond", "cat", {"cloud": 10, "cat": 5}),  # clouds over bubbles
    (12, 4, "full", "gem", {"gem": 2}),               # gems
    (12, 4, "full", "tile", {"hole": 2}),             # black holes
    (14, 4, "stripes", "lv", {"air": 6, "rock": 6}),  # two together
    (12, 3, "bands", "huang", {}),                    # broad bands: clear after clear feeds the furballs
    (64, 4, "vines", "lan", {}),                      # the first tall board
]

SHAPES = ["full", "pyramid", "diamond", "stripes", "zigzag", "full"]
GOALS = ["tile", "colour", "cat", "gem"]
FEATURES = ["air", "rock", "lightning", "cloud", "hole"]
PER_FEATURE = {"air": 6, "rock": 6, "lightning": 2, "cloud": 8, "hole": 1}
LEVEL_COUNT = K.LEVEL_COUNT

# How many times skill 3's par (tools/level_tuning.json) a level gives, and how many shots more at
# least: the spare shots shrink along the levels, and a hard level has fewer. The first levels are
# measured by the casual player (skill 1) too, and give it its par with some to spare.
SLACK_FIRST, SLACK_LAST, SLACK_HARD = 1.5, 1.2, 1.05
SPARE = {"intro": 8, "normal": 3, "hard": 1}
CASUAL_SLACK = 1.3
# Star thresholds as shares of the median winning score measured at the level's own shots.
STAR_SHARES = (0.3, 0.8, 1.25)


def is_hard(level):
    """About one level in five, after the first ones, asks more of the player."""
    return level >= 15 and level % 5 == 0


def rows_of(level):
    """Boards grow through each chapter of twenty levels and start lower again in the next, each
    chapter reaching further down than the last; from level 41 the tall boards are vines."""
    chapter, place = divmod(level - 1, 20)
    tallest = [30, 60, 100, 140, 170, 200][min(chapter, 5)]
    lowest = 14 + 3 * chapter
    return int(round(lowest + (tallest - lowest) * (place / 19.0) ** 1.6))


def plan(level):
    """Rows, colours, shape, goal, features and kind ("intro", "normal" or "hard") of a level."""
    if level <= len(INTRO):
        rows, colours, shape, goal, feats = INTRO[level - 1]
        return rows, colours, shape, goal, dict(feats), "intro"
    hard = is_hard(level)
    i = level - len(INTRO)
    rows = rows_of(level)
    colours = min(6, (4 if level <= 20 else 5 if level <= 60 else 6) + (1 if hard else 0))
    shape = "vines" if rows > 60 else SHAPES[i % len(SHAPES)]
    # Every four levels see the four goals, and the hard ones each goal in turn too.
    goal = GOALS[(3 * level) % len(GOALS)]
    if goal == "colour":
        goal = K.PLAIN[i % colours][0]
    # Two features, three from level 41 and four from level 81; a hard level one more.
    count = min(len(FEATURES), (2 if level <= 40 else 3 if level <= 80 else 4) + (1 if hard else 0))
    feats = {}
    for k in range(count):
        f = FEATURES[(level * 2 + level // 5 + k * 3) % len(FEATURES)]
        while f in feats:
            f = FEATURES[(FEATURES.index(f) + 1) % len(FEATURES)]
        feats[f] = PER_FEATURE[f]
    if goal == "cat":
        feats["cat"] = 4 + i // 12
    if goal == "gem":
        feats["gem"] = 2 + i // 25
    scale = max(1, rows // 30)
    feats = {f: n * scale if f in ("air", "rock", "cloud") else n for f, n in feats.items()}
    return rows, colours, shape, goal, feats, "hard" if hard else "normal"


def len_intro():
    """The levels that bring in one thing each."""
    return len(INTRO)


def slack(level, tier):
    """How many times its par a level gives."""
    if tier == "hard":
        return SLACK_HARD
    if tier == "intro":
        return SLACK_FIRST
    place = (level - len(INTRO) - 1) / float(max(1, LEVEL_COUNT - len(INTRO) - 1))
    return SLACK_FIRST + (SLACK_LAST - SLACK_FIRST) * place


def tuning():
    """What the autoplay player measured on each level: {level: {"par": shots, "score": points}}."""
    if not os.path.exists(TUNING):
        return {}
    with open(TUNING) as f:
        return {int(k): v for k, v in json.load(f).get("levels", {}).items()}


def in_shape(shape, rows, r, c):
    w = B.row_width(r)
    mid = (w - 1) / 2.0
    if shape in ("full", "bands"):
        return True
    if shape == "pyramid":  # wide at the top, narrowing downwards
        half = max(1.5, 5.5 - 4.0 * r / max(1, rows - 1))
        return abs(c - mid) <= half
    if shape == "diamond":
        t = abs(r - (rows - 1) / 2.0) / max(1.0, (rows - 1) / 2.0)
        return r < 2 or abs(c - mid) <= 1.5 + 4.0 * (1.0 - t)
    if shape == "stripes":  # every fourth row only has its outer and centre cells
        return r % 4 != 3 or c in (0, w - 1, w // 2)
    if shape == "zigzag":
        phase = (r // 3) % 2
        return r < 2 or (c < w - 3 if phase == 0 else c > 2)
    if shape == "vines":  # strands of two cells with a full bridge every eighth row
        return r < 2 or r % 8 == 0 or (c % 4) in (0, 1)
    raise ValueError(shape)


def connected_to_top(cells):
    """The cells that hang from row 0 through occupied neighbours."""
    seen = set(p for p in cells if p[0] == 0)
    stack = list(seen)
    while stack:
        r, c = stack.pop()
        for n in B.neighbours(r, c):
            if n in cells and n not in seen:
                seen.add(n)
                stack.append(n)
    return seen


def reach_rows(rows):
    """Rows a good player clears: the whole of a short board, the lower part of a tall one."""
    return rows if rows <= 24 else 24 + (rows - 24) // 3


def make_level(level, tuned=None):
    rows, ncol, shape, goal, feats, tier = plan(level)
    rng = Rng(level)
    colours = [p[0] for p in K.PLAIN[:ncol]]
    cells = set((r, c) for r in range(rows) for c in range(B.row_width(r)) if in_shape(shape, rows, r, c))
    cells = connected_to_top(cells)
    low = rows - reach_rows(rows)  # first row of the part the goal lives in

    key = {}
    for r in range(rows):
        for c in range(B.row_width(r)):
            if (r, c) not in cells:
                continue
            if shape == "bands":
                key[(r, c)] = colours[(r // 2) % len(colours)]
                continue
            done = [key[n] for n in B.neighbours(r, c) if n in key]
            key[(r, c)] = rng.pick(done) if done and rng.chance(0.55) else rng.pick(colours)
    cloud = set()
    info = {}  # (r, c) -> (I, C) for gem cells

    def free_cells(min_row=low):
        return sorted(p for p in cells if p[0] >= min_row and key[p] in colours and p not in info)

    def place(kind_key, n, min_row=low):
        spots = free_cells(min_row)
        rng.shuffle(spots)
        for p in spots[:n]:
            key[p] = kind_key
        return spots[:n]

    for _ in range(feats.get("gem", 0)):
        spots = [p for p in free_cells(max(low, 1))
                 if len(B.neighbours(*p)) == 6 and all(n in cells and key[n] in colours and n not in info
                                                       for n in B.neighbours(*p))]
        if not spots:
            break
        centre = rng.pick(spots)
        colour = K.plain_by_key(rng.pick(colours))[1]
        info[centre] = (0, colour)
        key[centre] = K.GEM_KEY
        for i, n in enumerate(B.neighbours(*centre)):
            info[n] = (i + 1, colour)
            key[n] = K.GEM_KEY
    for feat, kind_key in (("air", "kongqi"), ("rock", "shitou"), ("lightning", "shandian"), ("hole", "heidong"),
                           ("cat", "cat")):
        place(kind_key, feats.get(feat, 0), min_row=max(low, 1) if feat in ("hole", "cat") else low)
    spots = free_cells()
    rng.shuffle(spots)
    cloud.update(spots[:feats.get("cloud", 0)])

    tiles = []
    if goal == "tile":
        region = [p for p in cells if p[0] >= low and p not in info]
        region.sort()
        rng.shuffle(region)
        tiles = sorted(region[:max(6, min(18, len(region) // 6))])

    bubbles = []
    for p in sorted(cells):
        I, C = info.get(p, (0, 0))
        bubbles.append({"key": key[p], "x": p[0], "y": p[1], "T": 0, "I": I, "C": C,
                        "F": K.CLOUD_KEY if p in cloud else "N"})

    region_count = sum(1 for p in cells if p[0] >= low)
    if goal == "tile":
        goal_obj = {"Type": 0, "Number": len(tiles), "Key": K.TILE_KEY}
    elif goal == "cat":
        goal_obj = {"Type": 1, "Number": sum(1 for b in bubbles if b["key"] == "cat"), "Key": "cat"}
    elif goal == "gem":
        goal_obj = {"Type": 2, "Number": sum(1 for b in bubbles if b["key"] == K.GEM_KEY and b["I"] == 0),
                    "Key": K.GEM_GOAL_KEY}
    else:
        have = sum(1 for p in cells if p[0] >= low and key[p] == goal)
        # Only popped bubbles count (cut-off ones fall), so ask for half of them.
        goal_obj = {"Type": 1, "Number": max(5, (have // 2) // 5 * 5), "Key": goal}
        if goal_obj["Number"] > have:
            goal_obj["Number"] = have

    measured = (tuned or {}).get(level)
    if measured and measured.get("par"):
        shots = max(int(math.ceil(measured["par"] * slack(level, tier))), measured["par"] + SPARE[tier])
        if measured.get("casualPar"):
            shots = max(shots, int(math.ceil(measured["casualPar"] * CASUAL_SLACK)))
    else:
        rate = 4.5 if shape == "vines" else 3.0
        shots = int(math.ceil(region_count / rate)) + 6 + (2 if level <= 3 else 0)
    r100 = lambda v: max(100, int(round(v / 100.0)) * 100)
    if measured and measured.get("score"):
        stars = dict(zip(("star1", "star2", "star3"), (r100(measured["score"] * share) for share in STAR_SHARES)))
    else:
        stars = {"star1": r100(region_count * 90), "star2": r100(region_count * 160 + shots * 60),
                 "star3": r100(region_count * 230 + shots * 150)}
    if not stars["star1"] < stars["star2"] < stars["star3"]:
        stars["star2"] = stars["star1"] + 100
        stars["star3"] = max(stars["star3"], stars["star2"] + 100)

    return {
        "ObjChance": [{"Key": k, "P": 10} for k in colours],
        "bubble": bubbles,
        "sub": [],
        "tile": [{"key": K.TILE_KEY, "x": r, "y": c, "T": 0} for r, c in tiles],
        "Star": stars,
        "LevelType": goal_obj,
        "BallNumber": shots,
    }


def main(out):
    d = os.path.join(out, "qam_Level")
    os.makedirs(d, exist_ok=True)
    for name in os.listdir(d):
        if name.startswith("Level_") and name.endswith(".json"):
            os.remove(os.path.join(d, name))
    tuned = tuning()
    for level in range(1, LEVEL_COUNT + 1):
        with open(os.path.join(d, "Level_%d.json" % level), "w", newline="\n") as f:
            json.dump(make_level(level, tuned), f, separators=(",", ":"), sort_keys=False)
            f.write("\n")


if __name__ == "__main__":
    main(cli.assets_folder(__doc__))
