#!/usr/bin/python3
"""How crisp a picture is on the screen: of the edge pixels of a block of a screenshot (a pixel
whose luma steps by 24 levels or more to its right or lower neighbour), the share whose step is
sharp, above 110 levels. A picture drawn for the scale keeps the steps of its drawing; one
enlarged from a smaller scale spreads each step over two or three pixels, and the share falls.

Usage: crispness.py SHOT.png DPI {sidebar|glyph}
  sidebar: the about box's side bar (a shot of the about box's client area)
  glyph:   the About button's glyph (a shot of the main window's client area)
"""
import subprocess
import sys


def read_png(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # P6, width, height, maxval, each ended by one blank
        end = pos
        while ppm[end:end + 1] not in (b" ", b"\n", b"\t", b"\r"):
            end += 1
        fields.append(ppm[pos:end])
        pos = end + 1
    w, h = int(fields[1]), int(fields[2])
    data = ppm[pos:]
    return w, h, [[0.299 * data[3 * (y * w + x)] + 0.587 * data[3 * (y * w + x) + 1] + 0.114 * data[3 * (y * w + x) + 2]
                   for x in range(w)] for y in range(h)]


def scaled(v, dpi):
    return (v * dpi + 48) // 96


def main():
    path, dpi, what = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    w, h, luma = read_png(path)
    # Blocks in design pixels: the side bar inside the about box, the glyph's 16 x 16 square centred
    # in the 24 x 24 About button of the main window.
    x0, y0, bw, bh = {"sidebar": (8, 8, 74, 204), "glyph": (142 + 4, 61 + 4, 16, 16)}[what]
    x0, y0, x1, y1 = scaled(x0, dpi), scaled(y0, dpi), scaled(x0 + bw, dpi), scaled(y0 + bh, dpi)
    edges = sharp = 0
    for y in range(y0, min(y1, h) - 1):
        for x in range(x0, min(x1, w) - 1):
            step = max(abs(luma[y][x] - luma[y][x + 1]), abs(luma[y][x] - luma[y + 1][x]))
            if step >= 24:
                edges += 1
                sharp += step > 110
    print("%s %s at %d dpi: %d edge pixels, %.2f sharp" % (path, what, dpi, edges, sharp / float(edges or 1)))


if __name__ == "__main__":
    main()
