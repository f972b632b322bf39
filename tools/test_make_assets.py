#!/usr/bin/env python3
"""tools/make_assets reproduces the committed assets/ exactly, and replaces nothing but an assets
folder.

Usage: tools/test_make_assets.py   (about a minute: it runs every generator)
"""
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(TOOLS), "assets")
MAKE = os.path.join(TOOLS, "make_assets")


def files_under(folder):
    found = set()
    for base, _dirs, files in os.walk(folder):
        for name in files:
            found.add(os.path.relpath(os.path.join(base, name), folder))
    return found


def write(path, text=""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class MakeAssets(unittest.TestCase):
    def test_regenerating_reproduces_the_assets_exactly_and_drops_stale_files(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "assets")
            # A folder from an older run: its stale files must not survive.
            write(os.path.join(out, "UI", "ui_cfg.json"), "{}")
            write(os.path.join(out, "Centro", "qam_gone", "chip.png"), "stale")
            run = subprocess.run([MAKE, out], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            made, committed = files_under(out), files_under(ASSETS)
            changed = [p for p in sorted(made & committed)
                       if not filecmp.cmp(os.path.join(out, p), os.path.join(ASSETS, p), shallow=False)]
            hint = " (run tools/make_assets and commit assets/)"
            self.assertEqual(sorted(committed - made), [], "committed but made by no generator" + hint)
            self.assertEqual(sorted(made - committed), [], "made but not committed" + hint)
            self.assertEqual(changed, [], "made differently from the committed files" + hint)
            self.assertEqual(os.listdir(tmp), ["assets"], "the work folder was left behind")

    def test_a_folder_that_is_not_an_assets_folder_is_left_alone(self):
        with tempfile.TemporaryDirectory() as tmp:
            write(os.path.join(tmp, "notes.txt"), "mine")
            run = subprocess.run([MAKE, tmp], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("neither empty nor an assets folder", run.stderr)
            self.assertEqual(os.listdir(tmp), ["notes.txt"])


if __name__ == "__main__":
    unittest.main()
