#!/usr/bin/env python3
"""Pictures every stage from the archer's view and tiles them into one PNG.

    python3 -m tools.stages.gallery [--game build/release/app/archery] [--out stages.png]
                                     [--first 1] [--levels N] [--columns 4] [--size 360x640]
    python3 -m tools.stages.gallery --by-world docs/worlds [--columns 5] [--size 180x320]

It pictures stages --first to --levels (by default every stage in the assets),
or with --by-world every stage of each world of tools/stages/worlds.json, one
picture per world named after it (docs/worlds/Meadow.png ...).

The game runs headless once per stage on a scratch asset folder: the real
assets linked in, plus a small scene holding the play scene's light, the stage template and a camera
where the play camera sits (over the archer's shoulder at z 14, looking down
-z). Stage errors the game logs are passed on; the tool fails if a stage does
not load. PNG reading is plain zlib and struct.
"""
import argparse
import json
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from tools.contentkit.files import write_png

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The play camera's resting pose: the view pivot at the archer's eye (0, 1.45, 14)
# turned to yaw 180, the normal view 3 units behind it, 0.8 right and 0.35 up.
CAMERA_POSITION = [0.8, 1.8, 17.0]
CAMERA_ROTATION = [0, 180, 0]
FRAMES = 20  # enough for bodies to settle and the first routes to start


# ---- PNG ----


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG."""
    data = pathlib.Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA is read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if channels == 4:
            line = bytearray(v for i, v in enumerate(line) if i % 4 != 3)
        rows.append(bytes(line))
    return width, height, rows


def tile(pictures, columns, gap=8, background=(40, 40, 46)):
    w, h = pictures[0][0], pictures[0][1]
    count_rows = (len(pictures) + columns - 1) // columns
    width = columns * w + (columns + 1) * gap
    fill = bytes(background) * width
    rows = []
    for tile_row in range(count_rows):
        rows += [fill] * gap
        group = pictures[tile_row * columns:(tile_row + 1) * columns]
        for y in range(h):
            line = bytearray(bytes(background) * gap)
            for _, _, pixels in group:
                line += pixels[y] + bytes(background) * gap
            line += bytes(background) * ((columns - len(group)) * (w + gap))
            rows.append(bytes(line))
    rows += [fill] * gap
    return width, rows


# ---- the game ----


def scratch_assets(folder, assets):
    """The real assets linked into `folder`, with a scenes folder of our own."""
    for entry in assets.iterdir():
        if entry.name != "Scenes":
            (folder / entry.name).symlink_to(entry.resolve())
    (folder / "Scenes").mkdir()


def scene_light(assets):
    """The play scene's sun, so the pictures are lit as the game lights them."""
    scene = json.loads((assets / "Scenes" / "GamePlay.json").read_text())
    for o in scene["objects"]:
        if any(c.get("type") == "Light" for c in o.get("components", [])):
            return o
    raise SystemExit("gallery: the GamePlay scene has no light")


def view_scene(level, light):
    camera = {"name": "ArcherView", "tag": "MainCamera", "position": CAMERA_POSITION, "rotation": CAMERA_ROTATION,
              "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 300}]}
    return {"objects": [light, camera, {"template": f"Stages/Stage{level}"}]}


def shoot(game, assets, data, level, size, light, out):
    (assets / "Scenes" / f"StageView{level}.json").write_text(json.dumps(view_scene(level, light)))
    cmd = [str(game), "--headless", "--assets", str(assets), "--data-dir", str(data), "--scene", f"StageView{level}",
           "--frames", str(FRAMES), "--fixed-dt", str(1 / 60), "--size", size, "--log-level", "error",
           "--screenshot", str(out)]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.stderr.strip():
        sys.stderr.write(f"stage {level}:\n{done.stderr}")
    if done.returncode != 0 or not out.exists():
        raise SystemExit(f"gallery: stage {level} did not render (exit {done.returncode})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", type=pathlib.Path, default=ROOT / "build" / "release" / "app" / "archery")
    parser.add_argument("--assets", type=pathlib.Path, default=ROOT / "assets")
    parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path("stages.png"))
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--levels", type=int, help="the last stage pictured (default: the last stage there is)")
    parser.add_argument("--columns", type=int, default=4)
    parser.add_argument("--size", default="360x640")
    parser.add_argument("--by-world", type=pathlib.Path, help="a folder for one picture per world")
    args = parser.parse_args()
    if args.by_world:
        worlds = json.loads((ROOT / "tools" / "stages" / "worlds.json").read_text())["worlds"]
        sheets = [(args.by_world / f"{w['name']}.png", *w["levels"]) for w in worlds]
        args.by_world.mkdir(parents=True, exist_ok=True)
    else:
        sheets = None
    if args.levels is None:
        args.levels = len(list((args.assets / "Stages").glob("Stage*.json")))
    if not 1 <= args.first <= args.levels:
        raise SystemExit(f"gallery: no stages from {args.first} to {args.levels}")
    if not args.game.exists():
        raise SystemExit(f"gallery: no game at {args.game} (build it, or pass --game)")
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="stage-gallery-"))
    try:
        assets, data = scratch / "assets", scratch / "data"
        assets.mkdir()
        data.mkdir()
        scratch_assets(assets, args.assets)
        light = scene_light(args.assets)
        for out, first, last in sheets or [(args.out, args.first, args.levels)]:
            pictures = []
            for level in range(first, last + 1):
                shot = scratch / f"stage{level}.png"
                shoot(args.game, assets, data, level, args.size, light, shot)
                pictures.append(read_png(shot))
            width, rows = tile(pictures, args.columns)
            write_png(out, width, rows, channels=3, level=6)
            print(f"wrote {out}: stages {first} to {last}")
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
