"""The effect pictures the armatures animate: sparkles, rings, glows, fragments, stars, puffs and the
few props that have no picture of their own elsewhere (finger, gift box, swirl, rays, lightning).

Same look as the rest of the game's art (tools/raster.py): soft gradients, rounded shapes, a light
rim and a glossy highlight, bright candy colours. White effects stay white so that they read on
every bubble colour; tinted ones take the bubble's colour.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import raster as R  # noqa: E402

WHITE = (1.0, 1.0, 1.0, 1.0)
GOLD = R.rgb(255, 204, 64)


def radial(colour, cx, cy, r, power=1.6):
    """A colour that fades from full at the centre to nothing at radius r."""
    def paint(x, y):
        t = R.clamp(1.0 - math.hypot(x - cx, y - cy) / r)
        return (colour[0], colour[1], colour[2], colour[3] * t ** power)
    return paint


def spark(colour=WHITE):
    c = R.Canvas(24, 24)
    c.draw(R.circle(12, 12, 11), radial(colour, 12, 12, 11, 2.2))
    pts = []
    for i in range(8):
        r = 11.5 if i % 2 == 0 else 2.6
        a = -math.pi / 2 + i * math.pi / 4
        pts.append((12 + r * math.cos(a), 12 + r * math.sin(a)))
    c.draw(R.polygon(pts), R.mix(colour, WHITE, 0.6))
    c.draw(R.circle(12, 12, 2.4), WHITE)
    return c


def ring(colour=WHITE, size=64):
    h = size / 2.0
    c = R.Canvas(size, size)
    c.draw(R.subtract(R.circle(h, h, h - 1), R.circle(h, h, h - 7)), radial(colour, h, h, h * 1.4, 0.5))
    c.draw(R.subtract(R.circle(h, h, h - 3), R.circle(h, h, h - 5)), R.mix(colour, WHITE, 0.7))
    return c


def glow(colour=WHITE, size=64):
    h = size / 2.0
    c = R.Canvas(size, size)
    c.draw(R.circle(h, h, h), radial(colour, h, h, h, 1.8))
    return c


def dot(colour, size=16):
    h = size / 2.0
    c = R.Canvas(size, size)
    c.draw(R.circle(h, h, h - 1), R.darker(colour, 0.2))
    c.draw(R.circle(h, h, h - 2.2), lambda x, y: R.mix(R.lighter(colour, 0.5), colour, R.clamp((y - 2) / size)))
    c.draw(R.ellipse(h - 0.25 * h, h - 0.35 * h, 0.35 * h, 0.2 * h), (1, 1, 1, 0.6))
    return c


def chip(colour):
    """A small rounded fragment with a lit edge: crumbs of rock, shards of gems, bits of bubble."""
    c = R.Canvas(16, 16)
    pts = [(3, 6), (8, 2), (13, 5), (12, 12), (6, 14), (2, 10)]
    c.draw(R.polygon(pts), R.darker(colour, 0.25))
    c.draw(R.polygon([(4, 6.5), (8, 3.5), (11.5, 5.5), (10.5, 11), (6, 12.5), (3.5, 9.5)]),
           lambda x, y: R.mix(R.lighter(colour, 0.4), colour, R.clamp((x + y - 6) / 16.0)))
    return c


def star(fill=GOLD, size=64, rim=None):
    h = size / 2.0
    c = R.Canvas(size, size)
    c.draw(R.polygon(R.star_points(h, h + 1.5, h - 2, h * 0.45)), (0, 0, 0, 0.18))
    c.draw(R.polygon(R.star_points(h, h, h - 2, h * 0.45)), rim or R.darker(fill, 0.3))
    c.draw(R.polygon(R.star_points(h, h, h - 5, h * 0.45 - 2)),
           lambda x, y: R.mix(R.lighter(fill, 0.45), fill, R.clamp((y - 4) / float(size))))
    c.draw(R.ellipse(h - 0.22 * h, h - 0.3 * h, 0.24 * h, 0.13 * h), (1, 1, 1, 0.6))
    return c


def rays(colour=R.rgb(255, 240, 170), size=128, count=12):
    h = size / 2.0
    c = R.Canvas(size, size)
    for i in range(count):
        a = 2 * math.pi * i / count
        da = math.pi / count * 0.45
        pts = [(h + 6 * math.cos(a + math.pi / 2), h + 6 * math.sin(a + math.pi / 2)),
               (h + h * math.cos(a - da), h + h * math.sin(a - da)),
               (h + h * math.cos(a + da), h + h * math.sin(a + da)),
               (h + 6 * math.cos(a - math.pi / 2), h + 6 * math.sin(a - math.pi / 2))]
        c.draw(R.polygon(pts), radial(colour, h, h, h, 0.9))
    return c


def puff(colour=WHITE):
    c = R.Canvas(40, 36)
    parts = [(13, 21, 10), (22, 15, 12), (29, 22, 9), (20, 24, 10)]
    for x, y, r in parts:
        c.draw(R.circle(x, y + 1.5, r), R.rgb(90, 100, 160, 0.25))
    for x, y, r in parts:
        c.draw(R.circle(x, y, r), lambda px,
               py: R.mix(colour, R.mix(colour, R.rgb(200, 210, 240), 0.5), R.clamp((py - 4) / 30.0)))
    return c


def bolt(length=256, height=48):
    """A horizontal lightning strike with a soft blue halo."""
    c = R.Canvas(length, height)
    m = height / 2.0
    half = length / 2.0

    def halo(x, y):
        return R.rgb(140, 200, 255, 0.45 * R.clamp(1.0 - abs(y - m) / m) * R.clamp(1.0 - abs(x - half) / half) ** 0.3)
    c.draw(R.rounded_box(half, m, half - 2, m - 6, m - 6), halo)
    pts = []
    steps = 16
    for i in range(steps + 1):
        x = 6 + (length - 12) * i / float(steps)
        y = m + (9 if i % 2 else -9) * (0.4 + 0.6 * ((i * 7) % 5) / 4.0) * (0 if i in (0, steps) else 1)
        pts.append((x, y))
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        c.draw(R.capsule(ax, ay, bx, by, 4.2), R.rgb(120, 190, 255))
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        c.draw(R.capsule(ax, ay, bx, by, 1.8), WHITE)
    return c


def swirl(colour=R.rgb(255, 236, 150), size=96):
    """Three curved arcs around the centre, for the spinning highlight on offered skills."""
    h = size / 2.0
    c = R.Canvas(size, size)
    for k in range(3):
        base = 2 * math.pi * k / 3
        for i in range(24):
            t = i / 23.0
            a = base + t * 2.1
            r = h * (0.45 + 0.5 * t)
            w = 1.0 + 4.5 * math.sin(t * math.pi)
            c.draw(R.circle(h + r * math.cos(a), h + r * math.sin(a), w), R.mix(colour, WHITE, 1 - t) [:3] + (0.9,),
                   (h + r * math.cos(a) - w - 2, h + r * math.sin(a) - w - 2, h + r * math.cos(a) + w + 2,
                    h + r * math.sin(a) + w + 2))
    return c


def finger():
    """A friendly pointing hand, fingertip at the top centre of the picture."""
    c = R.Canvas(64, 96)
    skin = R.rgb(255, 226, 196)
    edge = R.rgb(170, 110, 90)
    shape = R.union(R.capsule(26, 12, 26, 52, 8), R.rounded_box(32, 66, 20, 18, 10),
                    R.capsule(40, 50, 40, 58, 6.5), R.capsule(50, 54, 50, 62, 6), R.capsule(14, 58, 8, 48, 5.5))
    c.draw(lambda x, y: shape(x, y - 2), (0, 0, 0, 0.2))
    c.draw(shape, edge)
    inner = lambda x, y: shape(x, y) + 2.2  # noqa: E731
    c.draw(inner, lambda x, y: R.mix(R.lighter(skin, 0.3), skin, R.clamp(y / 90.0)))
    c.draw(R.rounded_box(26, 10, 4.5, 3.5, 3), R.rgb(255, 240, 235))
    c.draw(R.rounded_box(32, 90, 14, 5, 3), R.rgb(100, 160, 240))
    return c


def gift_box():
    c = R.Canvas(128, 96)
    body = R.rgb(236, 72, 120)
    c.draw(R.rounded_box(64, 62, 50, 32, 10), R.darker(body, 0.3))
    c.draw(R.rounded_box(64, 62, 47, 29, 8), lambda x, y: R.mix(R.lighter(body, 0.3), body, R.clamp((y - 34) / 56.0)))
    c.draw(R.rounded_box(64, 62, 9, 30, 2), GOLD)
    c.draw(R.ellipse(40, 44, 16, 5), (1, 1, 1, 0.35))
    return c


def gift_lid():
    c = R.Canvas(128, 64)
    body = R.rgb(250, 110, 150)
    c.draw(R.rounded_box(64, 46, 56, 12, 6), R.darker(body, 0.3))
    c.draw(R.rounded_box(64, 46, 53, 9, 5), lambda x, y: R.mix(R.lighter(body, 0.35), body, R.clamp((y - 36) / 20.0)))
    c.draw(R.rounded_box(64, 46, 9, 11, 2), GOLD)
    bow = R.union(R.ellipse(50, 24, 14, 9), R.ellipse(78, 24, 14, 9))
    c.draw(bow, R.darker(GOLD, 0.2))
    c.draw(lambda x, y: bow(x, y) + 2.5, R.lighter(GOLD, 0.2))
    c.draw(R.circle(64, 28, 7), R.darker(GOLD, 0.1))
    return c


def word_combo():
    """The word COMBO in round strokes, for the combo counter's badge."""
    c = R.Canvas(176, 56)
    strokes = []
    ox = 8

    def arc(cx, cy, r, a0, a1, n=12):
        pts = [(cx + r * math.cos(a0 + (a1 - a0) * i / float(n)), cy + r * math.sin(a0 + (a1 - a0) * i / float(n)))
               for i in range(n + 1)]
        return list(zip(pts, pts[1:]))

    strokes += arc(ox + 16, 28, 15, math.radians(40), math.radians(320))            # C
    strokes += arc(ox + 50, 28, 15, 0, 2 * math.pi, 16)                              # O
    m = ox + 74
    strokes += [((m, 44), (m, 13)), ((m, 13), (m + 14, 32)), ((m + 14, 32), (m + 28, 13)), ((m + 28, 13), (m + 28, 44))]
    b = ox + 112
    strokes += [((b, 13), (b, 44))]
    strokes += [((b, 13), (b + 9, 13)), ((b, 28), (b + 11, 28)), ((b, 44), (b + 11, 44))]
    strokes += arc(b + 9, 20.5, 7.5, -math.pi / 2, math.pi / 2, 8) + arc(b + 11, 36, 8, -math.pi / 2, math.pi / 2, 8)
    strokes += arc(ox + 147, 28, 15, 0, 2 * math.pi, 16)                             # O
    shape = R.union(*[R.capsule(a[0], a[1], bb[0], bb[1], 5.5) for a, bb in strokes])
    c.draw(lambda x, y: shape(x, y - 2) - 1.5, R.rgb(150, 40, 60, 0.9))
    c.draw(shape, lambda x, y: R.mix(R.rgb(255, 250, 200), R.rgb(255, 150, 60), R.clamp((y - 10) / 36.0)))
    return c


def badge():
    """A round burst behind the combo number."""
    c = R.Canvas(112, 112)
    pts = R.star_points(56, 56, 54, 44, 14)
    c.draw(R.polygon(pts), R.rgb(150, 40, 90))
    c.draw(R.polygon(R.star_points(56, 56, 50, 40, 14)),
           lambda x, y: R.mix(R.rgb(255, 120, 170), R.rgb(250, 70, 110), R.clamp((y - 8) / 96.0)))
    c.draw(R.ellipse(42, 34, 20, 9), (1, 1, 1, 0.35))
    return c
