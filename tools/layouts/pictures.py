"""The pictures of the UI layouts, drawn from shapes: one violet-and-candy style throughout."""
import math

from raster import (Canvas, arc, circle, clamp, ellipse, hexc, mix, offset, polygon, radial,
                    rounded_box, solid, star_points, strokes, subtract, union, vertical)

WHITE = (1, 1, 1, 1)
VIOLET_DARK = hexc('4b2a8c')
SHADOW = (0.18, 0.08, 0.35, 0.35)

BUTTON_COLOURS = {
    'green': (hexc('7fe36f'), hexc('2fae4a'), hexc('1f7a36')),
    'orange': (hexc('ffc45c'), hexc('ff7d1f'), hexc('b8520c')),
    'blue': (hexc('6cc4ff'), hexc('2f7fe6'), hexc('1d4fa8')),
    'pink': (hexc('ff8cc2'), hexc('ff3f8e'), hexc('b82463')),
    'red': (hexc('ff8a7a'), hexc('e03a4a'), hexc('9c1f2c')),
    'violet': (hexc('a98af0'), hexc('6a43c9'), hexc('432685')),
}

BUBBLE_COLOURS = {
    'red': hexc('ff5a6e'), 'yellow': hexc('ffd23f'), 'blue': hexc('4fa3ff'), 'green': hexc('56d66b'),
    'purple': hexc('b36bff'), 'orange': hexc('ff9a3c'), 'grey': hexc('9aa0b4'),
}


def glossy_body(c, sdf, x0, y0, x1, y1, top, bottom, rim, rim_drop):
    """A raised candy shape: darker rim below, gradient body, soft gloss on the upper half."""
    shifted = lambda x, y: sdf(x, y - rim_drop)
    c.draw(shifted, solid(rim), (x0, y0, x1, y1 + rim_drop + 2))
    c.draw(sdf, vertical(top, bottom, y0, y1), (x0, y0, x1, y1 + 1))
    h = y1 - y0
    gloss = lambda x, y: max(sdf(x, y) + h * 0.12, y - (y0 + h * 0.48))
    c.draw(gloss, vertical((1, 1, 1, 0.55), (1, 1, 1, 0.08), y0, y0 + h * 0.48), (x0, y0, x1, y1))


def button(w, h, colour):
    top, bottom, rim = BUTTON_COLOURS[colour]
    c = Canvas(w, h)
    drop = max(3, h // 14)
    sdf = rounded_box(3, 2, w - 3, h - 3 - drop, (h - drop) / 2)
    glossy_body(c, sdf, 3, 2, w - 3, h - 3 - drop, top, bottom, rim, drop)
    return c


def round_button(size, colour, icon):
    top, bottom, rim = BUTTON_COLOURS[colour]
    c = Canvas(size, size)
    drop = max(3, size // 16)
    r = size / 2 - 3
    sdf = circle(size / 2, size / 2 - drop / 2, r - drop / 2)
    glossy_body(c, sdf, 3, 3, size - 3, size - 3 - drop, top, bottom, rim, drop)
    draw_icon(c, icon, size / 2, size / 2 - drop / 2, size * 0.5)
    return c


def draw_icon(c, icon, cx, cy, s, colour=WHITE):
    w = s * 0.09
    paint = solid(colour)
    if icon == 'close':
        k = s * 0.28
        c.draw(strokes([[(cx - k, cy - k), (cx + k, cy + k)], [(cx + k, cy - k), (cx - k, cy + k)]], w * 1.3), paint)
    elif icon == 'plus':
        k = s * 0.32
        c.draw(strokes([[(cx - k, cy), (cx + k, cy)], [(cx, cy - k), (cx, cy + k)]], w * 1.4), paint)
    elif icon == 'pause':
        k = s * 0.3
        c.draw(strokes([[(cx - k * 0.5, cy - k), (cx - k * 0.5, cy + k)], [(cx + k * 0.5, cy - k), (cx + k * 0.5, cy + k)]], w * 1.3), paint)
    elif icon == 'back':
        k = s * 0.3
        c.draw(strokes([[(cx + k * 0.2, cy - k), (cx - k * 0.8, cy), (cx + k * 0.2, cy + k)], [(cx - k * 0.7, cy), (cx + k, cy)]], w * 1.2), paint)
    elif icon == 'note':
        c.draw(union(ellipse(cx - s * 0.12, cy + s * 0.22, s * 0.16, s * 0.12),
                     strokes([[(cx + s * 0.02, cy + s * 0.2), (cx + s * 0.02, cy - s * 0.36), (cx + s * 0.3, cy - s * 0.2)]], w)), paint)
    elif icon == 'speaker':
        k = s * 0.32
        c.draw(polygon([(cx - k, cy - k * 0.35), (cx - k * 0.45, cy - k * 0.35), (cx + k * 0.1, cy - k * 0.9),
                        (cx + k * 0.1, cy + k * 0.9), (cx - k * 0.45, cy + k * 0.35), (cx - k, cy + k * 0.35)]), paint)
        c.draw(strokes([arc(cx + k * 0.1, cy, k * 0.5, k * 0.5, -45, 45, 8), arc(cx + k * 0.1, cy, k * 0.95, k * 0.95, -45, 45, 10)], w * 0.8), paint)
    elif icon == 'heart':
        pts = []
        for i in range(48):
            t = 2 * math.pi * i / 48
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x * s * 0.021, cy - y * s * 0.021 - s * 0.03))
        c.draw(polygon(pts), paint)
    elif icon == 'share':
        k = s * 0.3
        a, b, d = (cx - k, cy), (cx + k * 0.8, cy - k * 0.8), (cx + k * 0.8, cy + k * 0.8)
        c.draw(strokes([[b, a, d]], w * 0.8), paint)
        c.draw(union(circle(*a, s * 0.13), circle(*b, s * 0.13), circle(*d, s * 0.13)), paint)
    elif icon == 'gift':
        k = s * 0.3
        c.draw(rounded_box(cx - k, cy - k * 0.3, cx + k, cy + k, 4), paint)
        c.draw(rounded_box(cx - k * 1.1, cy - k * 0.65, cx + k * 1.1, cy - k * 0.25, 3), paint)
        c.draw(strokes([arc(cx - k * 0.35, cy - k * 0.85, k * 0.35, k * 0.25, 0, 360, 16),
                        arc(cx + k * 0.35, cy - k * 0.85, k * 0.35, k * 0.25, 0, 360, 16)], w * 0.6), paint)
    elif icon == 'play':
        k = s * 0.3
        c.draw(offset(polygon([(cx - k * 0.6, cy - k), (cx + k, cy), (cx - k * 0.6, cy + k)]), 2), paint)


def mute_cross(size):
    c = Canvas(size, size)
    k = size * 0.3
    line = [(size / 2 - k, size / 2 - k), (size / 2 + k, size / 2 + k)]
    c.draw(strokes([line], size * 0.075), solid(WHITE))
    c.draw(strokes([line], size * 0.05), solid(hexc('ff3b4f')))
    return c


def panel(w, h):
    """A dialog panel, drawn at half size: layouts stretch it to twice this."""
    c = Canvas(w, h)
    r = 24
    c.draw(rounded_box(3, 6, w - 3, h - 1, r), solid(SHADOW), soft=3)
    c.draw(rounded_box(2, 2, w - 2, h - 5, r), vertical(hexc('a27cf0'), hexc('6f47cf'), 2, h - 5))
    c.draw(rounded_box(7, 7, w - 7, h - 10, r - 5), vertical(hexc('fffaff'), hexc('e9dcff'), 7, h - 10))
    return c


def card(w, h, top='ffffff', bottom='efe6ff', border='c8b4f4'):
    c = Canvas(w, h)
    c.draw(rounded_box(2, 2, w - 2, h - 2, 26), solid(hexc(border)))
    c.draw(rounded_box(5, 5, w - 5, h - 5, 23), vertical(hexc(top), hexc(bottom), 5, h - 5))
    return c


def ribbon(w, h):
    c = Canvas(w, h)
    tail = hexc('c92a6e')
    for side in (-1, 1):
        x_out = w / 2 + side * (w / 2 - 2)
        x_in = w / 2 + side * (w / 2 - 70)
        c.draw(polygon([(x_in, h * 0.3), (x_out, h * 0.3), (x_out - side * 26, h * 0.62), (x_out, h * 0.94),
                        (x_in, h * 0.94)]), solid(tail))
    top, bottom, rim = BUTTON_COLOURS['pink']
    sdf = rounded_box(40, 4, w - 40, h - 16, 24)
    glossy_body(c, sdf, 40, 4, w - 40, h - 16, top, bottom, rim, 8)
    return c


def star(size, lit):
    c = Canvas(size, size)
    cx, cy = size / 2, size / 2 + size * 0.03
    outer = polygon(star_points(cx, cy, size * 0.44, size * 0.2))
    body = offset(outer, -size * 0.02)
    if lit:
        c.draw(lambda x, y: body(x, y - 3) - size * 0.03, solid(hexc('c46a00')))
        c.draw(lambda x, y: body(x, y) - size * 0.03, vertical(hexc('fff27a'), hexc('ffb21f'), 0, size))
        inner = polygon(star_points(cx, cy - size * 0.02, size * 0.26, size * 0.12))
        c.draw(inner, solid((1, 1, 1, 0.35)))
    else:
        c.draw(lambda x, y: body(x, y) - size * 0.03, solid((0.33, 0.2, 0.55, 0.55)))
        c.draw(lambda x, y: body(x, y) + size * 0.02, solid((0.85, 0.8, 0.95, 0.35)))
    return c


def shine(size):
    c = Canvas(size, size)
    cx = cy = size / 2

    def rays(x, y):
        a = math.atan2(y - cy, x - cx)
        return -math.cos(a * 12) * 20 + 4

    def paint(x, y):
        t = clamp(math.hypot(x - cx, y - cy) / (size / 2))
        return (1, 0.95, 0.6, 0.6 * (1 - t) ** 1.5)
    c.draw(rays, paint, soft=8)
    c.draw(circle(cx, cy, size * 0.22), radial((1, 1, 0.85, 0.7), (1, 0.95, 0.6, 0), cx, cy, size * 0.22), soft=4)
    return c


def bar(w, h, top, bottom, track=False):
    c = Canvas(w, h)
    sdf = rounded_box(1, 1, w - 1, h - 1, h / 2 - 1)
    if track:
        c.draw(sdf, solid((0.2, 0.09, 0.4, 0.55)))
        c.draw(rounded_box(3, 3, w - 3, h - 3, h / 2 - 3), vertical((0.1, 0.04, 0.22, 0.45), (0.3, 0.2, 0.5, 0.2), 3, h - 3))
    else:
        inner = rounded_box(3, 3, w - 3, h - 3, h / 2 - 3)
        c.draw(inner, vertical(top, bottom, 3, h - 3))
        c.draw(lambda x, y: max(inner(x, y) + 2, y - h * 0.45), solid((1, 1, 1, 0.4)))
    return c


def knob(size):
    c = Canvas(size, size)
    cx, cy = size / 2, size / 2
    c.draw(circle(cx, cy + 2, size / 2 - 3), solid(SHADOW), soft=3)
    c.draw(circle(cx, cy, size / 2 - 4), solid(hexc('6f47cf')))
    c.draw(circle(cx, cy, size / 2 - 9), vertical(hexc('ffffff'), hexc('e2d6ff'), 9, size - 9))
    return c


def disc(size, fill, ring, ring_width):
    c = Canvas(size, size)
    c.draw(circle(size / 2, size / 2, size / 2 - 1), solid(ring))
    c.draw(circle(size / 2, size / 2, size / 2 - 1 - ring_width), fill if callable(fill) else solid(fill))
    return c


def pill(w, h, colour):
    c = Canvas(w, h)
    c.draw(rounded_box(1, 1, w - 1, h - 1, h / 2 - 1), solid(colour))
    return c


def coin(size):
    c = Canvas(size, size)
    cx, cy = size / 2, size / 2
    c.draw(circle(cx, cy + 2, size / 2 - 2), solid(hexc('b86a00')))
    c.draw(circle(cx, cy, size / 2 - 3), vertical(hexc('fff07a'), hexc('ffb21f'), 0, size))
    c.draw(subtract(circle(cx, cy, size * 0.34), circle(cx, cy, size * 0.27)), solid(hexc('e59400')))
    c.draw(offset(polygon(star_points(cx, cy, size * 0.2, size * 0.09)), 0.5), solid(hexc('e59400')))
    return c


def bubble(c, cx, cy, r, colour, opacity=1.0):
    dark = mix(colour, (0.1, 0.05, 0.2, 1), 0.35)
    c.draw(circle(cx, cy, r), radial(mix(colour, WHITE, 0.25), dark, cx - r * 0.3, cy - r * 0.35, r * 1.5), opacity=opacity)
    c.draw(ellipse(cx - r * 0.35, cy - r * 0.42, r * 0.32, r * 0.2), solid((1, 1, 1, 0.75)), opacity=opacity)


def hud_bar(w, h, at_top):
    c = Canvas(w, h)
    if at_top:
        body, edge = rounded_box(0, -60, w, h - 6, 40), rounded_box(0, -60, w, h, 40)
        c.draw(edge, solid(hexc('c9b2ff', 0.95)))
        c.draw(body, vertical(hexc('9a70f0', 0.97), hexc('6a43c9', 0.97), 0, h))
    else:
        body, edge = rounded_box(0, 6, w, h + 60, 40), rounded_box(0, 0, w, h + 60, 40)
        c.draw(edge, solid(hexc('c9b2ff', 0.9)))
        c.draw(body, vertical(hexc('6a43c9', 0.88), hexc('4b2a8c', 0.92), 0, h))
    return c


def logo(w, h):
    c = Canvas(w, h)
    spots = [(70, 150, 52, 'red'), (160, 88, 62, 'yellow'), (280, 64, 70, 'blue'), (400, 88, 62, 'green'),
             (490, 150, 52, 'purple'), (215, 180, 34, 'orange'), (350, 186, 30, 'red')]
    for x, y, r, colour in spots:
        bubble(c, x, y, r, BUBBLE_COLOURS[colour])
    return c


# --- digit fonts -------------------------------------------------------------------------------

def _digit_strokes():
    def flip(lines):
        return [[(1 - x, 1 - y) for x, y in line] for line in lines]
    six = [arc(0.56, 0.56, 0.34, 0.46, 300, 180, 14), arc(0.5, 0.68, 0.3, 0.24, 0, 360, 24)]
    return {
        '0': [arc(0.5, 0.5, 0.32, 0.41, 0, 360, 28)],
        '1': [[(0.28, 0.24), (0.54, 0.08), (0.54, 0.92)]],
        '2': [arc(0.5, 0.32, 0.3, 0.24, 195, 380, 14) + [(0.2, 0.92), (0.82, 0.92)]],
        '3': [arc(0.48, 0.29, 0.27, 0.21, 200, 450, 14), arc(0.48, 0.71, 0.31, 0.21, 270, 520, 14)],
        '4': [[(0.68, 0.92), (0.68, 0.08), (0.14, 0.66), (0.88, 0.66)]],
        '5': [[(0.8, 0.08), (0.3, 0.08), (0.25, 0.45)] + arc(0.5, 0.66, 0.31, 0.26, 225, 520, 16)],
        '6': six,
        '7': [[(0.16, 0.08), (0.84, 0.08), (0.42, 0.92)]],
        '8': [arc(0.5, 0.29, 0.25, 0.2, 0, 360, 22), arc(0.5, 0.7, 0.31, 0.22, 0, 360, 24)],
        '9': flip(six),
        ':': [[(0.5, 0.32)], [(0.5, 0.74)]],
    }


FONT_CHARS = '0123456789:'


def digit_font(cell_w, cell_h, top, bottom, outline):
    """A character map of FONT_CHARS, one row, each glyph cell_w x cell_h."""
    c = Canvas(cell_w * len(FONT_CHARS), cell_h)
    glyphs = _digit_strokes()
    stroke = cell_h * 0.08
    edge = cell_h * 0.05
    margin = stroke + edge + 1
    for i, ch in enumerate(FONT_CHARS):
        x0 = i * cell_w
        sx, sy = cell_w - 2 * margin + 2, cell_h - 2 * margin
        lines = [[(x0 + margin - 1 + x * sx, margin + y * sy) for x, y in line] for line in glyphs[ch]]
        sdf = strokes(lines, stroke)
        box = (x0, 0, x0 + cell_w, cell_h)
        c.draw(lambda x, y, f=sdf: f(x, y - 1) - edge, solid(outline), box)
        c.draw(sdf, vertical(top, bottom, margin, cell_h - margin), box)
    return c


# --- tutorial illustrations --------------------------------------------------------------------

def _scene_card(w, h):
    c = Canvas(w, h)
    c.draw(rounded_box(2, 2, w - 2, h - 2, 28), solid(hexc('b9a3ee')))
    c.draw(rounded_box(6, 6, w - 6, h - 6, 24), vertical(hexc('eaf4ff'), hexc('d9ccff'), 6, h - 6))
    return c


def _row(c, y, colours, r=30, x0=None):
    x0 = x0 if x0 is not None else c.w / 2 - (len(colours) - 1) * r
    for i, colour in enumerate(colours):
        bubble(c, x0 + i * 2 * r, y, r, BUBBLE_COLOURS[colour])


def tutorial_picture(name, w=400, h=240):
    c = _scene_card(w, h)
    kind = name[len('guid_pic_'):] if name.startswith('guid_pic_') else ''
    if kind == 'aim':
        _row(c, 50, ['blue', 'blue', 'red', 'yellow', 'green'])
        for i in range(6):
            c.draw(circle(200 + i * 22, 190 - i * 24, 5), solid(WHITE))
        bubble(c, 200, 200, 28, BUBBLE_COLOURS['blue'])
    elif kind == 'tile':
        c.draw(offset(polygon(star_points(200, 150, 46, 20)), 3), vertical(hexc('fff27a'), hexc('ffb21f'), 100, 200))
        _row(c, 56, ['red', 'green', 'blue', 'purple', 'yellow'])
        bubble(c, 200, 150, 30, BUBBLE_COLOURS['green'], opacity=0.45)
    elif kind == 'colour':
        _row(c, 90, ['red', 'red', 'red'], r=36)
        c.draw(circle(320, 180, 34), solid(WHITE))
        bubble(c, 320, 180, 26, BUBBLE_COLOURS['red'])
    elif kind == 'cat':
        bubble(c, 200, 130, 62, BUBBLE_COLOURS['orange'])
        for s in (-1, 1):
            c.draw(polygon([(200 + s * 20, 82), (200 + s * 52, 60), (200 + s * 50, 100)]), solid(hexc('e07a1f')))
            c.draw(ellipse(200 + s * 22, 130, 7, 10), solid(VIOLET_DARK))
        c.draw(strokes([arc(200, 150, 14, 8, 20, 160, 8)], 3), solid(VIOLET_DARK))
    elif kind == 'air':
        c.draw(circle(200, 125, 66), radial((1, 1, 1, 0.2), (0.7, 0.85, 1, 0.8), 200, 125, 66))
        c.draw(strokes([arc(200, 125, 40, 40, 200, 470, 20)], 5), solid((1, 1, 1, 0.85)))
    elif kind == 'rock':
        c.draw(offset(polygon([(140, 170), (150, 95), (200, 70), (260, 90), (270, 165), (215, 190)]), 4),
               vertical(hexc('b5b8c6'), hexc('6d7285'), 70, 190))
        c.draw(strokes([[(200, 80), (190, 120), (215, 145), (205, 180)]], 3), solid(hexc('4e5262')))
    elif kind == 'lightning':
        _row(c, 130, ['blue', 'green', 'yellow', 'red', 'purple'])
        c.draw(polygon([(210, 40), (170, 135), (200, 135), (185, 215), (240, 110), (208, 110), (232, 40)]), solid(hexc('ffe14d')))
    elif kind == 'cloud':
        bubble(c, 200, 140, 40, BUBBLE_COLOURS['purple'])
        c.draw(union(circle(160, 130, 40), circle(210, 105, 50), circle(255, 135, 38), rounded_box(130, 130, 285, 175, 22)),
               vertical(hexc('ffffff', 0.95), hexc('dfe6ff', 0.95), 55, 175))
    elif kind in ('gem', 'gem2'):
        colours = ['blue', 'green'] if kind == 'gem2' else ['blue']
        xs = [130, 290] if kind == 'gem2' else [200]
        for x, colour in zip(xs, colours):
            base = BUBBLE_COLOURS[colour]
            c.draw(polygon([(x - 55, 95), (x - 30, 60), (x + 30, 60), (x + 55, 95), (x, 185)]),
                   vertical(mix(base, WHITE, 0.4), base, 60, 185))
            c.draw(strokes([[(x - 55, 95), (x + 55, 95)], [(x - 20, 95), (x, 185), (x + 20, 95)]], 1.5), solid((1, 1, 1, 0.7)))
        if kind == 'gem2':
            c.draw(strokes([[(185, 120), (235, 120)], [(220, 105), (236, 120), (220, 135)]], 4), solid(VIOLET_DARK))
    elif kind == 'hole':
        c.draw(circle(200, 125, 70), radial(hexc('120822'), hexc('7b3fd6', 0.2), 200, 125, 70))
        c.draw(strokes([arc(200, 125, 48, 48, 0, 250, 20), arc(200, 125, 28, 28, 180, 430, 16)], 3), solid(hexc('c7a2ff')))
    else:
        _row(c, 120, ['red', 'yellow', 'blue'], r=40)
    return c


def sad_bubble(size):
    c = Canvas(size, size)
    k = size / 2
    bubble(c, k, k, k - 4, BUBBLE_COLOURS['blue'])
    for side in (-1, 1):
        c.draw(ellipse(k + side * k * 0.3, k * 0.95, k * 0.08, k * 0.11), solid(VIOLET_DARK))
    c.draw(strokes([arc(k, k * 1.5, k * 0.25, k * 0.14, 200, 340, 10)], k * 0.05), solid(VIOLET_DARK))
    c.draw(ellipse(k + k * 0.42, k * 1.18, k * 0.06, k * 0.1), solid(hexc('9fd8ff')))
    return c


def finger_flag(size):
    c = Canvas(size, size)
    k = size / 2
    c.draw(offset(polygon([(k - 14, 6), (k + 14, 6), (k + 14, k), (k + 30, k), (k, size - 6), (k - 30, k), (k - 14, k)]), 2),
           vertical(hexc('fff27a'), hexc('ff9a1f'), 0, size))
    return c
