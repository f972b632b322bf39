#!/usr/bin/env python3
"""Writes the kind tables and the level-map table under assets/qam_CSV/.

Usage: tools/gen_tables.py [assets folder]   (default: the repository's assets/)
"""
import os
import sys

sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli  # noqa: E402
import content_kinds as K  # noqa: E402

BUBBLE_HEADER = ["key", "color", "armature", "name", "score", "c5", "c6", "c7", "body",
                 "armature_file", "file_count", "kind", "c12", "note"]
PIECE_HEADER = ["key", "name", "armature", "c3", "c4", "c5", "armature_file", "file_count", "c8"]


def bubble_rows():
    rows = []
    for key, colour, arm, name, _rgb, _sym in K.PLAIN:
        rows.append([key, str(colour), arm, name, "5", "", "", "", "0", K.armature_file(arm), "0", "0", "",
                     "plain"])
    scores = {1: "20", 4: "300"}
    for key, arm, body, code, name in K.SPECIAL:
        rows.append([key, "0", arm, name, scores.get(code, "0"), "", "", "", body, K.armature_file(arm), "0",
                     str(code), "", "special"])
    gem_file = "Centro/qam_zuanshi%d/qam_zuanshi%d.ExportJson"
    rows.append([K.GEM_KEY, "0", K.GEM_ARMATURE, "gem", "0", "", "", "", "1", gem_file, str(len(K.PLAIN)), "6", "",
                 "coloured by C"])
    rows.append([K.GEM_GOAL_KEY, "0", K.GEM_GOAL_ARMATURE, "gem goal", "0", "", "", "", "none",
                 K.armature_file(K.GEM_GOAL_ARMATURE), "0", "6", "", "goal display only"])
    return rows


def write_csv(path, header, rows):
    with open(path, "w", newline="\n") as f:
        for r in [header] + rows:
            f.write(",".join(r) + "\n")


def main(out):
    d = os.path.join(out, "qam_CSV")
    os.makedirs(d, exist_ok=True)
    write_csv(os.path.join(d, "qam_Bubble.csv"), BUBBLE_HEADER, bubble_rows())
    write_csv(os.path.join(d, "qam_BubbleUp.csv"), PIECE_HEADER,
              [[K.CLOUD_KEY, "cloud", K.CLOUD_ARMATURE, "", "", "", K.armature_file(K.CLOUD_ARMATURE), "0", "0"]])
    write_csv(os.path.join(d, "qam_BubbleDown.csv"), PIECE_HEADER,
              [[K.TILE_KEY, "star tile", K.TILE_ARMATURE, "", "", "", K.armature_file(K.TILE_ARMATURE), "0", "0"]])
    points = []
    for n in range(1, K.LEVEL_COUNT + 1):
        page = (n - 1) // 10 + 1
        x = 180 + 360 * ((n - 1) % 2)
        y = 200 + 110 * ((n - 1) % 10)
        points.append([str(n), "%d.0" % x, "%d.0" % y, "0", str(page)])
    write_csv(os.path.join(d, "qam_Point.csv"), ["level", "x", "y", "v4", "page"], points)


if __name__ == "__main__":
    main(cli.assets_folder(__doc__))
