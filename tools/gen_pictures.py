#!/usr/bin/env python3
"""Draws every picture of the game into assets/ (PNG, and JPEG for the full-screen backgrounds).

Art direction: soft vertical gradients, rounded shapes with a light rim and a glossy highlight, a
bright candy palette on a deep blue-violet sky. Every bubble colour also carries its own white
symbol (heart, star, drop, leaf, moon, square) so that colours can be told apart without hue.

Usage: tools/gen_pictures.py [assets folder]   (default: the repository's assets/)
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli  # noqa: E402
import catch_zone as Z  # noqa: E402
import content_kinds as K  # noqa: E402
import gen_ui_cfg as U  # noqa: E402
import raster as R  # noqa: E402

WHITE = (1.0, 1.0, 1.0, 1.0)
INK = R.rgb(52, 40, 96)
GOLD = R.rgb(255, 204, 64)
SKY_TOP = R.rgb(88, 120, 232)
SKY_LOW = R.rgb(190, 140, 236)

OUT = None


def save(canvas, name):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if name.endswith(".jpg"):
        R.write_jpeg(path, canvas)
    else:
        R.write_png(path, canvas)


def vgrad(top, bottom, y0, y1):
    return lambda x, y: R.mix(top, bottom, R.clamp((y - y0) / float(y1 - y0 or 1)))


def shaded(base, cx, cy, r):
    """Radial shading of a ball: light towards the upper left, deeper towards the lower right."""
    lx, ly = cx - 0.35 * r, cy - 0.4 * r

    def paint(x, y):
        t = R.clamp(math.hypot(x - lx, y - ly) / (1.6 * r))
        return R.mix(R.lighter(base, 0.35), R.darker(base, 0.25), t)
    return paint


def gloss(c, cx, cy, r):
    c.draw(R.ellipse(cx - 0.32 * r, cy - 0.45 * r, 0.42 * r, 0.24 * r), (1, 1, 1, 0.55))
    c.draw(R.circle(cx + 0.45 * r, cy + 0.42 * r, 0.09 * r), (1, 1, 1, 0.35))


# --- symbols, centred on (cx, cy), size s ---------------------------------------------------------

def symbol(kind, cx, cy, s):
    if kind == "heart":
        return R.polygon(R.heart_points(cx, cy + 0.05 * s, 0.5 * s))
    if kind == "star":
        return R.polygon(R.star_points(cx, cy + 0.05 * s, 0.55 * s, 0.24 * s))
    if kind == "drop":
        pts = [(cx + 0.36 * s * math.sin(t), cy + 0.18 * s + 0.36 * s * math.cos(t))
               for t in [i * math.pi / 12 - math.pi * 0.75 for i in range(19)]]
        return R.polygon(pts + [(cx, cy - 0.55 * s)])
    if kind == "leaf":
        return R.intersect(R.circle(cx - 0.3 * s, cy + 0.3 * s, 0.62 * s), R.circle(cx + 0.3 * s, cy - 0.3 * s, 0.62 * s))
    if kind == "moon":
        return R.subtract(R.circle(cx, cy, 0.45 * s), R.circle(cx + 0.24 * s, cy - 0.16 * s, 0.36 * s))
    if kind == "square":
        return R.rounded_box(cx, cy, 0.36 * s, 0.36 * s, 0.1 * s)
    raise ValueError(kind)


def ball(c, cx, cy, r, base, sym=None):
    c.draw(R.circle(cx, cy + 0.06 * r, r), (0, 0, 0, 0.18))  # soft drop shadow
    c.draw(R.circle(cx, cy, r), R.darker(base, 0.3))
    c.draw(R.circle(cx, cy, r - 2.2), shaded(base, cx, cy, r))
    if sym:
        c.draw(symbol(sym, cx, cy + 0.04 * r, 0.95 * r), (1, 1, 1, 0.88))
    gloss(c, cx, cy, r)


# --- bubbles and board pieces ------------------------------------------------------------------------

def bubble_pictures():
    """Pictures the armatures draw with: Centro/<armature>/<armature>.png."""
    pics = {}
    for _key, _n, arm, _name, colour, sym in K.PLAIN:
        c = R.Canvas(64, 64)
        ball(c, 32, 31, 30, R.rgb(*colour), sym)
        pics[arm] = c
    air = R.Canvas(64, 64)
    air.draw(R.circle(32, 32, 30), R.rgb(200, 240, 255, 0.35))
    air.draw(R.subtract(R.circle(32, 32, 30), R.circle(32, 32, 27)), R.rgb(255, 255, 255, 0.9))
    for x, y, r in ((24, 38, 6), (38, 28, 4), (36, 42, 3)):
        air.draw(R.subtract(R.circle(x, y, r), R.circle(x, y, r - 1.6)), (1, 1, 1, 0.8))
    gloss(air, 32, 32, 30)
    pics["qam_kongqi"] = air
    lightning = R.Canvas(64, 64)
    ball(lightning, 32, 31, 30, R.rgb(80, 70, 170))
    bolt = [(36, 8), (20, 35), (31, 35), (26, 56), (45, 27), (33, 27)]
    lightning.draw(R.polygon(bolt), GOLD)
    pics["qam_shandian"] = lightning
    rock = R.Canvas(64, 64)
    pts = R.regular_points(32, 33, 29, 7, 0.3)
    rock.draw(R.polygon(pts), R.rgb(96, 88, 84))
    rock.draw(R.polygon(R.regular_points(31, 31, 25, 7, 0.3)), vgrad(R.rgb(170, 160, 150), R.rgb(110, 100, 96), 6, 58))
    for a, b in (((20, 24), (30, 32)), ((30, 32), (27, 44)), ((38, 20), (44, 36))):
        rock.draw(R.capsule(a[0], a[1], b[0], b[1], 1.2), R.rgb(80, 72, 70, 0.8))
    pics["qam_shitou"] = rock
    hole = R.Canvas(64, 64)
    for i in range(6):
        hole.draw(R.circle(32, 32, 30 - 4.5 * i), R.mix(R.rgb(120, 60, 200), R.rgb(10, 6, 30), i / 5.0))
    hole.draw(R.subtract(R.circle(32, 32, 30), R.circle(32, 32, 28)), R.rgb(210, 160, 255, 0.8))
    pics["heidong"] = hole
    cat = R.Canvas(64, 64)
    ball(cat, 32, 32, 30, R.rgb(255, 236, 210))
    face = R.rgb(255, 168, 64)
    cat.draw(R.polygon([(14, 26), (18, 8), (30, 20)]), face)
    cat.draw(R.polygon([(50, 26), (46, 8), (34, 20)]), face)
    cat.draw(R.circle(32, 34, 18), face)
    for ex in (25, 39):
        cat.draw(R.circle(ex, 31, 3.2), INK)
        cat.draw(R.circle(ex + 1, 30, 1.1), WHITE)
    cat.draw(R.polygon([(29, 38), (35, 38), (32, 41)]), R.rgb(220, 90, 110))
    for y, d in ((38, -2), (42, 2)):
        cat.draw(R.capsule(10, y + d, 22, y, 0.7), INK)
        cat.draw(R.capsule(42, y, 54, y + d, 0.7), INK)
    pics["qam_cat"] = cat
    for _key, n, _arm, _name, colour, sym in K.PLAIN:
        pics["qam_zuanshi%d" % n] = gem(R.rgb(*colour), 180, sym)
    pics[K.GEM_GOAL_ARMATURE] = gem(R.rgb(120, 220, 255), 64)
    cloud = R.Canvas(72, 64)
    puffs = [(20, 36, 14), (36, 28, 18), (52, 36, 14), (36, 42, 14)]
    for x, y, r in puffs:
        cloud.draw(R.circle(x, y + 2, r), R.rgb(120, 130, 180, 0.35))
    for x, y, r in puffs:
        cloud.draw(R.circle(x, y, r), vgrad(WHITE, R.rgb(220, 228, 250), 10, 56))
    pics[K.CLOUD_ARMATURE] = cloud
    tile = R.Canvas(64, 64)
    tile.draw(R.polygon(R.regular_points(32, 32, 31, 6, math.pi / 6)), R.rgb(255, 214, 110, 0.55))
    tile.draw(R.polygon(R.star_points(32, 33, 20, 9)), GOLD)
    tile.draw(R.polygon(R.star_points(31, 31, 14, 6)), R.rgb(255, 244, 180))
    pics[K.TILE_ARMATURE] = tile
    for arm, colour in (("qam_maoqiu_lan", (90, 170, 255)), ("qam_maoqiu_huang", (255, 210, 70)),
                        ("qam_maoqiu_hong", (255, 100, 110))):
        pics[arm] = furball(R.rgb(*colour))
    fire = R.Canvas(64, 64)
    fire.draw(symbol("drop", 32, 30, 64), vgrad(R.rgb(255, 200, 60), R.rgb(230, 60, 40), 4, 60))
    fire.draw(symbol("drop", 32, 38, 38), vgrad(R.rgb(255, 250, 200), R.rgb(255, 190, 60), 20, 58))
    gloss(fire, 32, 40, 20)
    pics["qam_fireball"] = fire
    bomb = R.Canvas(64, 64)
    ball(bomb, 30, 36, 24, R.rgb(70, 70, 96))
    bomb.draw(R.capsule(40, 16, 48, 8, 2.5), R.rgb(150, 110, 70))
    bomb.draw(R.polygon(R.star_points(50, 7, 7, 3)), GOLD)
    pics["qam_zhadan"] = bomb
    rainbow = R.Canvas(64, 64)
    hues = [(236, 72, 86), (250, 140, 48), (250, 200, 50), (70, 196, 98), (64, 140, 240), (160, 92, 220)]
    rainbow.draw(R.circle(32, 32, 30), R.rgb(60, 50, 90))

    def bands(x, y):
        a = (math.atan2(y - 32, x - 32) + math.pi) / (2 * math.pi)
        return R.rgb(*hues[int(a * 6) % 6])
    rainbow.draw(R.circle(32, 32, 28), bands)
    gloss(rainbow, 32, 32, 30)
    pics["qam_caiqiu"] = rainbow
    coin = R.Canvas(48, 48)
    coin.draw(R.circle(24, 25, 22), R.rgb(200, 140, 20))
    coin.draw(R.circle(24, 24, 22), GOLD)
    coin.draw(R.circle(24, 24, 16), R.rgb(255, 226, 120))
    coin.draw(R.polygon(R.star_points(24, 25, 10, 4.5)), R.rgb(230, 170, 30))
    gloss(coin, 24, 24, 22)
    pics["qam_coin"] = coin
    return pics


def gem(colour, size, sym=None):
    c = R.Canvas(size, size)
    m = size / 2.0
    r = size * 0.47
    c.draw(R.polygon(R.regular_points(m, m + 2, r, 6, math.pi / 6)), (0, 0, 0, 0.2))
    c.draw(R.polygon(R.regular_points(m, m, r, 6, math.pi / 6)), R.darker(colour, 0.25))
    c.draw(R.polygon(R.regular_points(m, m, r * 0.9, 6, math.pi / 6)), shaded(colour, m, m, r))
    c.draw(R.polygon(R.regular_points(m, m, r * 0.5, 6, math.pi / 6)), R.lighter(colour, 0.3))
    for i in range(6):
        a = math.pi / 6 + i * math.pi / 3
        c.draw(R.capsule(m + r * 0.5 * math.cos(a), m + r * 0.5 * math.sin(a), m + r * 0.9 * math.cos(a),
                         m + r * 0.9 * math.sin(a), size / 120.0), (1, 1, 1, 0.4))
    if sym:
        c.draw(symbol(sym, m, m, r * 0.42), (1, 1, 1, 0.9))
    c.draw(R.ellipse(m - r * 0.3, m - r * 0.4, r * 0.3, r * 0.14), (1, 1, 1, 0.6))
    return c


def furball(colour):
    c = R.Canvas(64, 64)
    spikes = []
    for i in range(28):
        a = i * math.pi / 14
        rr = 30 if i % 2 == 0 else 24
        spikes.append((32 + rr * math.cos(a), 32 + rr * math.sin(a)))
    c.draw(R.polygon(spikes), R.darker(colour, 0.2))
    c.draw(R.circle(32, 32, 23), shaded(colour, 32, 32, 23))
    for ex in (25, 39):
        c.draw(R.circle(ex, 30, 5), WHITE)
        c.draw(R.circle(ex + 1, 31, 2.4), INK)
    c.draw(R.capsule(28, 41, 36, 41, 1.4), INK)
    return c


def dot(colour):
    c = R.Canvas(16, 16)
    c.draw(R.circle(8, 8, 6.5), R.darker(colour, 0.2))
    c.draw(R.circle(8, 8, 5), R.lighter(colour, 0.2))
    c.draw(R.circle(6.5, 6, 1.8), (1, 1, 1, 0.7))
    return c


# --- digits -----------------------------------------------------------------------------------------

SEGMENTS = {  # seven segments a..g lit per digit
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc", "7": "abc",
    "8": "abcdefg", "9": "abcdfg",
}


def glyph_sdf(ch, x0, y0, w, h):
    t = max(1.6, w * 0.13)  # stroke half width
    l, r = x0 + w * 0.24, x0 + w * 0.76
    top, mid, bot = y0 + h * 0.16, y0 + h * 0.5, y0 + h * 0.84
    if ch == ":":
        return R.union(R.circle(x0 + w / 2, y0 + h * 0.32, t * 1.1), R.circle(x0 + w / 2, y0 + h * 0.7, t * 1.1))
    if ch == "+":
        return R.union(R.capsule(l, mid, r, mid, t), R.capsule(x0 + w / 2, mid - w * 0.26, x0 + w / 2, mid + w * 0.26, t))
    if ch == "1":  # centred in its cell, so that "10" does not gape
        c = x0 + w * 0.56
        return R.union(R.capsule(c, top, c, bot, t), R.capsule(c, top, c - w * 0.2, top + h * 0.12, t))
    seg = {"a": (l, top, r, top), "b": (r, top, r, mid), "c": (r, mid, r, bot), "d": (l, bot, r, bot),
           "e": (l, mid, l, bot), "f": (l, top, l, mid), "g": (l, mid, r, mid)}
    return R.union(*[R.capsule(*seg[s], t) for s in SEGMENTS[ch]])


def atlas_font(cell_w, cell_h, fill_top, fill_bottom, outline, last=":"):
    """A character map "0123456789:" in one row of cells; `last` draws the cell of ":"."""
    chars = "0123456789" + last
    c = R.Canvas(cell_w * len(chars), cell_h)
    for i, ch in enumerate(chars):
        x0 = i * cell_w
        sdf = glyph_sdf(ch, x0, 0, cell_w, cell_h)
        grow = max(1.5, cell_w * 0.07)
        bounds = (x0, 0, x0 + cell_w, cell_h)
        c.draw(lambda x, y, s=sdf: s(x, y - 1.5) - grow, (0, 0, 0, 0.25), bounds)
        c.draw(lambda x, y, s=sdf: s(x, y) - grow, outline, bounds)
        c.draw(sdf, vgrad(fill_top, fill_bottom, cell_h * 0.15, cell_h * 0.85), bounds)
    return c


# --- interface pictures ---------------------------------------------------------------------------

def panel(w, h, top, bottom, radius=28, rim=WHITE):
    c = R.Canvas(w, h)
    c.draw(R.rounded_box(w / 2, h / 2 + 3, w / 2 - 3, h / 2 - 4, radius), (0, 0, 0, 0.25))
    c.draw(R.rounded_box(w / 2, h / 2, w / 2 - 3, h / 2 - 4, radius), rim)
    c.draw(R.rounded_box(w / 2, h / 2, w / 2 - 8, h / 2 - 9, radius - 5), vgrad(top, bottom, 0, h))
    c.draw(R.rounded_box(w / 2, h * 0.26, w / 2 - 16, h * 0.12, radius * 0.5), (1, 1, 1, 0.18))
    return c


def button(w, h, colour):
    return panel(w, h, R.lighter(colour, 0.25), R.darker(colour, 0.15), radius=min(h / 2 - 4, 34))


def star(size, lit):
    c = R.Canvas(size, size)
    m = size / 2.0
    c.draw(R.polygon(R.star_points(m, m + 2, m * 0.96, m * 0.46)), (0, 0, 0, 0.25))
    if lit:
        c.draw(R.polygon(R.star_points(m, m, m * 0.96, m * 0.46)), R.rgb(230, 150, 20))
        c.draw(R.polygon(R.star_points(m, m, m * 0.8, m * 0.38)), vgrad(R.rgb(255, 240, 120), GOLD, 0, size))
    else:
        c.draw(R.polygon(R.star_points(m, m, m * 0.96, m * 0.46)), R.rgb(90, 80, 130))
        c.draw(R.polygon(R.star_points(m, m, m * 0.8, m * 0.38)), R.rgb(140, 130, 180))
    return c


def background(w, h, top, bottom, seed):
    c = R.Canvas(w, h)
    c.fill_all(vgrad(top, bottom, 0, h))
    s = seed
    for _ in range(26):  # soft floating bubbles
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        x = s % w
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        y = s % h
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        r = 6 + s % 30
        c.draw(R.circle(x, y, r), (1, 1, 1, 0.08), (x - r - 2, y - r - 2, x + r + 2, y + r + 2), soft=3.0)
        c.draw(R.subtract(R.circle(x, y, r), R.circle(x, y, r - 2)), (1, 1, 1, 0.16),
               (x - r - 2, y - r - 2, x + r + 2, y + r + 2))
    return c


def launcher():
    """The current bubble sits 44 points above the centre, the next one w/4 right and 42 below."""
    c = R.Canvas(260, 180)
    c.draw(R.ellipse(130, 160, 120, 18), (0, 0, 0, 0.25))
    c.draw(R.rounded_box(130, 128, 118, 36, 30), R.rgb(120, 80, 200))
    c.draw(R.rounded_box(130, 124, 112, 30, 26), vgrad(R.rgb(176, 132, 250), R.rgb(120, 80, 200), 94, 154))
    c.draw(R.capsule(135, 46, 135, 110, 24), R.rgb(120, 80, 200))
    c.draw(R.circle(135, 46, 40), R.rgb(120, 80, 200))
    c.draw(R.circle(135, 46, 35), vgrad(R.rgb(250, 236, 255), R.rgb(200, 180, 240), 11, 81))
    c.draw(R.circle(194, 132, 28), R.rgb(120, 80, 200))
    c.draw(R.circle(194, 132, 24), R.rgb(255, 255, 255, 0.55))
    return c


def ceiling():
    c = R.Canvas(720, 40)
    c.draw(R.rounded_box(360, 20, 358, 18, 14), vgrad(R.rgb(255, 220, 120), R.rgb(230, 150, 50), 2, 38))
    c.draw(R.rounded_box(360, 12, 350, 4, 4), (1, 1, 1, 0.4))
    for x in range(30, 720, 60):
        c.draw(R.circle(x, 22, 4), R.rgb(200, 120, 40))
    return c


def bucket(n):
    """The inside of a cup; its rim picture (same size, same centre) draws the walls over it."""
    w, h, _v, colour = Z.BUCKETS[n]
    colour = R.rgb(*colour)
    c = R.Canvas(w, h)
    c.draw(R.polygon(Z.cup(n)), vgrad(R.lighter(colour, 0.3), R.darker(colour, 0.1), Z.TOP, h))
    tl, tr, br, bl = Z.cup(n)
    c.draw(R.rounded_box(w / 2.0, h * 0.6, (br[0] - bl[0]) * 0.3, h * 0.12, 8), (1, 1, 1, 0.3))
    return c


def rim(n):
    w, h, _v, colour = Z.BUCKETS[n]
    colour = R.rgb(*colour)
    c = R.Canvas(w, h)
    tl, tr, br, bl = Z.cup(n)
    t = Z.WALL
    for wall in ([(tl[0] - t, tl[1]), tl, bl, (bl[0] - t, bl[1])], [tr, (tr[0] + t, tr[1]), (br[0] + t, br[1]), br]):
        c.draw(R.polygon(wall), R.darker(colour, 0.35))
        c.draw(lambda x, y, d=R.polygon(wall): d(x, y) + 2.5, R.lighter(colour, 0.15))
    c.draw(R.rounded_box(w / 2.0, h - 6, (br[0] - bl[0]) / 2.0 + t, 4, 4), R.darker(colour, 0.35))
    for x in (tl[0] - t / 2.0, tr[0] + t / 2.0):
        c.draw(R.circle(x, tl[1] + 2, t * 0.7), R.lighter(colour, 0.4))
    return c


def level_button(lock):
    """A level card of the map. The game puts, in the card's own points (origin bottom left), the level
    number at (w/2, 0.81 h), the best score at (0.4 w, 0.37 h) and three 64-point stars from
    (0.6 w, h/2 - 25) on, 87 apart; the card gives each its place: a badge, a score pill, a tray."""
    w, h = 560, 156
    c = R.Canvas(w, h)
    c.draw(R.rounded_box(w / 2, h / 2 + 4, w / 2 - 4, h / 2 - 6, 34), (0, 0, 0, 0.22), soft=4.0)
    if lock:
        c.draw(R.rounded_box(w / 2, h / 2, w / 2 - 4, h / 2 - 6, 34), R.rgb(226, 222, 240))
        c.draw(R.rounded_box(w / 2, h / 2, w / 2 - 10, h / 2 - 12, 28),
               vgrad(R.rgb(178, 170, 206), R.rgb(138, 128, 172), 12, h - 12))
        c.draw(R.rounded_box(w / 2, 34, w / 2 - 24, 14, 12), (1, 1, 1, 0.16))
        ink, hole = R.rgb(96, 86, 132), R.rgb(168, 160, 198)
        c.draw(R.subtract(R.rounded_box(w / 2, 62, 26, 30, 24), R.rounded_box(w / 2, 62, 16, 22, 16)), ink)
        c.draw(R.rounded_box(w / 2, 96, 40, 30, 9), ink)
        c.draw(R.circle(w / 2, 91, 7), hole)
        c.draw(R.rounded_box(w / 2, 103, 3.5, 10, 2), hole)
        return c
    c.draw(R.rounded_box(w / 2, h / 2, w / 2 - 4, h / 2 - 6, 34), R.rgb(255, 255, 255))
    c.draw(R.rounded_box(w / 2, h / 2, w / 2 - 10, h / 2 - 12, 28),
           vgrad(R.rgb(255, 247, 252), R.rgb(236, 214, 255), 12, h - 12))
    c.draw(R.rounded_box(w / 2, 30, w / 2 - 26, 12, 12), (1, 1, 1, 0.35))
    # the stars' tray and the score pill, in the lower half (image rows run downwards)
    tx, ty = 0.6 * w + 87, h - (0.5 * h - 25)
    c.draw(R.rounded_box(tx, ty, 124, 34, 32), R.rgb(214, 192, 248))
    c.draw(R.rounded_box(tx, ty + 2, 120, 30, 28), R.rgb(230, 214, 253))
    sx, sy = 0.4 * w, h - 0.37 * h
    c.draw(R.rounded_box(sx, sy, 73, 25, 23), R.rgb(150, 96, 210))
    c.draw(R.rounded_box(sx, sy - 2, 69, 21, 19), R.rgb(178, 128, 232))
    # the number's badge, a glossy candy pill at the top
    bx, by = w / 2, h - 0.81 * h
    c.draw(R.rounded_box(bx, by + 3, 74, 30, 29), (0, 0, 0, 0.18), soft=3.0)
    c.draw(R.rounded_box(bx, by, 74, 30, 29), WHITE)
    c.draw(R.rounded_box(bx, by, 69, 25, 24), vgrad(R.rgb(255, 122, 178), R.rgb(206, 64, 160), by - 25, by + 25))
    c.draw(R.rounded_box(bx, by - 12, 56, 8, 8), (1, 1, 1, 0.35))
    # three candy bubbles at the left end
    for (x, y, r, i) in ((58, 88, 30, 0), (104, 110, 20, 2), (96, 56, 15, 4)):
        base = R.rgb(*K.PLAIN[i][4])
        c.draw(R.circle(x, y + 2, r), (0, 0, 0, 0.18), soft=2.0)
        c.draw(R.circle(x, y, r), shaded(base, x, y, r))
        gloss(c, x, y, r)
    return c


def spinner():
    c = R.Canvas(80, 80)
    for i in range(8):
        a = i * math.pi / 4
        c.draw(R.circle(40 + 28 * math.cos(a), 40 + 28 * math.sin(a), 5 + i * 0.6), (1, 1, 1, 0.3 + 0.09 * i))
    return c


def loading_bar():
    c = R.Canvas(300, 60)
    c.draw(R.rounded_box(150, 30, 146, 22, 22), (0, 0, 0, 0.25))
    c.draw(R.rounded_box(150, 30, 140, 16, 16), (1, 1, 1, 0.85))
    for i in range(3):
        c.draw(R.circle(110 + 40 * i, 30, 8), R.rgb(*K.PLAIN[i * 2][4]))
    return c


def prize(count):
    c = R.Canvas(160, 160)
    c.draw(R.circle(80, 80, 74), R.rgb(255, 255, 255, 0.35))
    positions = {1: [(80, 80)], 3: [(56, 92), (104, 92), (80, 50)],
                 5: [(44, 96), (80, 104), (116, 96), (60, 58), (100, 58)]}[count]
    for i, (x, y) in enumerate(positions):
        _k, _n, _a, _name, colour, sym = K.PLAIN[i % len(K.PLAIN)]
        ball(c, x, y, 34 if count == 1 else 24, R.rgb(*colour), sym)
    return c


def skill_picture(name):
    c = R.Canvas(100, 100)
    colours = {"bomb": (70, 70, 96), "fire": (255, 120, 40), "rainbow": (160, 92, 220), "furball": (90, 170, 255),
               "add5": (70, 196, 98), "double": (250, 200, 50)}
    base = R.rgb(*colours[name])
    c.draw(R.circle(50, 52, 46), (0, 0, 0, 0.22))
    c.draw(R.circle(50, 50, 46), WHITE)
    c.draw(R.circle(50, 50, 41), vgrad(R.lighter(base, 0.35), base, 10, 90))
    if name == "bomb":
        ball(c, 46, 56, 22, R.rgb(60, 60, 84))
        c.draw(R.capsule(56, 36, 64, 26, 2.5), R.rgb(150, 110, 70))
        c.draw(R.polygon(R.star_points(66, 24, 8, 3.5)), GOLD)
    elif name == "fire":
        c.draw(R.polygon([(50, 14), (66, 40), (72, 62), (60, 82), (40, 82), (28, 62), (34, 40)]), R.rgb(255, 220, 80))
        c.draw(R.polygon([(50, 40), (60, 60), (56, 78), (44, 78), (40, 60)]), R.rgb(255, 250, 210))
    elif name == "rainbow":
        for i, h in enumerate([(236, 72, 86), (250, 200, 50), (70, 196, 98), (64, 140, 240)]):
            c.draw(R.subtract(R.circle(50, 66, 34 - 6 * i), R.circle(50, 66, 28 - 6 * i)), R.rgb(*h),
                   (0, 0, 100, 66))
    elif name == "furball":
        c.blit(furball(R.rgb(255, 210, 70)), 18, 18)
    elif name == "add5":
        c.draw(R.union(R.capsule(32, 50, 68, 50, 7), R.capsule(50, 32, 50, 68, 7)), WHITE)
    elif name == "double":
        d = R.union(glyph_sdf("2", 22, 22, 30, 56), R.capsule(58, 40, 76, 64, 4), R.capsule(76, 40, 58, 64, 4))
        c.draw(d, WHITE)
    gloss(c, 50, 50, 41)
    return c


def goal_picture(key, pics):
    c = R.Canvas(90, 90)
    c.draw(R.circle(45, 46, 42), (0, 0, 0, 0.2))
    c.draw(R.circle(45, 45, 42), R.rgb(255, 255, 255, 0.85))
    src = pics[U.goal_armature(key)]
    c.blit(src, 45 - src.w // 2, 45 - src.h // 2)
    return c


def coin_font():
    # The coins reward popup writes ":30": its ":" reads as a plus.
    return atlas_font(38, 38, R.rgb(255, 248, 200), GOLD, R.rgb(150, 90, 20), last="+")


def main(out):
    global OUT
    OUT = out
    pics = bubble_pictures()
    for arm, c in pics.items():
        save(c, "Centro/%s/%s.png" % (arm, "coin" if arm == "qam_coin" else arm))
    for _key, _n, arm, _name, colour, _sym in K.PLAIN:
        save(dot(R.rgb(*colour)), "qam_Dots/%s.png" % arm)
    # The skills' aim line keeps "qam_hong.png"; it is written above with the red bubbles' dots.

    save(background(360, 640, SKY_TOP, SKY_LOW, 7), "UI/UI/qam_bg/bg_game.jpg")
    save(background(360, 640, R.rgb(110, 190, 250), R.rgb(250, 190, 220), 11), "UI/UI/qam_bg/bg_level.jpg")
    save(background(360, 640, R.rgb(250, 150, 200), R.rgb(120, 110, 240), 23), "UI/UI/qam_bg/bg_main.jpg")
    save(launcher(), "UI/Photo/transmit1.png")
    save(ceiling(), "UI/Photo/top.png")
    for n in Z.BUCKETS:
        save(bucket(n), "qam_box2d/%s-01.png" % n)
        save(rim(n), "qam_box2d/%s-02.png" % n)

    save(pics["qam_coin"], "UI/Photo/coins.png")
    save(coin_font(), "UI/Photo/coins_font.png")
    save(panel(420, 160, R.rgb(255, 236, 180), R.rgb(255, 190, 90)), "UI/Photo/coins_reward_bottom.png")

    save(atlas_font(31, 56, WHITE, R.rgb(255, 230, 150), R.rgb(120, 60, 170)),
         "UI/UI/font/font-level&AD-number-buy coins.png")
    save(atlas_font(26, 41, R.rgb(255, 250, 220), R.rgb(255, 200, 90), R.rgb(110, 60, 150)),
         "UI/UI/font/font-level-scores.png")
    styles = {"score_small": (WHITE, R.rgb(220, 230, 255), INK), "score_big": (R.rgb(255, 250, 200), GOLD,
                                                                                R.rgb(160, 60, 40)),
              "shots": (WHITE, R.rgb(230, 220, 255), R.rgb(90, 50, 160)),
              "combo1": (R.rgb(255, 240, 160), R.rgb(255, 150, 60), R.rgb(150, 40, 60)),
              "combo2": (R.rgb(255, 200, 240), R.rgb(240, 80, 160), R.rgb(90, 20, 90))}
    for key, (pic, w, h) in U.FONTS.items():
        save(atlas_font(w, h, *styles[key]), pic)

    save(level_button(True), "UI/UI/qam_level/level_lock.png")
    save(level_button(False), "UI/UI/qam_level/level_unlock.png")
    save(star(64, True), "UI/UI/qam_level/level_star1.png")
    save(star(64, False), "UI/UI/qam_level/level_star2.png")
    save(loading_bar(), "UI/UI/qam_level/loading.png")
    save(spinner(), "UI/UI/qam_level/load_imge.png")
    for n in (1, 3, 5):
        save(prize(n), "UI/UI/qam_ADplay/%d.png" % n)
    for name, _price in U.SKILLS:
        save(skill_picture(name), U.SKILL + "skill_%s.png" % name)
    for key in U.GOAL_KEYS:
        save(goal_picture(key, pics), U.GOAL + "goal_%s.png" % key)

    # Common pieces for the layouts: buttons, panels, big stars.
    common = "UI/UI/qam_common/"
    for name, colour in (("green", (90, 200, 100)), ("blue", (80, 150, 240)), ("orange", (250, 150, 50)),
                         ("pink", (240, 110, 170))):
        save(button(240, 96, R.rgb(*colour)), common + "btn_%s.png" % name)
    close = R.Canvas(72, 72)
    close.draw(R.circle(36, 38, 32), (0, 0, 0, 0.25))
    close.draw(R.circle(36, 36, 32), WHITE)
    close.draw(R.circle(36, 36, 27), vgrad(R.rgb(255, 120, 130), R.rgb(220, 60, 80), 9, 63))
    close.draw(R.union(R.capsule(26, 26, 46, 46, 4), R.capsule(46, 26, 26, 46, 4)), WHITE)
    save(close, common + "btn_close.png")
    save(panel(600, 700, R.rgb(255, 250, 255), R.rgb(226, 212, 255), radius=40), common + "panel.png")
    save(panel(600, 120, R.rgb(180, 140, 255), R.rgb(130, 90, 230), radius=30), common + "title_bar.png")
    save(star(128, True), common + "star_on.png")
    save(star(128, False), common + "star_off.png")


if __name__ == "__main__":
    main(cli.assets_folder(__doc__))
