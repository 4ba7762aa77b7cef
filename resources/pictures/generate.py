#!/usr/bin/env python3
"""Draws the resource library's pictures into this folder from the sources in src/.

Vector pictures (src/*.svg, and src/disc.svg.in for the five disc icons) are rendered with rsvg-convert and
turned into GIF (support icons, heart, logo, badge) or 24-bit BMP (the missing-picture placeholder and the
logo bitmap) with ImageMagick's convert. Cursors are monochrome pixel art (src/cursors.txt) plus the two
splitter cursors drawn here from their geometry, written as .cur files with their hot spots.

Needs: python3, rsvg-convert (librsvg2-bin), convert and montage (imagemagick), and the fonts P052
(fonts-urw-base35) and DejaVu Sans / Sans Condensed (fonts-dejavu-core, fonts-dejavu-extra).
Usage: generate.py [--sheet PNG]   also writes a contact sheet of every picture (default: none)

The generated files are committed beside this script; run it again after changing a source.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, "src")

# Edge pixels of transparent GIFs are blended onto this colour before their transparency is cut at half
# coverage: a light tone close to the report pages' default background, so light pages show no dark fringe.
MATTE = "#f7f2f7"

DISCS = {  # name: (face colour, edge colour, label colour, label, label width)
    "CD": ("#d9dee4", "#8e99a5", "#4a6785", "CD", 14),
    "DVD": ("#dcd6ea", "#8c82a8", "#5b3c8c", "DVD", 18),
    "Sacd": ("#ebe2c9", "#a8956a", "#86661a", "SACD", 22),
    "BluRay": ("#d3e3f4", "#6f93bd", "#1565c0", "BD", 14),
    "HdDvd": ("#efd9d9", "#b07c7c", "#a4262c", "HD", 14),
}

# Resource GIFs in resource-id order, with their sizes.
GIFS = [
    ("Logo", 150, 150), ("valid-html401", 88, 31), ("CD", 32, 32), ("Cassette", 32, 32), ("DAT", 32, 18),
    ("DVD", 32, 32), ("VHS", 32, 32), ("Vinyl", 32, 32), ("PCM", 32, 32), ("Minidisc", 32, 32),
    ("Support", 32, 32), ("Heart", 16, 16), ("Sacd", 32, 32), ("BluRay", 32, 32), ("HdDvd", 32, 32),
]
BITMAPS = [("missing", "missing", 160, 240), ("logo", "Logo", 150, 150)]
CURSORS = ["open-hand", "closed-hand", "split-left-right", "split-up-down", "link"]


def run(*args):
    subprocess.run(args, check=True)


def svg_source(name, tmp):
    if name not in DISCS:
        return os.path.join(SRC, name + ".svg")
    face, edge, pill, label, width = DISCS[name]
    with open(os.path.join(SRC, "disc.svg.in"), encoding="utf-8") as f:
        text = f.read()
    text = (text.replace("{face}", face).replace("{edge}", edge).replace("{pill}", pill)
            .replace("{label}", label).replace("{pillw}", str(width)).replace("{pillx}", str(16 - width / 2)))
    path = os.path.join(tmp, name + ".svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def render(name, width, height, tmp):
    png = os.path.join(tmp, name + ".png")
    run("rsvg-convert", "-w", str(width), "-h", str(height), "-o", png, svg_source(name, tmp))
    return png


def write_gif(name, width, height, tmp):
    png = render(name, width, height, tmp)
    dither = "FloydSteinberg" if width > 64 else "None"
    run("convert", png,
        "(", "+clone", "-background", MATTE, "-alpha", "remove", "-alpha", "off", ")",
        "(", "-clone", "0", "-alpha", "extract", "-threshold", "50%", ")",
        "-delete", "0", "-alpha", "off", "-compose", "CopyOpacity", "-composite",
        "-dither", dither, "-colors", "255", "-strip", os.path.join(HERE, name + ".gif"))


def write_bmp(out, source, width, height, tmp):
    png = render(source, width, height, tmp)
    run("convert", png, "-background", "white", "-alpha", "remove", "-alpha", "off", "-type", "TrueColor",
        "-strip", "BMP3:" + os.path.join(HERE, out + ".bmp"))


def read_cursor_art():
    cursors = {}
    name = None
    with open(os.path.join(SRC, "cursors.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#") or not line.strip():
                name = None if not line.strip() else name
                continue
            if line.startswith("cursor "):
                _, name, x, y = line.split()
                cursors[name] = (int(x), int(y), [])
                continue
            cursors[name][2].append(line)
    result = {}
    for name, (x, y, rows) in cursors.items():
        grid = [[c for c in row.ljust(32, ".")] for row in rows] + [["."] * 32 for _ in range(32 - len(rows))]
        if len(grid) != 32 or any(len(r) != 32 or set(r) - set("#o.") for r in grid):
            sys.exit("cursor %s is not 32 x 32 of '#', 'o' and '.'" % name)
        result[name] = (x, y, grid)
    return result


def splitter(vertical_bars):
    """Two bars with arrows pointing away from them, drawn across x for vertical bars, else across y."""
    black = set()
    if vertical_bars:  # bars left and right of the hot spot (15, 15), arrows to the left and the right
        for y in range(6, 25):
            black |= {(12, y), (13, y), (17, y), (18, y)}
        for x in range(6, 12):
            black |= {(x, 15), (30 - x, 15)}
        for i in range(5):
            for d in range(-i, i + 1):
                black |= {(2 + i, 15 + d), (28 - i, 15 + d)}
        band = {(x, y) for x in (14, 15, 16) for y in range(6, 25)}
        hot = (15, 15)
    else:  # bars above and below the hot spot (15, 14), arrows up and down
        for x in range(6, 25):
            black |= {(x, 11), (x, 12), (x, 16), (x, 17)}
        for y in range(5, 11):
            black |= {(15, y), (15, 28 - y)}
        for i in range(5):
            for d in range(-i, i + 1):
                black |= {(15 + d, 1 + i), (15 + d, 27 - i)}
        band = {(x, y) for x in range(6, 25) for y in (13, 14, 15)}
        hot = (15, 14)
    grid = [["."] * 32 for _ in range(32)]
    for (x, y) in black:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if 0 <= x + dx < 32 and 0 <= y + dy < 32:
                    grid[y + dy][x + dx] = "o"
    for (x, y) in band:
        grid[y][x] = "o"
    for (x, y) in black:
        grid[y][x] = "#"
    return hot[0], hot[1], grid


def write_cur(name, hot_x, hot_y, grid):
    row_bytes = 4  # 32 pixels, one bit each, rows padded to 32 bits

    def mask(bit_of):
        data = b""
        for row in reversed(grid):  # bottom-up
            bits = 0
            for x, c in enumerate(row):
                if bit_of(c):
                    bits |= 1 << (31 - x)
            data += struct.pack(">I", bits)
        return data

    colour = mask(lambda c: c == "o")  # 1 = white
    transparency = mask(lambda c: c == ".")  # 1 = screen shows through
    image = (struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(colour) + len(transparency), 0, 0, 2, 2)
             + bytes([0, 0, 0, 0, 255, 255, 255, 0]) + colour + transparency)
    assert len(colour) == 32 * row_bytes
    header = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 32, 32, 2, 0, hot_x, hot_y, len(image), 22)
    with open(os.path.join(HERE, name + ".cur"), "wb") as f:
        f.write(header + image)


def cursor_preview(name, hot_x, hot_y, grid, tmp):
    """A PPM of the cursor on a grey ground, its hot spot in red, for the contact sheet."""
    colours = {"#": (0, 0, 0), "o": (255, 255, 255), ".": (176, 188, 200)}
    pixels = bytearray()
    for y, row in enumerate(grid):
        for x, c in enumerate(row):
            pixels += bytes((230, 30, 30) if (x, y) == (hot_x, hot_y) else colours[c])
    path = os.path.join(tmp, name + ".ppm")
    with open(path, "wb") as f:
        f.write(b"P6 32 32 255\n" + bytes(pixels))
    return path


def contact_sheet(sheet, previews, tmp):
    tiles = []
    for name, w, h in GIFS:
        tiles.append((os.path.join(HERE, name + ".gif"), "%s.gif %dx%d" % (name, w, h), 1 if w > 64 else 3))
    for out, _, w, h in BITMAPS:
        tiles.append((os.path.join(HERE, out + ".bmp"), "%s.bmp %dx%d" % (out, w, h), 1))
    for name, path in previews:
        tiles.append((path, name + ".cur x4", 4))
    args = ["montage", "-background", "#ffd8ff", "-font", "DejaVu-Sans", "-pointsize", "11"]
    for path, label, scale in tiles:
        scaled = os.path.join(tmp, "tile-%d.png" % len(args))
        run("convert", path, "-filter", "point", "-resize", "%d%%" % (scale * 100), scaled)
        args += ["-label", label, scaled]
    run(*args, "-tile", "6x", "-geometry", "170x250>+6+6", sheet)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sheet", help="also write a contact sheet of every picture to this PNG")
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        for name, w, h in GIFS:
            write_gif(name, w, h, tmp)
        for out, source, w, h in BITMAPS:
            write_bmp(out, source, w, h, tmp)
        art = read_cursor_art()
        art["split-left-right"] = splitter(True)
        art["split-up-down"] = splitter(False)
        previews = []
        for name in CURSORS:
            x, y, grid = art[name]
            write_cur(name, x, y, grid)
            previews.append((name, cursor_preview(name, x, y, grid, tmp)))
        if options.sheet:
            contact_sheet(options.sheet, previews, tmp)


if __name__ == "__main__":
    main()
