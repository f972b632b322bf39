#!/usr/bin/env python3
"""Every script and tool answers --help with its usage at once, and touches nothing.

Usage: tools/test_help.py   (the programs are the executable files under scripts/ and tools/)
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIPPED = {".git", "build", "__pycache__"}


def programs():
    found = []
    for folder in ("scripts", "tools"):
        for base, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED)
            for name in sorted(files):
                path = os.path.join(base, name)
                if os.access(path, os.X_OK):
                    found.append(path)
    return found


def snapshot():
    """Every file of the source tree (builds and git aside) with its size and modification time."""
    seen = {}
    for base, dirs, files in os.walk(ROOT):
        dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith("build-")]
        for name in files:
            path = os.path.join(base, name)
            info = os.lstat(path)
            seen[os.path.relpath(path, ROOT)] = (info.st_size, info.st_mtime_ns)
    return seen


class Help(unittest.TestCase):
    def test_every_program_answers_help_at_once_and_touches_nothing(self):
        found = programs()
        self.assertIn(os.path.join(ROOT, "tools", "make_assets"), found)
        before = snapshot()
        for path in found:
            name = os.path.relpath(path, ROOT)
            with self.subTest(program=name), tempfile.TemporaryDirectory() as cwd:
                run = subprocess.run([path, "--help"], cwd=cwd, capture_output=True, text=True, timeout=20)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertIn("usage", run.stdout.lower(), run.stdout)
                self.assertEqual(os.listdir(cwd), [], "it wrote into its working folder")
        after = snapshot()
        changed = sorted(p for p in set(before) | set(after) if before.get(p) != after.get(p))
        self.assertEqual(changed, [], "--help changed the source tree")


if __name__ == "__main__":
    unittest.main()
