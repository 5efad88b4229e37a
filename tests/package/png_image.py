"""Reads the pixels of a PNG file with the standard library alone (zlib), so that a test can
compare an image file with the pixels a window carries. Handles what icons are made of: 8-bit
RGB or RGBA, not interlaced; anything else is refused with a clear error."""

import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_CHANNELS = {2: 3, 6: 4}  # PNG colour type -> bytes per pixel at 8 bits


def read_png(path):
    """(width, height, pixels) with pixels as 0xAARRGGBB values, row by row."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != _SIGNATURE:
        raise ValueError(f"{path}: not a PNG file")
    header, compressed, pos = None, [], 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    channels = _CHANNELS.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read here "
                         f"(bit depth {depth}, colour type {colour}, interlace {interlace})")
    raw = zlib.decompress(b"".join(compressed))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: image data has {len(raw)} bytes, expected "
                         f"{height * (stride + 1)}")
    pixels, previous = [], bytearray(stride)
    for row in range(height):
        start = row * (stride + 1)
        line = _unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous,
                         channels, path)
        for x in range(0, stride, channels):
            r, g, b = line[x], line[x + 1], line[x + 2]
            a = line[x + 3] if channels == 4 else 255
            pixels.append((a << 24) | (r << 16) | (g << 8) | b)
        previous = line
    return width, height, pixels


def _unfilter(kind, line, previous, bpp, path):
    if kind == 0:
        return line
    for x in range(len(line)):
        left = line[x - bpp] if x >= bpp else 0
        up = previous[x]
        if kind == 1:
            predicted = left
        elif kind == 2:
            predicted = up
        elif kind == 3:
            predicted = (left + up) >> 1
        elif kind == 4:
            upper_left = previous[x - bpp] if x >= bpp else 0
            p = left + up - upper_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
            predicted = left if pa <= pb and pa <= pc else (up if pb <= pc else upper_left)
        else:
            raise ValueError(f"{path}: unknown row filter {kind}")
        line[x] = (line[x] + predicted) & 255
    return line
