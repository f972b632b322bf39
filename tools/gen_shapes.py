#!/usr/bin/env python3
"""Writes the physics shape files under assets/qam_box2d/ (format: docs/formats/shapes.md).

Usage: tools/gen_shapes.py [assets folder]   (default: the repository's assets/)
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli  # noqa: E402
import catch_zone as Z  # noqa: E402

GEM_RADIUS = 84.0  # points; the gem picture's hexagon (180 px picture, 0.47 of it)


def point(p):
    return "<string>{%s,%s}</string>" % (fmt(p[0]), fmt(p[1]))


def fmt(v):
    v = round(v, 2)
    return ("%d" % v) if v == int(v) else ("%g" % v)


def fixture(polygons=None, circle=None, density=1.0, friction=0.2, restitution=0.0, category=1, mask=65535,
            sensor=False):
    lines = ["<dict>"]
    lines.append("<key>fixture_type</key><string>%s</string>" % ("CIRCLE" if circle else "POLYGON"))
    lines.append("<key>density</key><real>%s</real>" % fmt(density))
    lines.append("<key>friction</key><real>%s</real>" % fmt(friction))
    lines.append("<key>restitution</key><real>%s</real>" % fmt(restitution))
    lines.append("<key>filter_categoryBits</key><integer>%d</integer>" % category)
    lines.append("<key>filter_maskBits</key><integer>%d</integer>" % mask)
    lines.append("<key>filter_groupIndex</key><integer>0</integer>")
    lines.append("<key>isSensor</key>%s" % ("<true/>" if sensor else "<false/>"))
    if circle:
        lines.append("<key>circle</key><dict><key>radius</key><real>%s</real>"
                     "<key>position</key><string>{0,0}</string></dict>" % fmt(circle))
    else:
        lines.append("<key>polygons</key><array>")
        for poly in polygons:
            lines.append("<array>" + "".join(point(p) for p in poly) + "</array>")
        lines.append("</array>")
    lines.append("</dict>")
    return "\n".join(lines)


def shape_file(bodies):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>",
           "<key>metadata</key><dict><key>format</key><integer>1</integer>"
           "<key>ptm_ratio</key><real>32</real></dict>", "<key>bodies</key>", "<dict>"]
    for name, fixtures in bodies:
        out.append("<key>%s</key>" % name)
        out.append("<dict><key>anchorpoint</key><string>{0.5,0.5}</string><key>fixtures</key><array>")
        out.extend(fixtures)
        out.append("</array></dict>")
    out += ["</dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def walls(n):
    """The two side walls of a cup, each a convex quadrilateral just outside the cup outline."""
    tl, tr, br, bl = Z.cup(n)
    w = Z.WALL
    left = [(tl[0] - w, tl[1]), tl, bl, (bl[0] - w, bl[1])]
    right = [tr, (tr[0] + w, tr[1]), (br[0] + w, br[1]), br]
    return [Z.to_points(n, left), Z.to_points(n, right)]


def inside(n):
    """The lower part of the cup: a bubble that reaches it is caught."""
    tl, tr, br, bl = Z.cup(n)
    t = 0.45
    a = (tl[0] + (bl[0] - tl[0]) * t, tl[1] + (bl[1] - tl[1]) * t)
    b = (tr[0] + (br[0] - tr[0]) * t, tr[1] + (br[1] - tr[1]) * t)
    return [Z.to_points(n, [a, b, br, bl])]


def main(out):
    d = os.path.join(out, "qam_box2d")
    os.makedirs(d, exist_ok=True)

    def write(name, text):
        with open(os.path.join(d, name), "w", newline="\n") as f:
            f.write(text)

    write("bubble.plist", shape_file([("bubble", [fixture(circle=32, density=1.2, friction=0, category=2)])]))
    hexagon = [(GEM_RADIUS * math.cos(math.radians(90 + 60 * i)), GEM_RADIUS * math.sin(math.radians(90 + 60 * i)))
               for i in range(6)]
    write("gem.plist", shape_file([("gem", [fixture([hexagon], density=1.2, friction=0, category=2)])]))
    for n in Z.BUCKETS:
        write("%s-01.plist" % n, shape_file([("%s-01" % n, [fixture(inside(n), density=0, friction=0.5)])]))
        write("%s-02.plist" % n, shape_file([("%s-02" % n, [fixture(walls(n), density=0, friction=0.2,
                                                                      restitution=0.4)])]))


if __name__ == "__main__":
    main(cli.assets_folder(__doc__))
