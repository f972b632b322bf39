#!/usr/bin/env python3
"""Checks every level file under assets/qam_Level and prints a summary table.

Usage: check_levels.py [assets folder]. Exit status 1 when any level has an error.
"""
import csv
import json
import os
import sys

sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli  # noqa: E402
import board as B  # noqa: E402

LEVEL_KEYS = {"ObjChance", "bubble", "sub", "tile", "Star", "LevelType", "BallNumber"}
MEMBERS = {
    "ObjChance": {"Key": str, "P": int},
    "bubble": {"key": str, "x": int, "y": int, "T": int, "I": int, "C": int, "F": str},
    "sub": {"key": str, "x": int, "y": int, "T": int},
    "tile": {"key": str, "x": int, "y": int, "T": int},
    "Star": {"star1": int, "star2": int, "star3": int},
    "LevelType": {"Type": int, "Number": int, "Key": str},
}


def read_table(path):
    with open(path, newline="") as f:
        rows = [r for r in csv.reader(f) if r]
    return {r[0]: r for r in rows[1:]}


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def check_object(obj, members, where, errors):
    if not isinstance(obj, dict):
        errors.append("%s is not an object" % where)
        return False
    for name, typ in members.items():
        if name not in obj:
            errors.append("%s lacks \"%s\"" % (where, name))
        elif not (is_int(obj[name]) if typ is int else isinstance(obj[name], typ)):
            errors.append("%s: \"%s\" is not %s" % (where, name, "an integer" if typ is int else "a text"))
    for name in obj:
        if name not in members:
            errors.append("%s: unknown member \"%s\"" % (where, name))
    return True


def check_level(doc, kinds, ups, downs):
    errors = []
    if not isinstance(doc, dict):
        return ["the top level is not an object"], {}
    for name in doc:
        if name not in LEVEL_KEYS:
            errors.append("unknown member \"%s\"" % name)
    for name in LEVEL_KEYS:
        if name not in doc:
            errors.append("missing member \"%s\"" % name)
    lists = {}
    for name in ("ObjChance", "bubble", "sub", "tile"):
        items = doc.get(name, [])
        if not isinstance(items, list):
            errors.append("\"%s\" is not a list" % name)
            items = []
        lists[name] = [e for i, e in enumerate(items)
                       if check_object(e, MEMBERS[name], "%s[%d]" % (name, i), errors)]
    for name in ("Star", "LevelType"):
        check_object(doc.get(name, {}), MEMBERS[name], name, errors)
    star = doc.get("Star", {}) if isinstance(doc.get("Star"), dict) else {}
    goal = doc.get("LevelType", {}) if isinstance(doc.get("LevelType"), dict) else {}
    shots = doc.get("BallNumber")
    if not is_int(shots) or shots <= 0:
        errors.append("\"BallNumber\" must be a positive integer")

    for e in lists["ObjChance"]:
        if e.get("Key") not in kinds:
            errors.append("ObjChance: unknown kind \"%s\"" % e.get("Key"))
    if not lists["ObjChance"]:
        errors.append("ObjChance is empty: the launcher has nothing to offer")

    cells = {}
    for name, table in (("bubble", kinds), ("sub", ups), ("tile", downs)):
        seen = set()
        for e in lists[name]:
            r, c = e.get("x"), e.get("y")
            if not (is_int(r) and is_int(c) and B.is_valid(r, c)):
                errors.append("%s \"%s\" at (%s, %s): not a board cell" % (name, e.get("key"), r, c))
                continue
            if (r, c) in seen:
                errors.append("%s: two placements on (%d, %d)" % (name, r, c))
            seen.add((r, c))
            if e.get("key") not in table:
                errors.append("%s at (%d, %d): unknown key \"%s\"" % (name, r, c, e.get("key")))
            if name == "bubble":
                cells[(r, c)] = e
                if e.get("F") != "N" and e.get("F") not in ups:
                    errors.append("bubble at (%d, %d): unknown top piece \"%s\"" % (r, c, e.get("F")))

    # Gem parts (I other than 0) are bodiless: each must sit beside its gem of the same colour.
    gems = 0
    for (r, c), e in cells.items():
        row = kinds.get(e.get("key"))
        if not row or row[11] != "6":
            continue
        if e.get("I") == 0:
            gems += 1
        elif not any(cells.get(n, {}).get("key") == e.get("key") and cells[n].get("I") == 0
                     and cells[n].get("C") == e.get("C") for n in B.neighbours(r, c)):
            errors.append("gem part at (%d, %d) has no gem beside it" % (r, c))

    hanging = set(p for p in cells if p[0] == 0)
    stack = list(hanging)
    while stack:
        p = stack.pop()
        for n in B.neighbours(*p):
            if n in cells and n not in hanging:
                hanging.add(n)
                stack.append(n)
    if len(hanging) != len(cells):
        errors.append("%d bubbles do not hang from row 0" % (len(cells) - len(hanging)))

    number, gtype, gkey = goal.get("Number", 0), goal.get("Type"), goal.get("Key")
    if gtype == 0:
        have = sum(1 for e in lists["tile"] if (e.get("x"), e.get("y")) in cells)
        if gkey not in downs:
            errors.append("goal key \"%s\" is no bottom piece" % gkey)
    elif gtype == 1:
        arm = kinds.get(gkey, [""] * 3)[2]
        if gkey not in kinds:
            errors.append("goal key \"%s\" is no bubble kind" % gkey)
        have = sum(1 for e in cells.values() if kinds.get(e.get("key"), [""] * 3)[2] == arm)
    elif gtype == 2:
        have = gems
    else:
        errors.append("unknown goal type %s" % gtype)
        have = 0
    if not is_int(number) or number <= 0 or number > have:
        errors.append("goal needs %s but the board holds %d" % (number, have))
    s1, s2, s3 = (star.get(k, 0) for k in ("star1", "star2", "star3"))
    if not (is_int(s1) and is_int(s2) and is_int(s3) and 0 < s1 < s2 < s3):
        errors.append("star thresholds must rise: %s %s %s" % (s1, s2, s3))
    rows = 1 + max((p[0] for p in cells), default=-1)
    summary = {"rows": rows, "bubbles": len(cells), "type": gtype, "key": gkey, "goal": number, "have": have,
               "shots": shots, "stars": "%s/%s/%s" % (s1, s2, s3),
               "special": len([e for e in cells.values() if kinds.get(e.get("key"), [""] * 12)[11] != "0"]),
               "clouds": len([e for e in cells.values() if e.get("F") != "N"])}
    return errors, summary


def main(assets):
    kinds = read_table(os.path.join(assets, "qam_CSV", "qam_Bubble.csv"))
    ups = read_table(os.path.join(assets, "qam_CSV", "qam_BubbleUp.csv"))
    downs = read_table(os.path.join(assets, "qam_CSV", "qam_BubbleDown.csv"))
    failed = 0
    level = 1
    print("%5s %5s %7s %4s %-8s %5s %5s %5s %7s %6s  %s" % ("level", "rows", "bubbles", "type", "key", "goal",
                                                          "have", "shots", "special", "clouds", "stars"))
    while True:
        path = os.path.join(assets, "qam_Level", "Level_%d.json" % level)
        if not os.path.exists(path):
            break
        try:
            with open(path) as f:
                doc = json.load(f)
            errors, s = check_level(doc, kinds, ups, downs)
        except (ValueError, OSError) as e:
            errors, s = ["cannot be read: %s" % e], {}
        if s:
            print("%5d %5d %7d %4s %-8s %5s %5d %5s %7d %6d  %s" % (level, s["rows"], s["bubbles"], s["type"], s["key"],
                                                                  s["goal"], s["have"], s["shots"], s["special"],
                                                                  s["clouds"], s["stars"]))
        for e in errors:
            print("  Level_%d.json: %s" % (level, e))
        failed += bool(errors)
        level += 1
    count = level - 1
    points = os.path.join(assets, "qam_CSV", "qam_Point.csv")
    with open(points, newline="") as f:
        map_rows = len([r for r in csv.reader(f) if r]) - 1
    if map_rows != count:
        print("qam_Point.csv has %d levels, the level files %d" % (map_rows, count))
        failed += 1
    cfg = os.path.join(assets, "UI", "ui_cfg.json")
    if os.path.exists(cfg):
        with open(cfg) as f:
            level_count = json.load(f).get("levelCount")
        if level_count != count:
            print("ui_cfg.json levelCount is %s, the level files %d" % (level_count, count))
            failed += 1
    if count == 0:
        print("no level files")
        failed += 1
    print("%d levels, %d with errors" % (count, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(cli.assets_folder(__doc__)))
