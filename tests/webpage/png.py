"""Reads 8-bit PNGs (what Chromium and the game write) and compares two of them."""
import struct
import zlib


def read(path):
    """(width, height, channels, bytes of rows without filter bytes)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit, non-interlaced grey or RGB(A) PNGs")
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray(stride * height)
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                corner = previous[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 255
        out[y * stride:(y + 1) * stride] = line
        previous = line
    return width, height, channels, bytes(out)


def mean_difference(path_a, path_b, masked=frozenset()):
    """Mean absolute difference per RGB channel, 0 to 255, over the pixels not
    in `masked` (indices y * width + x); sizes must match."""
    wa, ha, ca, a = read(path_a)
    wb, hb, cb, b = read(path_b)
    if (wa, ha) != (wb, hb):
        raise ValueError(f"{path_a} is {wa}x{ha}, {path_b} is {wb}x{hb}")
    total = 0
    for pixel in range(wa * ha):
        if pixel in masked:
            continue
        for channel in range(3):
            total += abs(a[pixel * ca + min(channel, ca - 1)] - b[pixel * cb + min(channel, cb - 1)])
    return total / ((wa * ha - len(masked)) * 3)


def discs(width, height, centres):
    """The pixels within any of the (x, y, radius) discs, in page pixels from
    the top left, as indices y * width + x."""
    inside = set()
    for cx, cy, radius in centres:
        for y in range(max(0, int(cy - radius)), min(height, int(cy + radius) + 1)):
            for x in range(max(0, int(cx - radius)), min(width, int(cx + radius) + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    inside.add(y * width + x)
    return inside
