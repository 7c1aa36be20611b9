"""Writing generated files: JSON with one-space indent and a final newline,
and uncompressed-filter PNG (RGBA or RGB, 8 bits a channel)."""
import json
import pathlib
import struct
import zlib

from .strings import localise


def write_json(path, data, ensure_ascii=True):
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(localise(data), indent=1, ensure_ascii=ensure_ascii) + "\n", encoding="utf-8")


def write_png(path, width, rows, channels=4, level=9):
    """`rows`: one bytes-like object per row, top row first, `channels` bytes per pixel (4 RGBA, 3 RGB)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    colour_type = {4: 6, 3: 2}[channels]
    raw = b"".join(b"\x00" + bytes(row) for row in rows)  # filter 0 on every row
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, colour_type, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b""))
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)
