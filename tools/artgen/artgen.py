#!/usr/bin/python3
"""Generates Zentrik's artwork (icon, panel textures, glyphs, emblem) into resources/.

Every picture is drawn at 100 %, 125 %, 150 %, 175 % and 200 % (file names end in _125, _150,
_175 and _200 for the larger ones): shapes are geometry drawn at the scale, noise textures the
same recipe at the scaled size. Sizes scale as Windows' MulDiv(v, dpi, 96) rounds, half away
from zero, so the program can repeat them. The icon is the same geometry at each size Windows
asks for (16 to 64 pixels, and 256 for Explorer's large views), 32 bits with alpha.

Run from the repository root: python3 tools/artgen/artgen.py
Standard library only; the output is byte-for-byte the same on every run.
"""

import math
import os
import random
import struct
import zlib
from collections import Counter

OUT_DIR = "resources"

# Pixel centres sit at +0.5: a shape centred at (50.5, 39.5) is centred on pixel (50, 39).


def mul_div(v, num, den):
    """v * num / den rounded half away from zero, as Windows' MulDiv rounds."""
    q, r = divmod(abs(v * num), den)
    if 2 * r >= den:
        q += 1
    return q if v * num >= 0 else -q


class Scale:
    """One display scale the artwork is drawn for: 100, 125, 150, 175 or 200 per cent."""

    def __init__(self, percent):
        self.percent = percent
        self.dpi = 96 * percent // 100
        self.s = percent / 100.0
        self.suffix = "" if percent == 100 else "_%d" % percent

    def px(self, v):
        """A 96-dpi length in pixels at this scale."""
        return mul_div(v, self.dpi, 96)

    def file(self, base, ext=".bmp"):
        return base + self.suffix + ext


SCALES = [Scale(100), Scale(125), Scale(150), Scale(175), Scale(200)]

# The icon's sizes: the small and large icons at 100 % to 200 % (16 and 32 pixels at 100 %), and
# 256 for Explorer's largest views.
ICON_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]

# ---------------------------------------------------------------- file writers


def _row_stride(width, bpp):
    return (width * bpp + 31) // 32 * 4


def _pack_row(row, bpp):
    """Packs one row of palette indices (bpp 1/4/8) or (r, g, b) tuples (bpp 24), padded to 4 bytes."""
    out = bytearray()
    if bpp == 24:
        for r, g, b in row:
            out += bytes((b, g, r))
    elif bpp == 8:
        out += bytes(row)
    elif bpp == 4:
        for i in range(0, len(row), 2):
            hi = row[i]
            lo = row[i + 1] if i + 1 < len(row) else 0
            out.append(hi << 4 | lo)
    elif bpp == 1:
        for i in range(0, len(row), 8):
            byte = 0
            for bit, v in enumerate(row[i:i + 8]):
                byte |= (v & 1) << (7 - bit)
            out.append(byte)
    out += bytes(_row_stride(len(row), bpp) - len(out))
    return bytes(out)


def _dib(width, height, bpp, rows, palette, header_height=None):
    """BITMAPINFOHEADER + palette + bottom-up pixel rows."""
    pixels = b"".join(_pack_row(rows[y], bpp) for y in range(height - 1, -1, -1))
    colours = len(palette) if palette else 0
    header = struct.pack("<IiiHHIIiiII", 40, width, header_height or height, 1, bpp, 0,
                         len(pixels), 2835, 2835, colours, 0)
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in (palette or []))
    return header + pal, pixels


def write_bmp(name, width, height, bpp, rows, palette=None):
    """Writes an uncompressed bottom-up BMP; rows are index lists (palette given) or RGB tuples."""
    head, pixels = _dib(width, height, bpp, rows, palette)
    offset = 14 + len(head)
    data = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + head + pixels
    with open(os.path.join(OUT_DIR, name), "wb") as f:
        f.write(data)


def _png(width, height, rows):
    """A PNG of RGBA rows (8 bits a channel, no filter), as an icon holds its 256-pixel image."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def _icon_dib(size, rows):
    """A 32 bpp icon image of RGBA rows: BGRA colours bottom-up, then the AND mask (1: transparent)."""
    xor = b"".join(bytes(v for r, g, b, a in rows[y] for v in (b, g, r, a)) for y in range(size - 1, -1, -1))
    and_bits = b"".join(_pack_row([1 if a == 0 else 0 for *_, a in rows[y]], 1) for y in range(size - 1, -1, -1))
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(xor) + len(and_bits), 0, 0, 0, 0)
    return header + xor + and_bits


def write_ico(name, images):
    """Writes an icon of (size, RGBA rows) images, 32 bpp; the 256-pixel one stored as PNG."""
    blobs = [(size, _png(size, size, rows) if size >= 256 else _icon_dib(size, rows)) for size, rows in images]
    data = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for size, image in blobs:
        data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(os.path.join(OUT_DIR, name), "wb") as f:
        f.write(data + b"".join(image for _, image in blobs))


# ---------------------------------------------------------------- colour helpers


def clamp8(v):
    return max(0, min(255, int(round(v))))


def rgb8(c):
    return (clamp8(c[0]), clamp8(c[1]), clamp8(c[2]))


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def gradient(stops, t):
    """Colour at t in [0, 1] along a list of (position, colour) stops."""
    t = max(stops[0][0], min(stops[-1][0], t))
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return lerp(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0.0)
    return stops[-1][1]


def luma(c):
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]


# ---------------------------------------------------------------- quantisation


def median_cut(colours, n):
    """A palette of exactly n distinct colours for the given RGB tuples (repeats weigh more)."""
    boxes = [sorted(Counter(colours).items())]

    def split_score(box):
        ranges = [(max(c[k] for c, _ in box) - min(c[k] for c, _ in box), -k) for k in range(3)]
        rng, neg_k = max(ranges)
        weight = sum(w for _, w in box)
        return rng * math.sqrt(weight), -neg_k

    while len(boxes) < n:
        candidates = [(split_score(b), i) for i, b in enumerate(boxes) if len(b) > 1]
        if not candidates:
            break
        (_, ch), i = max(candidates)
        box = sorted(boxes.pop(i), key=lambda e: (e[0][ch], e[0]))
        half = sum(w for _, w in box) / 2
        acc, cut = 0, 1
        for j, (_, w) in enumerate(box[:-1]):
            acc += w
            cut = j + 1
            if acc >= half:
                break
        boxes[i:i] = [box[:cut], box[cut:]]

    palette = []
    for box in boxes:
        weight = sum(w for _, w in box)
        mean = tuple(clamp8(sum(c[k] * w for c, w in box) / weight) for k in range(3))
        palette.append(_unused_near(mean, palette))
    while len(palette) < n:
        palette.append(_unused_near(palette[-1] if palette else (0, 0, 0), palette))
    return sorted(palette, key=lambda c: (luma(c), c))


def _unused_near(c, taken):
    """c itself, or the nearest colour to it not yet in taken."""
    step = 0
    while True:
        for d in ((0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1), (-1, 0, 0), (0, -1, 0), (0, 0, -1)):
            cand = tuple(max(0, min(255, v + dv * step)) for v, dv in zip(c, d))
            if cand not in taken:
                return cand
        step += 1


class Quantiser:
    """Maps RGB colours to the nearest entry of a fixed palette."""

    def __init__(self, palette):
        self.palette = palette
        self.cache = {}

    def index(self, c):
        c = rgb8(c)
        i = self.cache.get(c)
        if i is None:
            i = min(range(len(self.palette)),
                    key=lambda k: (sum((a - b) ** 2 for a, b in zip(c, self.palette[k])), k))
            self.cache[c] = i
        return i

    def rows(self, image):
        return [[self.index(c) for c in row] for row in image]


def levels_by_rank(values, shares):
    """Assigns each value a level 0..len(shares)-1 by rank, so level k takes about shares[k] of them."""
    order = sorted(range(len(values)), key=lambda i: (values[i], i))
    total = float(sum(shares))
    bounds, acc = [], 0.0
    for s in shares:
        acc += s
        bounds.append(acc / total * len(values))
    out = [0] * len(values)
    level = 0
    for rank, i in enumerate(order):
        while rank >= bounds[level]:
            level += 1
        out[i] = level
    return out


# ---------------------------------------------------------------- periodic noise


def noise_field(width, height, seed):
    rnd = random.Random(seed)
    return [[rnd.uniform(-1.0, 1.0) for _ in range(width)] for _ in range(height)]


def blur_wrap(values, radius):
    """Box blur of a 1-D sequence that wraps around, so the result stays periodic."""
    n = len(values)
    if radius <= 0:
        return list(values)
    acc = sum(values[i % n] for i in range(-radius, radius + 1))
    out = []
    for i in range(n):
        out.append(acc / (2 * radius + 1))
        acc += values[(i + radius + 1) % n] - values[(i - radius) % n]
    return out


def blur_field(field, rx, ry, passes=2):
    """Wrapping box blur of a 2-D field, rx along rows and ry along columns."""
    for _ in range(passes):
        field = [blur_wrap(row, rx) for row in field]
        cols = [blur_wrap(col, ry) for col in zip(*field)]
        field = [list(row) for row in zip(*cols)]
    return field


def normalised(field):
    flat = [v for row in field for v in row]
    mean = sum(flat) / len(flat)
    dev = math.sqrt(sum((v - mean) ** 2 for v in flat) / len(flat)) or 1.0
    return [[(v - mean) / dev for v in row] for row in field]


def periodic_ramp(pos, period, fall):
    """1 at pos 0, easing down to -1 at pos fall, easing back up to 1 at pos period."""
    pos %= period
    if pos < fall:
        return math.cos(math.pi * pos / fall)
    return math.cos(math.pi * (period - pos) / (period - fall))


# ---------------------------------------------------------------- supersampled drawing


class Shape:
    """A region of the plane: a point test and a bounding box (x0, y0, x1, y1)."""

    def __init__(self, inside, bbox):
        self.inside = inside
        self.bbox = bbox


def disc(cx, cy, r):
    return Shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r0, r1):
    return Shape(lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1,
                 (cx - r1, cy - r1, cx + r1, cy + r1))


def rect(x0, y0, x1, y1):
    return Shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1))


def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return Shape(inside, (x0, y0, x1, y1))


def stroke(x0, y0, x1, y1, w0, w1=None):
    """A line from (x0, y0) to (x1, y1) with round ends, width w0 tapering to w1."""
    w1 = w0 if w1 is None else w1
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        r = (w0 + (w1 - w0) * t) / 2
        px, py = x0 + dx * t - x, y0 + dy * t - y
        return px * px + py * py <= r * r
    m = max(w0, w1) / 2
    return Shape(inside, (min(x0, x1) - m, min(y0, y1) - m, max(x0, x1) + m, max(y0, y1) + m))


def polyline(points, width):
    parts = [stroke(ax, ay, bx, by, width) for (ax, ay), (bx, by) in zip(points, points[1:])]
    return union(*parts)


def union(*shapes):
    return Shape(lambda x, y: any(s.inside(x, y) for s in shapes),
                 (min(s.bbox[0] for s in shapes), min(s.bbox[1] for s in shapes),
                  max(s.bbox[2] for s in shapes), max(s.bbox[3] for s in shapes)))


def rotated(shape, cx, cy, degrees):
    """The shape turned clockwise (on screen) by degrees about (cx, cy)."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        return shape.inside(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca)
    x0, y0, x1, y1 = shape.bbox
    pts = [(cx + (px - cx) * ca - (py - cy) * sa, cy + (px - cx) * sa + (py - cy) * ca)
           for px in (x0, x1) for py in (y0, y1)]
    return Shape(inside, (min(p[0] for p in pts), min(p[1] for p in pts),
                          max(p[0] for p in pts), max(p[1] for p in pts)))


def offset(shape, dx, dy):
    x0, y0, x1, y1 = shape.bbox
    return Shape(lambda x, y: shape.inside(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))


class Canvas:
    """An RGB picture of width x height pixels drawn at ss x ss samples per pixel.

    Shapes and colour functions take design coordinates, the 100 % ones: a design point (x, y)
    lands on the output pixel position (x * scale + ox, y * scale + oy). So one drawing renders
    crisply at every scale; at scale 1 with no offset the sample positions are exactly the
    design ones.
    """

    def __init__(self, width, height, ss=4, background=None, scale=1.0, ox=0.0, oy=0.0):
        self.width, self.height, self.ss = width, height, ss
        self.scale, self.ox, self.oy = scale, ox, oy
        self.sw, self.sh = width * ss, height * ss
        self.px = [None] * (self.sw * self.sh)  # None marks an untouched (transparent) sample
        if background is not None:
            self.fill(background)

    def copy(self):
        other = Canvas(self.width, self.height, self.ss, scale=self.scale, ox=self.ox, oy=self.oy)
        other.px = list(self.px)
        return other

    def _design(self, i, j):
        """The design coordinates of sample (i, j)."""
        ss = self.ss
        return ((i + 0.5) / ss - self.ox) / self.scale, ((j + 0.5) / ss - self.oy) / self.scale

    def to_pixels(self, bbox):
        """A design bounding box in output pixel coordinates."""
        x0, y0, x1, y1 = bbox
        s = self.scale
        return (x0 * s + self.ox, y0 * s + self.oy, x1 * s + self.ox, y1 * s + self.oy)

    def _colour_at(self, colour, x, y):
        return colour(x, y) if callable(colour) else colour

    def fill(self, colour):
        for j in range(self.sh):
            for i in range(self.sw):
                x, y = self._design(i, j)
                self.px[j * self.sw + i] = self._colour_at(colour, x, y)

    def draw(self, shape, colour, alpha=1.0):
        """Paints the shape; colour is an RGB tuple or a function of (x, y); alpha blends it over."""
        ss = self.ss
        x0, y0, x1, y1 = self.to_pixels(shape.bbox)
        i0, i1 = max(0, int(math.floor(x0 * ss))), min(self.sw, int(math.ceil(x1 * ss)) + 1)
        j0, j1 = max(0, int(math.floor(y0 * ss))), min(self.sh, int(math.ceil(y1 * ss)) + 1)
        for j in range(j0, j1):
            for i in range(i0, i1):
                x, y = self._design(i, j)
                if shape.inside(x, y):
                    c = self._colour_at(colour, x, y)
                    k = j * self.sw + i
                    under = self.px[k]
                    self.px[k] = c if alpha >= 1.0 or under is None else lerp(under, c, alpha)

    def resolve(self):
        """Averages the samples: returns rows of (colour, coverage); colour is None where nothing was drawn."""
        ss, rows = self.ss, []
        for y in range(self.height):
            row = []
            for x in range(self.width):
                got = [self.px[(y * ss + j) * self.sw + x * ss + i] for j in range(ss) for i in range(ss)]
                got = [c for c in got if c is not None]
                if got:
                    row.append((tuple(sum(c[k] for c in got) / len(got) for k in range(3)),
                                len(got) / float(ss * ss)))
                else:
                    row.append((None, 0.0))
            rows.append(row)
        return rows

    def image(self):
        """The resolved picture as rows of RGB tuples (the canvas must be fully covered)."""
        return [[c for c, _ in row] for row in self.resolve()]


# ---------------------------------------------------------------- pixel letters

FONT_5X7 = {
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
}


def text_cells(text):
    """The set of lit (column, row) cells of text in the 5x7 font, one blank column between letters."""
    cells = set()
    for n, ch in enumerate(text):
        for row, line in enumerate(FONT_5X7[ch]):
            for col, mark in enumerate(line):
                if mark == "#":
                    cells.add((n * 6 + col, row))
    return cells


def text_width(text):
    return len(text) * 6 - 1


# ---------------------------------------------------------------- pictures


def dial_angle(x, y, cx, cy):
    """Clockwise angle of (x, y) around (cx, cy) from 12 o'clock, in radians."""
    return math.atan2(x - cx, cy - y)


def metal(x, y, cx, cy, lo, hi):
    """Bezel metal lit from the top-left."""
    a = math.atan2(y - cy, x - cx)
    t = 0.5 + 0.5 * math.cos(a + math.radians(135))
    return lerp(lo, hi, t)


def make_main_icon(size):
    """Stopwatch face for MAINICON: a white dial in a steel bezel, crown on top, red hand.

    The design is 32 x 32; returns the image at size pixels: (size, RGBA rows), alpha the share
    of the pixel the drawing covers."""
    cx, cy = 16.0, 18.5
    cv = Canvas(size, size, ss=4 if size <= 64 else 2, scale=size / 32.0)
    black = (0, 0, 0)
    cv.draw(rotated(round_rect(14.5, 2.6, 17.5, 8, 0.8), cx, cy, 42), black)
    cv.draw(rotated(round_rect(15.2, 3.4, 16.8, 8, 0.5), cx, cy, 42), (128, 128, 128))
    cv.draw(round_rect(12.5, 0.5, 19.5, 4.5, 1.2), black)
    cv.draw(round_rect(13.5, 1.5, 18.5, 3.6, 0.8), lambda x, y: (255, 255, 255) if y < 2.4 else (192, 192, 192))
    cv.draw(rect(14.5, 4, 17.5, 7), black)
    cv.draw(rect(15.5, 4, 16.5, 7), (192, 192, 192))
    cv.draw(disc(cx, cy, 13.5), black)
    cv.draw(disc(cx, cy, 12.5), lambda x, y: metal(x, y, cx, cy, (110, 110, 110), (250, 250, 250)))
    cv.draw(disc(cx, cy, 10.2), black)
    cv.draw(disc(cx, cy, 9.4), (255, 255, 255))
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 6.6 if k % 3 == 0 else 7.8
        cv.draw(stroke(cx + r0 * math.sin(a), cy - r0 * math.cos(a),
                       cx + 8.6 * math.sin(a), cy - 8.6 * math.cos(a), 1.3 if k % 3 == 0 else 0.9),
                black if k % 3 == 0 else (128, 128, 128))
    a = math.radians(60)
    cv.draw(stroke(cx - 2.2 * math.sin(a), cy + 2.2 * math.cos(a),
                   cx + 7.8 * math.sin(a), cy - 7.8 * math.cos(a), 1.6, 1.1), (255, 0, 0))
    cv.draw(disc(cx, cy, 1.6), (128, 0, 0))
    rows = [[rgb8(c) + (clamp8(255 * cover),) if cover > 0 else (0, 0, 0, 0) for c, cover in row]
            for row in cv.resolve()]
    return size, rows


def brushed_metal(width, height, seed, streak, grain, band):
    """Periodic brushed-metal detail with unit spread: long streaks, fine grain and row banding."""
    long_streaks = normalised(blur_field(noise_field(width, height, seed), streak, 0))
    fine = normalised(blur_field(noise_field(width, height, seed + 1), grain, 0))
    banding = blur_wrap([v for v, in noise_field(1, height, seed + 2)], band)
    return [[0.55 * long_streaks[y][x] + 0.35 * fine[y][x] + 0.45 * banding[y]
             for x in range(width)] for y in range(height)]


def make_main_top(sc):
    """Light brushed silver behind the big digits; every term is periodic, so it tiles."""
    w, h = sc.px(400), sc.px(150)
    detail = brushed_metal(w, h, 11, streak=sc.px(30), grain=sc.px(3), band=sc.px(1))
    tint = (1.0, 1.0, 1.012)
    image = []
    for y in range(h):
        row = []
        light = 4.5 * periodic_ramp(y, h, sc.px(64))
        for x in range(w):
            sheen = 3.5 * math.cos(2 * math.pi * (x / w - y / h))
            v = 226 + light + sheen + 3.2 * detail[y][x]
            row.append(rgb8(tuple(v * t for t in tint)))
        image.append(row)
    if sc.percent == 100:
        write_bmp(sc.file("main_top"), w, h, 24, image)
        return
    # The texture has a few dozen colours: at the larger scales an exact palette of them keeps
    # every pixel and takes a third of the bytes.
    palette = sorted(set(c for row in image for c in row), key=lambda c: (luma(c), c))
    assert len(palette) <= 256, len(palette)
    index = {c: i for i, c in enumerate(palette)}
    write_bmp(sc.file("main_top"), w, h, 8, [[index[c] for c in row] for row in image], palette)


def make_main_buttons(sc):
    """Darker, cooler brushed steel behind the buttons, quantised to a 133-colour palette."""
    w, h = sc.px(200), sc.px(50)
    detail = brushed_metal(w, h, 23, streak=sc.px(14), grain=sc.px(2), band=sc.px(1))
    # drifts between cooler and warmer steel
    hue = normalised(blur_field(noise_field(w, h, 24), sc.px(20), sc.px(2)))
    image = []
    for y in range(h):
        light = 5.0 * periodic_ramp(y, h, sc.px(34))
        row = []
        for x in range(w):
            sheen = 2.5 * math.cos(2 * math.pi * (2 * x / w + y / h))
            v = 196 + light + sheen + 3.6 * detail[y][x]
            cool = 0.025 + 0.008 * hue[y][x]
            row.append((v * (1 - cool), v * (1 - cool / 2.5), v * (1 + cool)))
        image.append(row)
    palette = median_cut([rgb8(c) for row in image for c in row], 133)
    write_bmp(sc.file("main_buttons"), w, h, 8, Quantiser(palette).rows(image), palette)


GLYPH_KEY = (128, 128, 0)  # olive: the transparent colour of the button glyphs


def glyph_pair(draw, sc):
    """A normal + disabled glyph strip (32x16 at 100 %) from a drawing function on a 16x16 design canvas."""
    n = sc.px(16)
    cv = Canvas(n, n, ss=6, scale=sc.s)
    draw(cv)
    cells = cv.resolve()
    d = sc.px(1)  # how far down and right the disabled image's white relief lies
    normal = [[rgb8(c) if cover >= 0.5 else GLYPH_KEY for c, cover in row] for row in cells]
    disabled = []
    for y, row in enumerate(cells):
        out = []
        for x, (c, cover) in enumerate(row):
            if cover >= 0.5:
                g = 118 + 0.5 * luma(c)
                out.append(rgb8((g, g, g)))
            elif y >= d and x >= d and cells[y - d][x - d][1] >= 0.5:
                out.append((255, 255, 255))
            else:
                out.append(GLYPH_KEY)
        disabled.append(out)
    return [n + d for n, d in zip(normal, disabled)]


def make_about_glyph(sc):
    """A round blue "i" info emblem."""
    def draw(cv):
        cx, cy = 8.0, 7.6
        cv.draw(disc(cx, cy, 7.4), (16, 36, 104))
        cv.draw(disc(cx, cy, 6.4), lambda x, y: gradient(
            [(0.0, (150, 196, 255)), (0.45, (58, 118, 222)), (1.0, (20, 62, 170))],
            ((x - 3) + (y - 3)) / 12.0))
        cv.draw(disc(6.2, 5.0, 2.2), (255, 255, 255), alpha=0.25)
        cv.draw(disc(8.0, 4.0, 1.25), (255, 255, 255))
        cv.draw(union(rect(7, 6.5, 9, 11.5), rect(6, 6.5, 7, 7.5), rect(6, 11, 10, 12.2)),
                (255, 255, 255))
    strip = glyph_pair(draw, sc)
    write_bmp(sc.file("about_glyph"), len(strip[0]), len(strip), 24, strip)


def make_finished_glyph(sc):
    """A green check mark with a dark outline."""
    pts = [(3.0, 8.6), (6.4, 12.0), (13.0, 4.0)]

    def draw(cv):
        cv.draw(polyline(pts, 4.4), (12, 70, 20))
        cv.draw(polyline(pts, 2.6), lambda x, y: gradient(
            [(0.0, (150, 236, 120)), (1.0, (30, 150, 40))], (y - 4) / 9.0))
    strip = glyph_pair(draw, sc)
    write_bmp(sc.file("finished_glyph"), len(strip[0]), len(strip), 24, strip)


def make_about_bkg(sc):
    """Pale cream linen for the about dialog: crossing threads in nine close tones."""
    w, h = sc.px(94), sc.px(63)
    thread = sc.px(1) - 1  # a thread is one pixel wide at 100 %: wider ones blur over their neighbours
    warp = blur_wrap([v for v, in noise_field(1, w, 31)], thread)
    weft = blur_wrap([v for v, in noise_field(1, h, 32)], thread)
    grain = blur_field(noise_field(w, h, 33), sc.px(1), sc.px(1), passes=1)
    values = []
    for y in range(h):
        for x in range(w):
            values.append(0.55 * warp[x] + 0.55 * weft[y] + grain[y][x])
    tones = [gradient([(0.0, (228, 223, 208)), (1.0, (249, 246, 238))], k / 8.0) for k in range(9)]
    level = levels_by_rank(values, [3, 6, 10, 15, 18, 17, 14, 10, 7])
    palette = [rgb8(c) for c in tones] + [(0, 0, 0)] * 7
    rows = [level[y * w:(y + 1) * w] for y in range(h)]
    write_bmp(sc.file("about_bkg"), w, h, 4, rows, palette)


def make_main_about_bkg(sc):
    """Soft pale-steel clouding in five tones, behind the about box's texts."""
    w, h = sc.px(66), sc.px(66)
    clouds = normalised(blur_field(noise_field(w, h, 41), sc.px(4), sc.px(4), passes=3))
    grain = blur_field(noise_field(w, h, 42), sc.px(1), 0, passes=1)
    values = [clouds[y][x] + 0.35 * grain[y][x] for y in range(h) for x in range(w)]
    tones = [(226, 230, 236), (232, 235, 240), (237, 240, 244), (242, 244, 247), (247, 248, 250)]
    level = levels_by_rank(values, [8, 24, 36, 24, 8])
    palette = tones + [(0, 0, 0)] * 11
    rows = [level[y * w:(y + 1) * w] for y in range(h)]
    write_bmp(sc.file("main_about_bkg"), w, h, 4, rows, palette)


def make_about_sidebar(sc):
    """Deep blue side bar: a small steel dial at the top and ZENTRIK reading upwards."""
    w, h = 70, 200  # design size; the drawing is sc.px(w) x sc.px(h) pixels
    cv = Canvas(sc.px(w), sc.px(h), ss=3, scale=sc.s)
    cv.fill(lambda x, y: lerp(gradient([(0.0, (46, 78, 150)), (0.55, (22, 40, 98)), (1.0, (8, 14, 40))],
                                       y / h),
                              (0, 0, 0), 0.35 * ((x - 35) / 35.0) ** 2))
    cx, cy = 35.0, 33.0
    cv.draw(disc(cx, cy, 19), (255, 255, 255), alpha=0.06)
    cv.draw(ring(cx, cy, 14.5, 17.0), lambda x, y: metal(x, y, cx, cy, (90, 104, 140), (226, 232, 246)))
    cv.draw(rect(32.5, 11.0, 37.5, 16.5), (170, 182, 210))
    cv.draw(round_rect(30.0, 7.5, 40.0, 11.5, 1.2), lambda x, y: lerp((230, 236, 248), (120, 134, 170),
                                                                       (y - 7.5) / 4))
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 9.5 if k % 3 == 0 else 11.2
        cv.draw(stroke(cx + r0 * math.sin(a), cy - r0 * math.cos(a),
                       cx + 13 * math.sin(a), cy - 13 * math.cos(a), 1.4 if k % 3 == 0 else 0.9),
                (200, 212, 236))
    cv.draw(stroke(cx, cy + 2.5, cx, cy - 11, 1.6, 0.9), (236, 92, 70))
    cv.draw(disc(cx, cy, 1.8), (200, 212, 236))

    # ZENTRIK turned a quarter left, one cell = 3 x 3 pixels, read from the bottom up.
    scale, text = 3, "ZENTRIK"
    cells = text_cells(text)
    left, bottom = 35 - 7 * scale / 2.0, 190.0

    def cell_rect(col, row, dx=0.0, dy=0.0):
        x = left + row * scale + dx
        y = bottom - (col + 1) * scale + dy
        return rect(x, y, x + scale, y + scale)
    for col, row in sorted(cells):
        cv.draw(cell_rect(col, row, 1.0, 1.0), (0, 0, 10), alpha=0.6)
    for col, row in sorted(cells):
        cv.draw(cell_rect(col, row), lambda x, y: lerp((255, 255, 255), (168, 186, 224), (x - left) / (7 * scale)))
    cv.draw(rect(w - 1, 0, w, h), (110, 140, 200), alpha=0.5)
    cv.draw(rect(0, 0, 1, h), (0, 0, 0), alpha=0.4)
    image = [[rgb8(c) for c in row] for row in cv.image()]
    palette = median_cut([c for row in image for c in row], 256)
    write_bmp(sc.file("about_sidebar"), cv.width, cv.height, 8, Quantiser(palette).rows(image), palette)


# The emblem's hand turns about the centre of the block that the animation strip repeats.
# At 100 %: the emblem is 100 x 100, the block's first column 12, first row 9, 77 x 61 pixels.
EMBLEM_SIZE = 100
STRIP_LEFT, STRIP_TOP, STRIP_WIDTH, STRIP_HEIGHT = 12, 9, 77, 61
STRIP_FRAMES = 9
HAND_STEP = 40  # degrees per frame
EMBLEM_CX = STRIP_LEFT + STRIP_WIDTH / 2.0  # design coordinates of the pivot: (50.5, 39.5)
EMBLEM_CY = STRIP_TOP + STRIP_HEIGHT / 2.0


def strip_block(sc):
    """The block each strip frame shows at the scale: first column, first row, last column, last row.

    Each of its numbers is scaled on its own (MulDiv), as the program scales them."""
    left, top = sc.px(STRIP_LEFT), sc.px(STRIP_TOP)
    return left, top, left + sc.px(STRIP_WIDTH) - 1, top + sc.px(STRIP_HEIGHT) - 1


def emblem_canvas(sc):
    """An empty emblem canvas; the design pivot lands on the centre of the scaled block, so the
    hand turns about the middle of the frames however the block's numbers rounded."""
    x0, y0, x1, y1 = strip_block(sc)
    ox = (x0 + x1 + 1) / 2.0 - EMBLEM_CX * sc.s
    oy = (y0 + y1 + 1) / 2.0 - EMBLEM_CY * sc.s
    size = sc.px(EMBLEM_SIZE)
    return Canvas(size, size, ss=4, scale=sc.s, ox=ox, oy=oy)


def emblem_base(sc):
    """The emblem without its hand: a white dial in a steel case, crown, pushers and the name."""
    cx, cy = EMBLEM_CX, EMBLEM_CY
    cv = emblem_canvas(sc)
    cv.fill(lambda x, y: gradient([(0.0, (40, 50, 74)), (0.6, (14, 18, 30)), (1.0, (6, 7, 12))],
                                  math.hypot(x - cx, y - cy) / 62.0))
    steel_lo, steel_hi = (84, 90, 104), (242, 244, 248)
    dark = (20, 22, 28)
    case = 26.0  # outer radius of the case; the crown's top stays below row 6, the dialog's first
    for angle in (-42, 42):
        cv.draw(rotated(round_rect(cx - 3.2, cy - case - 4.5, cx + 3.2, cy - case + 2, 1.4), cx, cy, angle), dark)
        cv.draw(rotated(round_rect(cx - 2.3, cy - case - 3.7, cx + 2.3, cy - case + 2, 0.9), cx, cy, angle),
                lambda x, y: metal(x, y, cx, cy - 40, steel_lo, steel_hi))
    cv.draw(rect(cx - 3.5, cy - case - 3, cx + 3.5, cy - case + 2), dark)
    cv.draw(rect(cx - 2.5, cy - case - 3, cx + 2.5, cy - case + 2),
            lambda x, y: lerp((150, 156, 170), (230, 234, 240), 1 - abs(x - cx + 0.8) / 2.5))
    top = cy - case - 7.5
    cv.draw(round_rect(cx - 7.5, top, cx + 7.5, top + 6.0, 2.0), dark)
    cv.draw(round_rect(cx - 6.5, top + 0.8, cx + 6.5, top + 5.2, 1.5),
            lambda x, y: gradient([(0.0, (250, 250, 252)), (0.5, (186, 192, 204)), (1.0, (110, 116, 130))],
                                  (y - top - 0.8) / 4.4))
    for k in range(-5, 6):
        cv.draw(rect(cx + k * 1.2 - 0.2, top + 1.2, cx + k * 1.2 + 0.2, top + 4.8), (90, 96, 110), alpha=0.5)
    cv.draw(disc(cx + 1.0, cy + 1.5, case + 0.5), (0, 0, 0), alpha=0.5)
    cv.draw(disc(cx, cy, case), dark)
    cv.draw(disc(cx, cy, case - 0.8), lambda x, y: metal(x, y, cx, cy, steel_lo, steel_hi))
    cv.draw(disc(cx, cy, case - 3.8), lambda x, y: metal(x, y, cx, cy, steel_hi, steel_lo))
    face = case - 5.8
    cv.draw(disc(cx, cy, face + 0.6), dark)
    cv.draw(disc(cx, cy, face), lambda x, y: gradient(
        [(0.0, (255, 255, 252)), (0.7, (244, 243, 236)), (1.0, (214, 214, 210))],
        math.hypot(x - cx + 5, y - cy + 6) / (face + 4)))
    for k in range(60):
        a = math.radians(k * 6)
        major, quarter = k % 5 == 0, k % 15 == 0
        r0 = face - 6.0 if quarter else face - 4.2 if major else face - 2.3
        width = 2.0 if quarter else 1.3 if major else 0.6
        colour = (24, 26, 34) if major else (120, 124, 134)
        cv.draw(stroke(cx + r0 * math.sin(a), cy - r0 * math.cos(a),
                       cx + (face - 1) * math.sin(a), cy - (face - 1) * math.cos(a), width), colour)
    cv.draw(ring(cx, cy, 6.0, 6.6), (190, 190, 196))
    for col, row in sorted(text_cells("ZENTRIK")):
        x = cx - text_width("ZENTRIK") / 2.0 + col
        y = 75 + row
        cv.draw(rect(x + 1, y + 1, x + 2, y + 2), (0, 0, 0), alpha=0.7)
        cv.draw(rect(x, y, x + 1, y + 1), gradient([(0.0, (250, 250, 255)), (1.0, (150, 160, 184))], row / 6.0))
    return cv


def hand_shapes(degrees):
    """The sweep hand (shadow, hand, cap) at the given clockwise angle from 12 o'clock."""
    cx, cy = EMBLEM_CX, EMBLEM_CY
    a = math.radians(degrees)
    sx, sy = math.sin(a), -math.cos(a)
    hand = stroke(cx - 5 * sx, cy - 5 * sy, cx + 18 * sx, cy + 18 * sy, 2.3, 0.9)
    return [(offset(hand, 0.8, 1.0), (0, 0, 0), 0.35),
            (hand, (214, 30, 24), 1.0),
            (disc(cx, cy, 2.6), (150, 16, 14), 1.0),
            (disc(cx - 0.6, cy - 0.6, 1.0), (255, 140, 130), 0.8)]


def emblem_with_hand(base, degrees, sc):
    cv = base.copy()
    x0, y0, x1, y1 = strip_block(sc)
    for shape, colour, alpha in hand_shapes(degrees):
        bx0, by0, bx1, by1 = cv.to_pixels(shape.bbox)
        # The hand must stay strictly inside the strip block so the frames join the still emblem.
        assert x0 + 1 <= bx0 and bx1 <= x1 and y0 + 1 <= by0 and by1 <= y1, (sc.percent, degrees, shape.bbox)
        cv.draw(shape, colour, alpha)
    return [[rgb8(c) for c in row] for row in cv.image()]


def make_emblem_and_strip(sc):
    """The emblem (hand at 12) and the strip of nine hand positions, sharing one 200-colour palette."""
    base = emblem_base(sc)
    frames = [emblem_with_hand(base, k * HAND_STEP, sc) for k in range(STRIP_FRAMES)]
    x0, y0, x1, y1 = strip_block(sc)
    sample = [c for row in frames[0] for c in row]
    for frame in frames[1:]:
        sample += [c for row in frame[y0:y1 + 1] for c in row[x0:x1 + 1]]
    palette = median_cut(sample, 200)
    q = Quantiser(palette)
    indexed = [q.rows(frame) for frame in frames]
    write_bmp(sc.file("emblem"), base.width, base.height, 8, indexed[0], palette)
    strip = [sum((frame[y][x0:x1 + 1] for frame in indexed), []) for y in range(y0, y1 + 1)]
    # The program finds frame k at k times the scaled frame width: the strip holds whole frames.
    assert (len(strip[0]), len(strip)) == (STRIP_FRAMES * sc.px(STRIP_WIDTH), sc.px(STRIP_HEIGHT))
    write_bmp(sc.file("emblem_strip"), len(strip[0]), len(strip), 8, strip, palette)


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    write_ico("mainicon.ico", [make_main_icon(size) for size in ICON_SIZES])
    for sc in SCALES:
        make_main_top(sc)
        make_main_buttons(sc)
        make_about_glyph(sc)
        make_about_bkg(sc)
        make_about_sidebar(sc)
        make_main_about_bkg(sc)
        make_emblem_and_strip(sc)
        make_finished_glyph(sc)


if __name__ == "__main__":
    main()
