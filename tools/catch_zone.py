"""Geometry of the catch-zone buckets, shared by their pictures and their shape files.

The board places the inner buckets (c - 0.25 w3 - 0.5 w2 - 10) and (c + 0.5 w3 + 0.25 w2 + 10): with
the centre and inner pictures equally wide these are symmetric, so both have width 160. Each
picture is wider than its visible cup, which keeps neighbouring cups apart. Bucket and rim pictures
of one size share the same centre.

The board hangs the buckets from Y0 = h3 / 2 + 250 (centre at Y0 - 95, inner at Y0 - 80), just under
the launcher, whose second slot holds a waiting bubble at about (c + 64, 258) with an 18-point
radius. Waiting bubbles collide with everything, so the centre and inner cups must stay under
y = 240: that is what their heights (88 and 64) are for.
"""

# shape number -> picture width, picture height, cup width at the top, colour
BUCKETS = {
    "1": (170, 104, 130, (90, 200, 255)),
    "2": (160, 64, 110, (140, 230, 120)),
    "3": (160, 88, 120, (255, 200, 70)),
}
WALL = 10   # rim wall thickness in points
TOP = 8     # cup top, pixels below the picture top
INSET = 12  # how much narrower the cup is at its bottom on each side


def cup(n):
    """Cup outline in picture pixels (origin top left, y down): top left, top right, bottom right, bottom left."""
    w, h, v, _ = BUCKETS[n]
    m = w / 2.0
    return [(m - v / 2.0, TOP), (m + v / 2.0, TOP), (m + v / 2.0 - INSET, h - 4), (m - v / 2.0 + INSET, h - 4)]


def to_points(n, pts):
    """Picture pixels to points around the picture centre, y up."""
    w, h, _, _ = BUCKETS[n]
    return [(x - w / 2.0, h / 2.0 - y) for x, y in pts]
