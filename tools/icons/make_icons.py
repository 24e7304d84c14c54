#!/usr/bin/env python3
"""Draws the program's icons as PNG files: 128 (main window) and 129 (chord windows), at the 16
and 32 pixels the windows use; and the program's icon for the desktop (the main window's) at
every size a desktop asks for, 16 to 256 pixels, and as a scalable SVG.

Each icon is a small chord diagram: strings running down, frets across, the nut at the top and
the fingered notes as dots. The main window's icon shows it on a rosewood board, the chord
windows' on a sheet of paper. The 32-pixel drawing is the design; larger and middle sizes scale
it, 16 pixels has a drawing of its own. Usage: make_icons.py OUTPUT_FOLDER
"""
import os
import struct
import sys
import zlib

TRANSPARENT = (0, 0, 0, 0)
WOOD = (122, 66, 34, 255)
WOOD_EDGE = (74, 38, 18, 255)
PAPER = (250, 250, 244, 255)
PAPER_EDGE = (96, 96, 96, 255)
STRING_ON_WOOD = (226, 226, 214, 255)
FRET_ON_WOOD = (200, 186, 150, 255)
NUT_ON_WOOD = (246, 240, 222, 255)
LINE_ON_PAPER = (40, 40, 40, 255)
DOT_ON_WOOD = (250, 196, 40, 255)
DOT_ON_PAPER = (200, 30, 30, 255)

# A C major shape on six strings: the fret of each string, 0 = open, None = not played.
CHORD = (None, 3, 2, 0, 1, 0)


class Image:
    def __init__(self, size):
        self.size = size
        self.pixels = [[TRANSPARENT] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.fill(x0, y0, x1, y0, colour)
        self.fill(x0, y1, x1, y1, colour)
        self.fill(x0, y0, x0, y1, colour)
        self.fill(x1, y0, x1, y1, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + radius:
                    self.put(x, y, colour)

    def png(self):
        raw = b"".join(
            b"\x00" + b"".join(struct.pack("BBBB", *pixel) for pixel in row)
            for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# The sizes of the desktop icon, in pixels, besides the scalable one.
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def diagram(image, left, top, string_gap, fret_gap, frets, colours, dot_radius, line=1):
    """Draws the chord diagram with its top-left string end at (left, top), lines `line` thick."""
    string_colour, fret_colour, nut_colour, dot_colour = colours
    right = left + string_gap * (len(CHORD) - 1)
    bottom = top + fret_gap * frets
    for fret in range(1, frets + 1):
        y = top + fret * fret_gap
        image.fill(left, y, right + line - 1, y + line - 1, fret_colour)
    for string in range(len(CHORD)):
        x = left + string * string_gap
        image.fill(x, top, x + line - 1, bottom + line - 1, string_colour)
    image.fill(left, top - line, right + line - 1, top + line - 1, nut_colour)
    for string, fret in enumerate(CHORD):
        if fret:
            x = left + string * string_gap
            y = top + fret * fret_gap - fret_gap // 2
            image.disc(x, y, dot_radius, dot_colour)


def main_icon(size):
    image = Image(size)
    colours = (STRING_ON_WOOD, FRET_ON_WOOD, NUT_ON_WOOD, DOT_ON_WOOD)
    if size < 22:
        image.fill(1, 1, size - 2, size - 2, WOOD)
        image.frame(1, 1, size - 2, size - 2, WOOD_EDGE)
        diagram(image, 3, 4, 2, 3, 3, colours, 1)
        return image
    # The 32-pixel design, scaled: a board inset by one unit with an edge one unit thick.
    unit = size / 32

    def at(value):
        return int(round(value * unit))

    edge = max(1, at(1))
    image.fill(edge, edge, size - 1 - edge, size - 1 - edge, WOOD)
    for ring in range(edge):
        image.frame(edge + ring, edge + ring, size - 1 - edge - ring, size - 1 - edge - ring,
                    WOOD_EDGE)
    diagram(image, at(6), at(7), at(4), at(6), 3, colours, max(1, at(2)), max(1, at(1)))
    return image


def main_icon_svg():
    """The 32-pixel design as a drawing without pixels, for any size."""
    string_gap, fret_gap, left, top, frets = 4, 6, 6, 7, 3
    right = left + string_gap * (len(CHORD) - 1)
    bottom = top + fret_gap * frets

    def colour(rgba):
        return "#%02x%02x%02x" % rgba[:3]

    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
             '  <rect x="1.5" y="1.5" width="29" height="29" fill="%s" stroke="%s"/>'
             % (colour(WOOD), colour(WOOD_EDGE))]
    for fret in range(1, frets + 1):
        y = top + fret * fret_gap
        parts.append('  <rect x="%d" y="%d" width="%d" height="1" fill="%s"/>'
                     % (left, y, right - left + 1, colour(FRET_ON_WOOD)))
    for string in range(len(CHORD)):
        parts.append('  <rect x="%d" y="%d" width="1" height="%d" fill="%s"/>'
                     % (left + string * string_gap, top, bottom - top + 1, colour(STRING_ON_WOOD)))
    parts.append('  <rect x="%d" y="%d" width="%d" height="2" fill="%s"/>'
                 % (left, top - 1, right - left + 1, colour(NUT_ON_WOOD)))
    for string, fret in enumerate(CHORD):
        if fret:
            parts.append('  <circle cx="%.1f" cy="%.1f" r="2.5" fill="%s"/>'
                         % (left + string * string_gap + 0.5,
                            top + fret * fret_gap - fret_gap // 2 + 0.5, colour(DOT_ON_WOOD)))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def chord_icon(size):
    image = Image(size)
    margin = size // 8 if size >= 32 else 1
    image.fill(margin, 0, size - 1 - margin, size - 1, PAPER)
    image.frame(margin, 0, size - 1 - margin, size - 1, PAPER_EDGE)
    colours = (LINE_ON_PAPER, LINE_ON_PAPER, LINE_ON_PAPER, DOT_ON_PAPER)
    if size >= 32:
        diagram(image, 8, 7, 3, 6, 3, colours, 1)
    else:
        diagram(image, 3, 3, 2, 3, 3, colours, 1)
    return image


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_icons.py OUTPUT_FOLDER\n")
        return 2
    folder = argv[1]
    for name, draw in (("128", main_icon), ("129", chord_icon)):
        for size in (32, 16):
            path = os.path.join(folder, "%s_%d.png" % (name, size))
            with open(path, "wb") as out:
                out.write(draw(size).png())
    desktop = os.path.join(folder, "desktop")
    os.makedirs(desktop, exist_ok=True)
    for size in DESKTOP_SIZES:
        with open(os.path.join(desktop, "tavlo_%d.png" % size), "wb") as out:
            out.write(main_icon(size).png())
    with open(os.path.join(desktop, "tavlo.svg"), "w") as out:
        out.write(main_icon_svg())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
