"""A tiny anti-aliased rasteriser with PNG and baseline JPEG writers (Python standard library only).

Shapes are signed distance functions in pixels (negative inside); coverage is the distance clamped
to one pixel, which gives smooth edges without supersampling. Colours are (r, g, b, a) floats 0..1.
"""
import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def rgb(r, g, b, a=1.0):
    return (r / 255.0, g / 255.0, b / 255.0, a)


def lighter(c, t):
    return mix(c, (1.0, 1.0, 1.0, c[3]), t)


def darker(c, t):
    return mix(c, (0.0, 0.0, 0.0, c[3]), t)


# --- distance functions -------------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Approximate distance, exact enough for highlights and shadows.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        h = clamp((px * vx + py * vy) / (vx * vx + vy * vy or 1.0))
        return math.hypot(px - vx * h, py - vy * h) - r
    return d


def polygon(points):
    """Signed distance to a closed polygon (any winding, may be concave)."""
    n = len(points)
    edges = []
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        edges.append((ax, ay, bx - ax, by - ay, (bx - ax) ** 2 + (by - ay) ** 2 or 1.0))

    def d(x, y):
        best = 1e18
        inside = False
        for ax, ay, ex, ey, ll in edges:
            wx, wy = x - ax, y - ay
            h = clamp((wx * ex + wy * ey) / ll)
            dx, dy = wx - ex * h, wy - ey * h
            dd = dx * dx + dy * dy
            if dd < best:
                best = dd
            if (ay > y) != (ay + ey > y) and x < ax + ex * (y - ay) / ey:
                inside = not inside
        dist = math.sqrt(best)
        return -dist if inside else dist
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular_points(cx, cy, r, n, rot=0.0):
    return [(cx + r * math.cos(rot + 2 * math.pi * i / n), cy + r * math.sin(rot + 2 * math.pi * i / n))
            for i in range(n)]


def heart_points(cx, cy, s):
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 17.0, cy - (y + 2) * s / 17.0))
    return pts


# --- canvas ---------------------------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h, fill=(0.0, 0.0, 0.0, 0.0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def draw(self, sdf, paint, bounds=None, soft=1.0):
        """Composites `paint` (a colour, or a function (x, y) -> colour) where `sdf` is inside."""
        x0, y0, x1, y1 = bounds or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        fixed = not callable(paint)
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                cov = clamp(0.5 - sdf(x + 0.5, y + 0.5) / soft)
                if cov <= 0.0:
                    continue
                c = paint if fixed else paint(x + 0.5, y + 0.5)
                a = c[3] * cov
                if a <= 0.0:
                    continue
                p = self.px[row + x]
                out_a = a + p[3] * (1.0 - a)
                k = (1.0 - a) * p[3]
                p[0] = (c[0] * a + p[0] * k) / out_a
                p[1] = (c[1] * a + p[1] * k) / out_a
                p[2] = (c[2] * a + p[2] * k) / out_a
                p[3] = out_a

    def fill_all(self, paint):
        for y in range(self.h):
            for x in range(self.w):
                self.px[y * self.w + x] = list(paint(x + 0.5, y + 0.5))

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                tx, ty = x + ox, y + oy
                if 0 <= tx < self.w and 0 <= ty < self.h:
                    c = other.px[y * other.w + x]
                    if c[3] > 0:
                        self.draw_pixel(tx, ty, c)

    def draw_pixel(self, x, y, c):
        p = self.px[y * self.w + x]
        a = c[3]
        out_a = a + p[3] * (1.0 - a)
        k = (1.0 - a) * p[3]
        for i in range(3):
            p[i] = (c[i] * a + p[i] * k) / out_a if out_a > 0 else 0.0
        p[3] = out_a

    def rgba_bytes(self):
        out = bytearray()
        for p in self.px:
            out += bytes(int(round(clamp(v) * 255)) for v in p)
        return bytes(out)


def write_png(path, canvas):
    raw = canvas.rgba_bytes()
    stride = canvas.w * 4
    data = bytearray()
    for y in range(canvas.h):
        line = raw[y * stride:(y + 1) * stride]
        data.append(1)  # Sub filter: small files for smooth pictures
        data += bytes(line[i] if i < 4 else (line[i] - line[i - 4]) & 0xFF for i in range(stride))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(data), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- baseline JPEG (4:4:4, standard tables) -----------------------------------------------------

_ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,
           7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
           39, 46, 53, 60, 61, 54, 47, 55, 62, 63]
_QL = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22,
       29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103,
       121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
_QC = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99,
       99, 99, 99, 99, 99] + [99] * 32
_DC_L_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
_DC_L_VAL = list(range(12))
_DC_C_BITS = [0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0]
_DC_C_VAL = list(range(12))
_AC_L_BITS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d]
_AC_L_VAL = bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738"
    "393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5"
    "a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa")
_AC_C_BITS = [0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77]
_AC_C_VAL = bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a353637"
    "38393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495969798999aa2a3"
    "a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa")


def _huff_codes(bits, vals):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[vals[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class _BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, code, length):
        self.acc = (self.acc << length) | code
        self.n += length
        while self.n >= 8:
            self.n -= 8
            b = (self.acc >> self.n) & 0xFF
            self.out.append(b)
            if b == 0xFF:
                self.out.append(0)
        self.acc &= (1 << self.n) - 1

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def _scaled_table(base, quality):
    s = 5000 / quality if quality < 50 else 200 - 2 * quality
    return [max(1, min(255, (q * s + 50) // 100)) for q in base]


_COS = [[(math.sqrt(0.125) if u == 0 else 0.5) * math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)]
        for u in range(8)]


def _dct(block):
    tmp = [[sum(_COS[u][x] * block[y * 8 + x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [sum(_COS[v][y] * tmp[y][u] for y in range(8)) for v in range(8) for u in range(8)]


def _category(v):
    v = abs(v)
    n = 0
    while v:
        v >>= 1
        n += 1
    return n


def write_jpeg(path, canvas, quality=88):
    """Baseline JPEG of an opaque canvas (alpha is ignored)."""
    w, h = canvas.w, canvas.h
    ql, qc = _scaled_table(_QL, quality), _scaled_table(_QC, quality)
    dcl, dcc = _huff_codes(_DC_L_BITS, _DC_L_VAL), _huff_codes(_DC_C_BITS, _DC_C_VAL)
    acl, acc = _huff_codes(_AC_L_BITS, _AC_L_VAL), _huff_codes(_AC_C_BITS, _AC_C_VAL)
    planes = ([], [], [])
    for p in canvas.px:
        r, g, b = (clamp(v) * 255 for v in p[:3])
        planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
        planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
        planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    bw = _BitWriter()
    prev = [0, 0, 0]
    tables = ((ql, dcl, acl), (qc, dcc, acc), (qc, dcc, acc))
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for comp in range(3):
                plane = planes[comp]
                block = [plane[min(by + y, h - 1) * w + min(bx + x, w - 1)] for y in range(8) for x in range(8)]
                q, dc_codes, ac_codes = tables[comp]
                coef = _dct(block)
                zz = [int(round(coef[_ZIGZAG[i]] / q[_ZIGZAG[i]])) for i in range(64)]
                diff = zz[0] - prev[comp]
                prev[comp] = zz[0]
                cat = _category(diff)
                bw.put(*dc_codes[cat])
                if cat:
                    bw.put(diff if diff > 0 else diff + (1 << cat) - 1, cat)
                run = 0
                for i in range(1, 64):
                    v = zz[i]
                    if v == 0:
                        run += 1
                        continue
                    while run > 15:
                        bw.put(*ac_codes[0xF0])
                        run -= 16
                    cat = _category(v)
                    bw.put(*ac_codes[(run << 4) | cat])
                    bw.put(v if v > 0 else v + (1 << cat) - 1, cat)
                    run = 0
                if run:
                    bw.put(*ac_codes[0x00])
    bw.flush()

    def seg(marker, body):
        return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body

    out = b"\xff\xd8"
    out += seg(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    out += seg(0xDB, bytes([0]) + bytes(ql[_ZIGZAG[i]] for i in range(64)) +
               bytes([1]) + bytes(qc[_ZIGZAG[i]] for i in range(64)))
    out += seg(0xC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for cls_id, bits, vals in ((0x00, _DC_L_BITS, _DC_L_VAL), (0x10, _AC_L_BITS, _AC_L_VAL),
                               (0x01, _DC_C_BITS, _DC_C_VAL), (0x11, _AC_C_BITS, _AC_C_VAL)):
        out += seg(0xC4, bytes([cls_id]) + bytes(bits) + bytes(vals))
    out += seg(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    out += bytes(bw.out) + b"\xff\xd9"
    with open(path, "wb") as f:
        f.write(out)
