#!/usr/bin/python3
"""Re-reads the artwork in resources/ (the 100 % pictures and the icon that zentrik_artgen writes)
and verifies its formats; exits 1 on any mismatch. The other scales, which the program draws, are
checked by the native test test_artwork.

Run from the repository root: python3 tools/artgen/check_art.py
"""

import struct
import sys
import zlib

RES = "resources/"

# The scale the resources hold, as the DPI it is for, and its file name ending.
SCALES = [(96, "")]


def mul_div(v, dpi):
    """v * dpi / 96 rounded half away from zero (Windows' MulDiv), for v >= 0."""
    q, r = divmod(v * dpi, 96)
    return q + (2 * r >= 96)


# base name, width, height at 100 %, frames side by side, bits per pixel, palette entries
# (biClrUsed), colours actually used (None: any). A strip of frames is frames times the scaled
# frame width wide. Bits per pixel and palette entries may differ by scale: (at 100 %, larger);
# None palette entries: any number.
BITMAPS = [
    ("main_top", 400, 150, 1, (24, 8), (0, None), None),
    ("main_buttons", 200, 50, 1, 8, 133, None),
    ("about_glyph", 32, 16, 2, 24, 0, None),
    ("about_bkg", 94, 63, 1, 4, 16, 9),
    ("about_sidebar", 70, 200, 1, 8, 256, None),
    ("main_about_bkg", 66, 66, 1, 4, 16, 5),
    ("emblem", 100, 100, 1, 8, 200, None),
    ("emblem_strip", 693, 61, 9, 8, 200, None),
    ("finished_glyph", 32, 16, 2, 24, 0, None),
]

# At 100 %: the emblem's first column and row that each strip frame shows, and the frame's size.
FRAME_LEFT, FRAME_TOP, FRAME_W, FRAME_H, FRAMES = 12, 9, 77, 61, 9
# The icon's image sizes, in the order it holds them; the largest is stored as PNG.
ICON_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]

failures = []


def fail(name, message):
    failures.append("%s: %s" % (name, message))


def stride(width, bpp):
    return (width * bpp + 31) // 32 * 4


def unpack_rows(data, width, height, bpp, bottom_up=True):
    """Pixel rows top-down: palette indices, (r, g, b) for 24 bpp, (r, g, b, a) for 32 bpp."""
    rows = []
    step = stride(width, bpp)
    for r in range(height):
        raw = data[r * step:(r + 1) * step]
        if bpp == 32:
            row = [(raw[4 * x + 2], raw[4 * x + 1], raw[4 * x], raw[4 * x + 3]) for x in range(width)]
        elif bpp == 24:
            row = [(raw[3 * x + 2], raw[3 * x + 1], raw[3 * x]) for x in range(width)]
        elif bpp == 8:
            row = list(raw[:width])
        elif bpp == 4:
            row = [(raw[x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(width)]
        else:
            row = [(raw[x // 8] >> (7 - x % 8)) & 1 for x in range(width)]
        rows.append(row)
    return rows[::-1] if bottom_up else rows


def read_dib(name, blob, height_factor=1):
    """Parses a BITMAPINFOHEADER + palette + pixels; returns a dict, recording faults."""
    (size, width, height, planes, bpp, compression, size_image, _, _, clr_used,
     _) = struct.unpack_from("<IiiHHIIiiII", blob, 0)
    if size != 40:
        fail(name, "header size %d, not 40" % size)
    if planes != 1 or compression != 0:
        fail(name, "planes %d / compression %d" % (planes, compression))
    if height <= 0:
        fail(name, "not bottom-up (height %d)" % height)
    rows_h = height // height_factor
    entries = clr_used if clr_used or bpp > 8 else 1 << bpp
    palette = [tuple(blob[40 + 4 * i:40 + 4 * i + 3][::-1]) for i in range(entries if bpp <= 8 else 0)]
    pixels = blob[40 + 4 * len(palette):]
    need = stride(width, bpp) * rows_h
    if len(pixels) < need:
        fail(name, "pixel data %d bytes, need %d" % (len(pixels), need))
        pixels += bytes(need - len(pixels))
    return {"width": width, "height": rows_h, "bpp": bpp, "clr_used": clr_used, "size_image": size_image,
            "palette": palette, "rows": unpack_rows(pixels, width, rows_h, bpp), "rest": pixels[need:]}


def read_bmp(name):
    with open(RES + name, "rb") as f:
        blob = f.read()
    magic, file_size, _, _, off = struct.unpack_from("<2sIHHI", blob, 0)
    if magic != b"BM" or file_size != len(blob):
        fail(name, "bad file header (magic %r, size %d of %d)" % (magic, file_size, len(blob)))
    dib = read_dib(name, blob[14:])
    if off != 14 + 40 + 4 * len(dib["palette"]):
        fail(name, "pixel offset %d does not follow the palette" % off)
    return dib


def check_bitmap(name, width, height, bpp, clr_used, used):
    bmp = read_bmp(name)
    if clr_used is None:
        clr_used = bmp["clr_used"]
    got = (bmp["width"], bmp["height"], bmp["bpp"], bmp["clr_used"])
    if got != (width, height, bpp, clr_used):
        fail(name, "is %dx%d %d bpp, %d palette entries; want %dx%d %d bpp, %d" % (got + (width, height, bpp,
                                                                                        clr_used)))
    distinct = len(set(bmp["palette"]))
    if distinct != len(bmp["palette"]) and used is None:
        fail(name, "palette holds %d distinct colours of %d entries" % (distinct, len(bmp["palette"])))
    indices = {v for row in bmp["rows"] for v in row}
    if bpp <= 8 and indices and max(indices) >= len(bmp["palette"]):
        fail(name, "pixel index %d beyond the palette" % max(indices))
    if used is not None and len(indices) != used:
        fail(name, "uses %d colours, want %d" % (len(indices), used))
    print("%-20s %3dx%-3d %2d bpp  palette %3d  colours used %d" % (
        name, bmp["width"], bmp["height"], bmp["bpp"], len(bmp["palette"]), len(indices)))
    return bmp


def read_png_rgba(label, blob):
    """The RGBA rows of an 8-bit RGBA, non-interlaced PNG, recording faults; None when unreadable."""
    if blob[:8] != b"\x89PNG\r\n\x1a\n":
        fail(label, "not a PNG")
        return None
    pos, header, data = 8, None, b""
    while pos < len(blob):
        length, kind = struct.unpack_from(">I4s", blob, pos)
        body = blob[pos + 8:pos + 8 + length]
        if struct.unpack_from(">I", blob, pos + 8 + length)[0] != zlib.crc32(kind + body):
            fail(label, "chunk %r has a bad CRC" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            data += body
        pos += 12 + length
    if header is None or header[2:] != (8, 6, 0, 0, 0):
        fail(label, "PNG header %r, want 8-bit RGBA, not interlaced" % (header,))
        return None
    width, height = header[:2]
    raw, rows, step = zlib.decompress(data), [], 1 + 4 * width
    for y in range(height):
        line = raw[y * step:(y + 1) * step]
        if line[0] != 0:
            fail(label, "row %d uses PNG filter %d" % (y, line[0]))
            return None
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return rows


def check_icon_pixels(label, size, rows):
    """Transparent corners, an opaque middle, and some pixels partly covered (smooth edges)."""
    alphas = [px[3] for row in rows for px in row]
    opaque = sum(1 for a in alphas if a == 255)
    partial = sum(1 for a in alphas if 0 < a < 255)
    if rows[0][0][3] != 0 or rows[size // 2][size // 2][3] != 255:
        fail(label, "corner alpha %d, middle alpha %d" % (rows[0][0][3], rows[size // 2][size // 2][3]))
    if not size * size // 3 < opaque < size * size or not partial:
        fail(label, "%d opaque and %d partly covered pixels" % (opaque, partial))
    print("%-20s %3dx%-3d 32 bpp  opaque pixels %d, partly covered %d" % (label, size, size, opaque, partial))


def check_icon():
    """One 32 bpp image with alpha per size of ICON_SIZES, in that order, packed one after the
    other: the 256-pixel one a PNG, the others a DIB with its AND mask."""
    name = "mainicon.ico"
    with open(RES + name, "rb") as f:
        blob = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", blob, 0)
    if (reserved, kind, count) != (0, 1, len(ICON_SIZES)):
        fail(name, "icon directory %r, want %d icon images" % ((reserved, kind, count), len(ICON_SIZES)))
        return
    end = 6 + 16 * count
    for k, want in enumerate(ICON_SIZES):
        label = "%s %dx%d" % (name, want, want)
        w, h, colours, _, planes, bpp, size, off = struct.unpack_from("<BBBBHHII", blob, 6 + 16 * k)
        if (w, h, colours, planes, bpp) != (want % 256, want % 256, 0, 1, 32) or off != end or \
                off + size > len(blob):
            fail(label, "directory entry %dx%d, %d colours, %d planes, %d bpp, %d bytes at %d" % (
                w, h, colours, planes, bpp, size, off))
            return
        end = off + size
        image = blob[off:off + size]
        if want >= 256:
            rows = read_png_rgba(label, image)
            if rows is not None and (len(rows), len(rows[0])) != (want, want):
                fail(label, "PNG of %dx%d" % (len(rows[0]), len(rows)))
            elif rows is not None:
                check_icon_pixels(label, want, rows)
            continue
        dib = read_dib(label, image, height_factor=2)
        if (dib["width"], dib["height"], dib["bpp"], len(dib["palette"])) != (want, want, 32, 0):
            fail(label, "image %dx%d %d bpp, palette %d" % (dib["width"], dib["height"], dib["bpp"],
                                                             len(dib["palette"])))
            continue
        mask = unpack_rows(dib["rest"], want, want, 1)
        if len(dib["rest"]) != stride(want, 1) * want:
            fail(label, "AND mask %d bytes, want %d" % (len(dib["rest"]), stride(want, 1) * want))
        rows = dib["rows"]
        wrong = sum(1 for y in range(want) for x in range(want) if mask[y][x] != (rows[y][x][3] == 0))
        if wrong:
            fail(label, "%d pixels whose AND mask does not say whether alpha is 0" % wrong)
        check_icon_pixels(label, want, rows)
    if end != len(blob):
        fail(name, "%d bytes after the last image" % (len(blob) - end))


def check_glyph(name, bmp, dpi):
    """Both square halves key their background with the bottom-left pixel, and that colour is the same."""
    rows, n = bmp["rows"], mul_div(16, dpi)
    keys = [rows[n - 1][0], rows[n - 1][n]]
    if keys[0] != keys[1]:
        fail(name, "transparent corners differ: %r %r" % tuple(keys))
    area = (dpi / 96.0) ** 2  # the limits below are for the 16 x 16 halves of 100 %
    for half in (0, n):
        drawn = sum(1 for y in range(n) for x in range(half, half + n) if rows[y][x] != keys[0])
        if not 20 * area < drawn < (16 * 16 - 40) * area:
            fail(name, "half at column %d draws %d pixels" % (half, drawn))


def check_strip(name, emblem, strip, dpi):
    """Frame 0 is the still emblem's block, and every frame's edge is the same as frame 0's."""
    if emblem["palette"] != strip["palette"]:
        fail(name, "palette differs from the emblem's")
    x0, y0 = mul_div(FRAME_LEFT, dpi), mul_div(FRAME_TOP, dpi)
    frame_w, frame_h = mul_div(FRAME_W, dpi), mul_div(FRAME_H, dpi)
    x1, y1 = x0 + frame_w - 1, y0 + frame_h - 1
    block = [row[x0:x1 + 1] for row in emblem["rows"][y0:y1 + 1]]
    frames = [[row[frame_w * k:frame_w * (k + 1)] for row in strip["rows"]] for k in range(FRAMES)]
    if frames[0] != block:
        fail(name, "frame 0 is not the emblem's block (%d..%d, %d..%d)" % (x0, x1, y0, y1))

    def edge(frame):
        return (frame[0], frame[-1], [r[0] for r in frame], [r[-1] for r in frame])
    for k, frame in enumerate(frames):
        # The moving hand stays clear of the frame edges, so each frame joins the still emblem around it.
        if edge(frame) != edge(frames[0]):
            fail(name, "frame %d differs from frame 0 along its edge" % k)
        if k and frame == frames[0]:
            fail(name, "frame %d shows no movement" % k)
    print("%-20s frame 0 equals emblem block %d..%d x %d..%d: %s" % (
        name, x0, x1, y0, y1, "yes" if frames[0] == block else "NO"))


def main():
    check_icon()
    for dpi, suffix in SCALES:
        read = {}
        for base, width, height, frames, bpp, clr_used, used in BITMAPS:
            want_w = frames * mul_div(width // frames, dpi)
            if isinstance(bpp, tuple):
                bpp, clr_used = bpp[dpi != 96], clr_used[dpi != 96]
            read[base] = check_bitmap(base + suffix + ".bmp", want_w, mul_div(height, dpi), bpp, clr_used, used)
        for glyph in ("about_glyph", "finished_glyph"):
            check_glyph(glyph + suffix + ".bmp", read[glyph], dpi)
        check_strip("emblem_strip" + suffix + ".bmp", read["emblem"], read["emblem_strip"], dpi)
    for line in failures:
        print("FAIL " + line)
    print("all artwork OK" if not failures else "%d fault(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
