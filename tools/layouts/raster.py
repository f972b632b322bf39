"""Small anti-aliased raster canvas and PNG writer (Python standard library only).

Shapes are signed distance functions in pixel space (negative inside); drawing composites a
paint function over the covered pixels, so soft gradients and rounded shapes come out smooth.
"""
import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hexc(code, a=1.0):
    code = code.lstrip('#')
    return (int(code[0:2], 16) / 255, int(code[2:4], 16) / 255, int(code[4:6], 16) / 255, a)


# --- shapes -------------------------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    def d(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * min(rx, ry)
    return d


def rounded_box(x0, y0, x1, y1, r):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    r = min(r, hw, hh)

    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else clamp(((x - ax) * dx + (y - ay) * dy) / length2)
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def strokes(polylines, r):
    """Round-capped strokes of half width r along polylines (lists of points)."""
    segs = []
    for line in polylines:
        if len(line) == 1:
            segs.append((line[0][0], line[0][1], line[0][0], line[0][1]))
        for a, b in zip(line, line[1:]):
            segs.append((a[0], a[1], b[0], b[1]))

    def d(x, y):
        return min(segment_distance(x, y, *s) for s in segs) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float('inf')
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            best = min(best, segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return d


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc(cx, cy, rx, ry, a0, a1, n=16):
    """Points along an ellipse arc; angles in degrees, 0 = +x, 90 = down (y grows downward)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def offset(f, by):
    return lambda x, y: f(x, y) - by


# --- paints ------------------------------------------------------------------------------------

def solid(c):
    return lambda x, y: c


def vertical(top, bottom, y0, y1):
    def p(x, y):
        return mix(top, bottom, clamp((y - y0) / (y1 - y0) if y1 != y0 else 0))
    return p


def radial(inner, outer, cx, cy, r):
    return lambda x, y: mix(inner, outer, clamp(math.hypot(x - cx, y - cy) / r))


# --- canvas ------------------------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def draw(self, sdf, paint, bounds=None, soft=1.0, opacity=1.0):
        x0, y0, x1, y1 = bounds or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cover = clamp(0.5 - d / soft)
                if cover <= 0:
                    continue
                r, g, b, a = paint(x + 0.5, y + 0.5)
                a *= cover * opacity
                if a <= 0:
                    continue
                p = self.px[row + x]
                out_a = a + p[3] * (1 - a)
                if out_a > 0:
                    k = p[3] * (1 - a)
                    p[0] = (r * a + p[0] * k) / out_a
                    p[1] = (g * a + p[1] * k) / out_a
                    p[2] = (b * a + p[2] * k) / out_a
                p[3] = out_a

    def save(self, path):
        raw = bytearray()
        for p in self.px:
            raw += bytes(int(round(clamp(v) * 255)) for v in p)
        write_png(path, self.w, self.h, raw)


def _filtered_rows(w, h, raw):
    stride = w * 4
    prev = bytes(stride)
    out = bytearray()
    for y in range(h):
        row = raw[y * stride:(y + 1) * stride]
        sub = bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 255 for i in range(stride))
        up = bytes((row[i] - prev[i]) & 255 for i in range(stride))
        candidates = [(0, row), (1, sub), (2, up)]
        kind, data = min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        out.append(kind)
        out += data
        prev = row
    return bytes(out)


def write_png(path, w, h, raw):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    header = struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)
    data = zlib.compress(_filtered_rows(w, h, raw), 9)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', data) + chunk(b'IEND', b''))
