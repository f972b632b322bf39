#!/usr/bin/env python3
"""docs/levels.md is in step with the level files: a row for every level, each measured on the file
as it is now (by the digest the report keeps), and the plot beside it.

Usage: tools/test_level_report.py   (regenerate the report with tools/level_report)
"""
import os
import re
import sys
import types
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
REPORT = os.path.join(ROOT, "docs", "levels.md")


def load_report_tool():
    # The tool is a script without a .py ending: run its source as a module of its own.
    path = os.path.join(TOOLS, "level_report")
    module = types.ModuleType("level_report")
    module.__file__ = path
    with open(path) as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


class LevelReportInStep(unittest.TestCase):
    def test_every_level_file_has_its_row_measured_on_it(self):
        tool = load_report_tool()
        count = tool.level_count()
        self.assertGreater(count, 0)
        self.assertTrue(os.path.exists(REPORT), "no docs/levels.md: run tools/level_report")
        rows = {}
        with open(REPORT) as f:
            for line in f:
                cells = [c.strip() for c in line.strip().strip("|").split("|")]
                match = re.match(r"^(\d+)( \(hard\))?$", cells[0]) if len(cells) > 1 else None
                if match:
                    rows[int(match.group(1))] = cells
        stale = [level for level in range(1, count + 1)
                 if level not in rows or rows[level][-1] != tool.digest(tool.level_path(tool.ASSETS, level))]
        self.assertEqual(stale, [], "levels changed since docs/levels.md was measured: run tools/level_report "
                                    "(--levels A-B for a few)")
        self.assertEqual(sorted(rows), list(range(1, count + 1)), "rows for levels that have no file")
        with open(os.path.join(ROOT, "docs", "levels.png"), "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_a_level_is_described_by_its_goal_size_and_specials(self):
        tool = load_report_tool()
        doc = {"bubble": [{"key": "hong", "x": 0, "y": 0, "I": 0, "F": "N"},
                          {"key": "baoshi", "x": 1, "y": 0, "I": 0, "F": "N"},
                          {"key": "baoshi", "x": 1, "y": 1, "I": 1, "F": "N"},
                          {"key": "cat", "x": 2, "y": 0, "I": 0, "F": "yunduo"}],
               "LevelType": {"Type": 1, "Number": 3, "Key": "cat"}, "BallNumber": 20, "tile": [],
               "ObjChance": [{"Key": "hong"}], "Star": {"star1": 1, "star2": 2, "star3": 3}}
        d = tool.describe(doc, {"hong": 0, "baoshi": 6, "cat": 5})
        self.assertEqual(d["goal"], "3 bubbles (cat)")
        self.assertEqual((d["rows"], d["bubbles"], d["shots"]), (3, 4, 20))
        self.assertEqual(d["specials"], "1 cat, 1 cloud, 1 gem", "a gem's parts are not gems of their own")


if __name__ == "__main__":
    unittest.main()
