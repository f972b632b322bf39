#!/usr/bin/env python3
"""The level checker rejects each kind of broken level and accepts a sound one."""
import copy
import os
import sys
import unittest

sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_levels as C  # noqa: E402

ROW = lambda key, code, arm: [key, "1", arm, "", "", "", "", "", "0", "f", "0", str(code), "", ""]  # noqa: E731
KINDS = {"hong": ROW("hong", 0, "qam_hong"), "cat": ROW("cat", 5, "qam_cat"), "baoshi": ROW("baoshi", 6, "qam_zuanshi%d")}
UPS = {"yunduo": ["yunduo"]}
DOWNS = {"star": ["star"]}


def bubble(x, y, key="hong", I=0, C_=0, F="N"):
    return {"key": key, "x": x, "y": y, "T": 0, "I": I, "C": C_, "F": F}


GOOD = {
    "ObjChance": [{"Key": "hong", "P": 10}],
    "bubble": [bubble(0, c) for c in range(11)] + [bubble(1, 0, "cat")],
    "sub": [],
    "tile": [{"key": "star", "x": 0, "y": 3, "T": 0}],
    "Star": {"star1": 100, "star2": 200, "star3": 300},
    "LevelType": {"Type": 0, "Number": 1, "Key": "star"},
    "BallNumber": 20,
}


def broken(change):
    doc = copy.deepcopy(GOOD)
    change(doc)
    return doc


class CheckLevelsTest(unittest.TestCase):
    def test_sound_level_passes(self):
        errors, summary = C.check_level(GOOD, KINDS, UPS, DOWNS)
        self.assertEqual(errors, [])
        self.assertEqual(summary["bubbles"], 12)

    def test_each_fault_is_reported(self):
        cases = [
            ("column 10 on an odd row", lambda d: d["bubble"].append(bubble(1, 10)), "not a board cell"),
            ("row 200", lambda d: d["bubble"].append(bubble(200, 0)), "not a board cell"),
            ("two on one cell", lambda d: d["bubble"].append(bubble(0, 5)), "two placements"),
            ("unknown kind", lambda d: d["bubble"].append(bubble(1, 1, "nope")), "unknown key"),
            ("unknown cloud", lambda d: d["bubble"].append(bubble(1, 1, F="fog")), "unknown top piece"),
            ("unknown member", lambda d: d.update(Extra=1), "unknown member"),
            ("text where a number belongs", lambda d: d["bubble"][0].update(x="0"), "not an integer"),
            ("floating bubble", lambda d: d["bubble"].append(bubble(5, 5)), "do not hang"),
            ("too few tiles", lambda d: d["LevelType"].update(Number=2), "goal needs 2"),
            ("tile without bubble", lambda d: d["tile"].__setitem__(0, {"key": "star", "x": 3, "y": 3, "T": 0}),
             "goal needs 1"),
            ("too few cats", lambda d: d.update(LevelType={"Type": 1, "Number": 2, "Key": "cat"}), "goal needs 2"),
            ("no gems", lambda d: d.update(LevelType={"Type": 2, "Number": 1, "Key": "zuanshi"}), "goal needs 1"),
            ("gem part alone", lambda d: d["bubble"].append(bubble(1, 4, "baoshi", I=2, C_=1)), "no gem beside"),
            ("stars not rising", lambda d: d["Star"].update(star2=50), "must rise"),
            ("no shots", lambda d: d.update(BallNumber=0), "BallNumber"),
            ("nothing to shoot", lambda d: d.update(ObjChance=[]), "ObjChance is empty"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                errors, _ = C.check_level(broken(change), KINDS, UPS, DOWNS)
                self.assertTrue(any(expected in e for e in errors), errors)

    def test_gem_with_its_parts_passes(self):
        def add_gem(d):
            d["bubble"].append(bubble(1, 4, "baoshi", C_=1))
            d["bubble"].append(bubble(1, 5, "baoshi", I=1, C_=1))
            d["LevelType"] = {"Type": 2, "Number": 1, "Key": "zuanshi"}
        errors, _ = C.check_level(broken(add_gem), KINDS, UPS, DOWNS)
        self.assertEqual(errors, [])


if __name__ == "__main__":
    unittest.main()
