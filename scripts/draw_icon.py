#!/usr/bin/env python3
"""Draws the programs' icon: a prestressing tendon over a girder.

    draw_icon.py ICON.ico

Writes a Windows icon with images of 16, 32, 48 and 256 pixels (32-bit
colour with transparency; the three small ones as bitmaps, the large one as
PNG, as Windows keeps them). Only the standard library is used and the
drawing is plain arithmetic, so the same script always gives the same bytes.
"""

import struct
import sys
import zlib

SIZES = (16, 32, 48, 256)
# Samples per pixel along each axis, for smooth edges.
SAMPLES = 4

GIRDER = (0x7F, 0x8C, 0x8D)     # concrete grey
GIRDER_EDGE = (0x4D, 0x56, 0x57)
SUPPORT = (0x34, 0x49, 0x5E)    # the bearings under the ends
TENDON = (0xC0, 0x39, 0x2B)     # the tendon, red
ANCHOR = (0x1B, 0x26, 0x31)     # anchor plates at its ends

# The girder's side view in units of the icon's width (y downwards).
LEFT, RIGHT, TOP, BOTTOM = 0.04, 0.96, 0.30, 0.70
# The tendon: a parabola from the ends near the top to its lowest point in
# the middle, near the bottom.
END_Y, LOW_Y = 0.40, 0.62
TENDON_LEFT, TENDON_RIGHT = 0.09, 0.91


def tendon_y(x):
    half = (TENDON_RIGHT - TENDON_LEFT) / 2
    t = (x - 0.5) / half
    return LOW_Y + (END_Y - LOW_Y) * t * t


def tendon_slope(x):
    half = (TENDON_RIGHT - TENDON_LEFT) / 2
    return 2 * (END_Y - LOW_Y) * (x - 0.5) / (half * half)


def colour_at(x, y, size):
    """The colour at (x, y) in units of the width, or None where clear."""
    # Lines keep at least about one and a half pixels at the smallest size.
    pixel = 1.0 / size
    edge = max(0.02, 1.0 * pixel)
    thickness = max(0.07, 2.2 * pixel)
    anchor = max(0.05, 2.0 * pixel)
    if TENDON_LEFT - anchor <= x <= TENDON_LEFT and abs(y - END_Y) <= thickness * 1.4:
        return ANCHOR
    if TENDON_RIGHT <= x <= TENDON_RIGHT + anchor and abs(y - END_Y) <= thickness * 1.4:
        return ANCHOR
    if TENDON_LEFT <= x <= TENDON_RIGHT:
        # The distance across the curve, from the distance down to it.
        slope = tendon_slope(x)
        if abs(y - tendon_y(x)) / (1 + slope * slope) ** 0.5 <= thickness / 2:
            return TENDON
    if LEFT <= x <= RIGHT and TOP <= y <= BOTTOM:
        inside = LEFT + edge <= x <= RIGHT - edge and TOP + edge <= y <= BOTTOM - edge
        return GIRDER if inside else GIRDER_EDGE
    # Two bearings, triangles under the ends.
    for centre in (0.14, 0.86):
        depth = y - BOTTOM
        if 0 <= depth <= 0.16 and abs(x - centre) <= depth * 0.6 + pixel * 0.5:
            return SUPPORT
    return None


def render(size):
    """Rows of (r, g, b, a) from the top, each pixel the mean of its samples."""
    rows = []
    step = 1.0 / (size * SAMPLES)
    for row in range(size):
        pixels = []
        for column in range(size):
            red = green = blue = covered = 0
            for sy in range(SAMPLES):
                y = (row * SAMPLES + sy + 0.5) * step
                for sx in range(SAMPLES):
                    x = (column * SAMPLES + sx + 0.5) * step
                    colour = colour_at(x, y, size)
                    if colour is not None:
                        red += colour[0]
                        green += colour[1]
                        blue += colour[2]
                        covered += 1
            if covered == 0:
                pixels.append((0, 0, 0, 0))
            else:
                alpha = (covered * 255 + SAMPLES * SAMPLES // 2) // (SAMPLES * SAMPLES)
                pixels.append((red // covered, green // covered, blue // covered, alpha))
        rows.append(pixels)
    return rows


def bitmap(rows):
    """An icon image as a bitmap: its header, the colours bottom row first,
    then the mask of clear pixels (unused with an alpha channel, but read)."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row_bytes = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for column, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[column // 8] |= 0x80 >> (column % 8)
        mask += bits
    return header + colours + bytes(mask)


def png(rows):
    raw = b"".join(b"\0" + b"".join(bytes(pixel) for pixel in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon():
    images = [png(render(size)) if size >= 256 else bitmap(render(size)) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, image in zip(SIZES, images):
        # 0 stands for 256 in the directory.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(images)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_icon.py ICON.ico")
    with open(sys.argv[1], "wb") as out:
        out.write(icon())


if __name__ == "__main__":
    main()
