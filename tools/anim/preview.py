#!/usr/bin/env python3
"""Draws humanoid clips as stick figures, to look at a motion without the game.

    python3 -m tools.anim.preview OUT.png Humanoid/Walk [Humanoid/Idle2 ...]

Each clip gets two rows of eight frames spread over its length: seen from the
front (the character faces the viewer) and from its right side (forward is to
the right). Reads the clip files in assets/Animations, so it shows what the
game will play, posed on the rest skeleton of skeleton.py.
"""

import json
import math
import os
import sys

from tools.anim import skeleton as sk
from tools.contentkit.files import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ANIMATIONS = os.path.join(HERE, "..", "..", "assets", "Animations")
CELL_W, CELL_H, FRAMES, SCALE = 110, 200, 8, 95.0


def quat_axis(deg, axis):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (
        aw * bw - ax * bx - ay * by - az * bz,
        aw * bx + ax * bw + ay * bz - az * by,
        aw * by - ax * bz + ay * bw + az * bx,
        aw * bz + ax * by - ay * bx + az * bw,
    )


def rotate(q, v):
    w, x, y, z = q
    p = quat_mul(quat_mul(q, (0.0, v[0], v[1], v[2])), (w, -x, -y, -z))
    return p[1:]


def euler(e):
    """The engine's order: yaw · pitch · roll about world axes."""
    return quat_mul(quat_mul(quat_axis(e[1], (0, 1, 0)), quat_axis(e[0], (1, 0, 0))), quat_axis(e[2], (0, 0, 1)))


def sample(keys, t):
    if t <= keys[0][0]:
        return keys[0][1:]
    for a, b in zip(keys, keys[1:]):
        if t <= b[0]:
            u = (t - a[0]) / (b[0] - a[0]) if b[0] > a[0] else 1.0
            return [x + (y - x) * u for x, y in zip(a[1:], b[1:])]
    return keys[-1][1:]


def pose(clip, t):
    """World positions of every bone at clip time t (Euler keys blended linearly; fine for a look)."""
    tracks = {tr["path"]: tr for tr in clip["tracks"]}
    world = {sk.HUMANOID_ROOT: ((0.0, 0.0, 0.0), (1.0, 0.0, 0.0, 0.0))}
    for name, parent, rest in sk.HUMANOID:
        track = tracks.get(name, {})
        local_pos = sample(track["position"], t) if "position" in track else rest
        local_rot = euler(sample(track["rotation"], t)) if "rotation" in track else (1.0, 0.0, 0.0, 0.0)
        ppos, prot = world[parent]
        offset = rotate(prot, local_pos)
        world[name] = (tuple(p + o for p, o in zip(ppos, offset)), quat_mul(prot, local_rot))
    return {name: value[0] for name, value in world.items()}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray([250, 250, 246] * w * h)

    def dot(self, x, y, rgb):
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                xi, yi = int(x) + dx, int(y) + dy
                if 0 <= xi < self.w and 0 <= yi < self.h:
                    i = (yi * self.w + xi) * 3
                    self.px[i : i + 3] = bytes(rgb)

    def line(self, a, b, rgb):
        steps = int(max(abs(b[0] - a[0]), abs(b[1] - a[1]))) + 1
        for s in range(steps + 1):
            u = s / steps
            self.dot(a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u, rgb)

    def png(self, path):
        rows = [self.px[y * self.w * 3:(y + 1) * self.w * 3] for y in range(self.h)]
        write_png(path, self.w, rows, channels=3)


def colour(name):
    if "Left" in name:
        return (200, 60, 50)  # the character's left in red
    if "Right" in name:
        return (40, 90, 200)
    return (40, 40, 40)


def draw(canvas, positions, ox, oy, view):
    def project(p):
        sx = -p[0] if view == "front" else p[2]
        return (ox + CELL_W / 2 + sx * SCALE, oy + CELL_H - 10 - p[1] * SCALE)

    canvas.line((ox + 5, oy + CELL_H - 10), (ox + CELL_W - 5, oy + CELL_H - 10), (180, 180, 170))
    for name, parent, _ in sk.HUMANOID:
        if name == "Body" or parent == sk.HUMANOID_ROOT:
            continue
        canvas.line(project(positions[parent]), project(positions[name]), colour(name))
    head = project(positions["mixamorig:Head"])
    canvas.line(head, (head[0], head[1] - 18), (40, 40, 40))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    clips = sys.argv[2:]
    canvas = Canvas(CELL_W * FRAMES, CELL_H * 2 * len(clips))
    for row, name in enumerate(clips):
        with open(os.path.join(ANIMATIONS, name + ".json"), encoding="utf-8") as f:
            clip = json.load(f)
        for i in range(FRAMES):
            t = clip["length"] * i / (FRAMES if clip["loop"] else FRAMES - 1)
            positions = pose(clip, t)
            draw(canvas, positions, i * CELL_W, row * 2 * CELL_H, "front")
            draw(canvas, positions, i * CELL_W, (row * 2 + 1) * CELL_H, "side")
    canvas.png(sys.argv[1])
    print(f"wrote {sys.argv[1]}: {len(clips)} clips")


if __name__ == "__main__":
    main()
