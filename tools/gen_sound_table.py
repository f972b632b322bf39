#!/usr/bin/env python3
"""Writes assets/qam_sound/qam_sound.json: every sound name the game asks for, mapped to its file.

Usage: tools/gen_sound_table.py [assets folder]   (default: the repository's assets/)
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli  # noqa: E402

# Name and length in seconds (held in the table as "timepiece"); the file is qam_sound/<name>.mp3.
SOUNDS = [
    ("bgm", 9.6), ("btn", 0.07), ("buy", 0.25), ("target", 0.18), ("selectprop", 0.15), ("shoot", 0.12),
    ("wallhit", 0.05), ("eliminate", 0.09), ("noeliminate", 0.1), ("switch", 0.1), ("5combo", 0.5),
    ("complete", 0.4), ("fire_end", 0.6), ("collect", 0.12), ("bonus", 0.15), ("catsave", 0.3), ("fire", 0.4),
    ("bomb", 0.5), ("lightning", 0.35), ("blackhole", 0.6), ("rock", 0.15), ("canhit", 0.08),
    ("b_drop_green", 0.22), ("b_hit_maoqiu1", 0.12), ("starbegin", 0.3), ("star_lighten", 0.3), ("star1", 0.3),
    ("star2", 0.3), ("star3", 0.4), ("win", 0.98), ("lose", 0.88), ("ui_open_chest", 0.45),
    ("ui_info_swoop", 0.25),
]


def main(out):
    d = os.path.join(out, "qam_sound")
    os.makedirs(d, exist_ok=True)
    table = {"qam_soundUrl": [{"open": True, "name": n, "path": "qam_sound/%s.mp3" % n, "timepiece": t}
                              for n, t in SOUNDS]}
    with open(os.path.join(d, "qam_sound.json"), "w", newline="\n") as f:
        json.dump(table, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(cli.assets_folder(__doc__))
