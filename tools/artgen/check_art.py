#!/usr/bin/python3
"""Re-reads the generated artwork in resources/ and verifies its formats; exits 1 on any mismatch.

Run from the repository root: python3 tools/artgen/check_art.py
"""

import struct
import sys

RES = "resources/"

# file, width, height, bits per pixel, palette entries (biClrUsed), colours actually used (None: any)
BITMAPS = [
    ("main_top.bmp", 400, 150, 24, 0, None),
    ("main_buttons.bmp", 200, 50, 8, 133, None),
    ("about_glyph.bmp", 32, 16, 24, 0, None),
    ("about_bkg.bmp", 94, 63, 4, 16, 9),
    ("about_sidebar.bmp", 70, 200, 8, 256, None),
    ("main_about_bkg.bmp", 66, 66, 4, 16, 5),
    ("emblem.bmp", 100, 100, 8, 200, None),
    ("emblem_strip.bmp", 693, 61, 8, 200, None),
    ("finished_glyph.bmp", 32, 16, 24, 0, None),
]

STRIP_BLOCK = (12, 9, 88, 69)  # emblem columns and rows that each strip frame shows, ends included
FRAME_W, FRAME_H, FRAMES = 77, 61, 9

failures = []


def fail(name, message):
    failures.append("%s: %s" % (name, message))


def stride(width, bpp):
    return (width * bpp + 31) // 32 * 4


def unpack_rows(data, width, height, bpp, bottom_up=True):
    """Pixel rows top-down: palette indices, or (r, g, b) for 24 bpp."""
    rows = []
    step = stride(width, bpp)
    for r in range(height):
        raw = data[r * step:(r + 1) * step]
        if bpp == 24:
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


def check_icon():
    name = "mainicon.ico"
    with open(RES + name, "rb") as f:
        blob = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", blob, 0)
    if (reserved, kind, count) != (0, 1, 1):
        fail(name, "icon directory %r, want one icon image" % ((reserved, kind, count),))
    w, h, colours, _, planes, bpp, size, off = struct.unpack_from("<BBBBHHII", blob, 6)
    if (w, h, colours, bpp) != (32, 32, 16, 4) or off + size != len(blob):
        fail(name, "directory entry %dx%d, %d colours, %d bpp, %d bytes at %d" % (w, h, colours, bpp, size, off))
    dib = read_dib(name, blob[off:], height_factor=2)
    if (dib["width"], dib["height"], dib["bpp"], len(dib["palette"])) != (32, 32, 4, 16):
        fail(name, "image %dx%d %d bpp, palette %d" % (dib["width"], dib["height"], dib["bpp"],
                                                        len(dib["palette"])))
    mask = unpack_rows(dib["rest"], 32, 32, 1)
    if len(dib["rest"]) != stride(32, 1) * 32:
        fail(name, "AND mask %d bytes, want %d" % (len(dib["rest"]), stride(32, 1) * 32))
    opaque = sum(1 for row in mask for v in row if v == 0)
    if not 0 < opaque < 32 * 32 or mask[0][0] != 1:
        fail(name, "AND mask has %d opaque pixels, corner opaque %s" % (opaque, mask[0][0] == 0))
    leaks = sum(1 for y in range(32) for x in range(32) if mask[y][x] and dib["rows"][y][x] != 0)
    if leaks:
        fail(name, "%d transparent pixels are not black in the colour image" % leaks)
    print("%-20s %3dx%-3d %2d bpp  palette %3d  opaque pixels %d" % (
        name, dib["width"], dib["height"], dib["bpp"], len(dib["palette"]), opaque))


def check_glyph(name, bmp):
    """Both 16x16 halves key their background with the bottom-left pixel, and that colour is the same."""
    rows = bmp["rows"]
    keys = [rows[15][0], rows[15][16]]
    if keys[0] != keys[1]:
        fail(name, "transparent corners differ: %r %r" % tuple(keys))
    for half in (0, 16):
        drawn = sum(1 for y in range(16) for x in range(half, half + 16) if rows[y][x] != keys[0])
        if not 20 < drawn < 16 * 16 - 40:
            fail(name, "half at column %d draws %d pixels" % (half, drawn))


def check_strip(emblem, strip):
    if emblem["palette"] != strip["palette"]:
        fail("emblem_strip.bmp", "palette differs from emblem.bmp")
    x0, y0, x1, y1 = STRIP_BLOCK
    block = [row[x0:x1 + 1] for row in emblem["rows"][y0:y1 + 1]]
    frames = [[row[FRAME_W * k:FRAME_W * (k + 1)] for row in strip["rows"]] for k in range(FRAMES)]
    if frames[0] != block:
        fail("emblem_strip.bmp", "frame 0 is not the emblem's block (%d..%d, %d..%d)" % STRIP_BLOCK)

    def edge(frame):
        return (frame[0], frame[-1], [r[0] for r in frame], [r[-1] for r in frame])
    for k, frame in enumerate(frames):
        # The moving hand stays clear of the frame edges, so each frame joins the still emblem around it.
        if edge(frame) != edge(frames[0]):
            fail("emblem_strip.bmp", "frame %d differs from frame 0 along its edge" % k)
        if k and frame == frames[0]:
            fail("emblem_strip.bmp", "frame %d shows no movement" % k)
    print("emblem_strip.bmp     frame 0 equals emblem block %d..%d x %d..%d: %s" % (
        x0, x1, y0, y1, "yes" if frames[0] == block else "NO"))


def main():
    check_icon()
    read = {entry[0]: check_bitmap(*entry) for entry in BITMAPS}
    check_glyph("about_glyph.bmp", read["about_glyph.bmp"])
    check_glyph("finished_glyph.bmp", read["finished_glyph.bmp"])
    check_strip(read["emblem.bmp"], read["emblem_strip.bmp"])
    for line in failures:
        print("FAIL " + line)
    print("all artwork OK" if not failures else "%d fault(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
