#!/usr/bin/env python3
"""Draws the difficulty curve from the level checker's measurement: the win
rate of each level at the measured aim error, and the arrows a win takes
against the arrows granted, with the worlds marked and the targets drawn.

    build/release/tools/level_checker/level_checker --measure tools/stages/difficulty.json
    python3 -m tools.stages.curve [--measure tools/stages/difficulty.json] [--out docs/difficulty.png]

The targets (the README gives the reasons): the first ten levels won nearly
always, then a gentle fall world by world, a breather after each boss level,
and no level a lottery.
"""
import argparse
import json
import pathlib

from tools.contentkit.files import write_png

ROOT = pathlib.Path(__file__).resolve().parents[2]

# The curve's targets: (first level, last level, lowest win rate, highest win rate).
TARGETS = [(1, 10, 0.9, 1.0), (11, 40, 0.65, 1.0), (41, 70, 0.5, 0.95), (71, 100, 0.4, 0.9)]
NO_LOTTERY = 0.3  # below this win rate a level is luck more than skill

# 5x7 glyphs, five columns each, the lowest bit at the top.
FONT = {
    "0": (0x3E, 0x51, 0x49, 0x45, 0x3E), "1": (0x00, 0x42, 0x7F, 0x40, 0x00), "2": (0x42, 0x61, 0x51, 0x49, 0x46),
    "3": (0x21, 0x41, 0x45, 0x4B, 0x31), "4": (0x18, 0x14, 0x12, 0x7F, 0x10), "5": (0x27, 0x45, 0x45, 0x45, 0x39),
    "6": (0x3C, 0x4A, 0x49, 0x49, 0x30), "7": (0x01, 0x71, 0x09, 0x05, 0x03), "8": (0x36, 0x49, 0x49, 0x49, 0x36),
    "9": (0x06, 0x49, 0x49, 0x29, 0x1E), "A": (0x7E, 0x11, 0x11, 0x11, 0x7E), "B": (0x7F, 0x49, 0x49, 0x49, 0x36),
    "C": (0x3E, 0x41, 0x41, 0x41, 0x22), "D": (0x7F, 0x41, 0x41, 0x22, 0x1C), "E": (0x7F, 0x49, 0x49, 0x49, 0x41),
    "F": (0x7F, 0x09, 0x09, 0x09, 0x01), "G": (0x3E, 0x41, 0x49, 0x49, 0x7A), "H": (0x7F, 0x08, 0x08, 0x08, 0x7F),
    "I": (0x00, 0x41, 0x7F, 0x41, 0x00), "J": (0x20, 0x40, 0x41, 0x3F, 0x01), "K": (0x7F, 0x08, 0x14, 0x22, 0x41),
    "L": (0x7F, 0x40, 0x40, 0x40, 0x40), "M": (0x7F, 0x02, 0x0C, 0x02, 0x7F), "N": (0x7F, 0x04, 0x08, 0x10, 0x7F),
    "O": (0x3E, 0x41, 0x41, 0x41, 0x3E), "P": (0x7F, 0x09, 0x09, 0x09, 0x06), "Q": (0x3E, 0x41, 0x51, 0x21, 0x5E),
    "R": (0x7F, 0x09, 0x19, 0x29, 0x46), "S": (0x46, 0x49, 0x49, 0x49, 0x31), "T": (0x01, 0x01, 0x7F, 0x01, 0x01),
    "U": (0x3F, 0x40, 0x40, 0x40, 0x3F), "V": (0x1F, 0x20, 0x40, 0x20, 0x1F), "W": (0x3F, 0x40, 0x38, 0x40, 0x3F),
    "X": (0x63, 0x14, 0x08, 0x14, 0x63), "Y": (0x07, 0x08, 0x70, 0x08, 0x07), "Z": (0x61, 0x51, 0x49, 0x45, 0x43),
    "%": (0x23, 0x13, 0x08, 0x64, 0x62), ".": (0x00, 0x60, 0x60, 0x00, 0x00), "-": (0x08, 0x08, 0x08, 0x08, 0x08),
    "/": (0x20, 0x10, 0x08, 0x04, 0x02), ":": (0x00, 0x36, 0x36, 0x00, 0x00), "(": (0x00, 0x1C, 0x22, 0x41, 0x00),
    ")": (0x00, 0x41, 0x22, 0x1C, 0x00), " ": (0, 0, 0, 0, 0), "=": (0x14, 0x14, 0x14, 0x14, 0x14),
}

WIDTH, HEIGHT = 1100, 560
LEFT, RIGHT = 70, 20
RATE_TOP, RATE_BOTTOM = 50, 300      # the win-rate panel
ARROW_TOP, ARROW_BOTTOM = 340, 520   # the arrows panel
BACKGROUND = (250, 250, 247)
WORLD_SHADES = [(226, 240, 220), (246, 230, 204), (228, 236, 244), (222, 222, 238), (244, 226, 214)]
INK, GRID = (40, 40, 46), (200, 200, 196)
RATE, TARGET, LOTTERY = (32, 120, 60), (120, 170, 220), (210, 60, 50)
GRANTED, USED, FEWEST = (170, 170, 170), (200, 110, 30), (60, 60, 160)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.pixels = [bytearray(bytes(BACKGROUND) * w) for _ in range(h)]

    def dot(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.pixels[y][3 * x:3 * x + 3] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.pixels[y][3 * x:3 * x + 3] = bytes(colour)

    def line(self, x0, y0, x1, y1, colour, width=1, dashed=False):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps):
            if dashed and (i // 6) % 2:
                continue
            t = i / max(1, steps - 1)
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            self.rect(x - width / 2, y - width / 2, x + width / 2 + 1, y + width / 2 + 1, colour)

    def text(self, x, y, words, colour=INK, scale=2):
        for ch in words.upper():
            for col, bits in enumerate(FONT.get(ch, FONT[" "])):
                for row in range(7):
                    if bits >> row & 1:
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, colour)
            x += 6 * scale


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--measure", type=pathlib.Path, default=ROOT / "tools" / "stages" / "difficulty.json")
    parser.add_argument("--worlds", type=pathlib.Path, default=ROOT / "tools" / "stages" / "worlds.json")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "docs" / "difficulty.png")
    args = parser.parse_args()
    measure = json.loads(args.measure.read_text())
    levels = measure["levels"]
    worlds = json.loads(args.worlds.read_text())["worlds"]
    count = max(m["level"] for m in levels)
    most_arrows = max(max(m["granted"], m["arrowsPerWin"]) for m in levels) + 1
    c = Canvas(WIDTH, HEIGHT)
    step = (WIDTH - LEFT - RIGHT) / count

    def x_of(level):  # the middle of a level's column
        return LEFT + (level - 0.5) * step

    def rate_y(rate):
        return RATE_BOTTOM - rate * (RATE_BOTTOM - RATE_TOP)

    def arrow_y(arrows):
        return ARROW_BOTTOM - arrows / most_arrows * (ARROW_BOTTOM - ARROW_TOP)

    for i, world in enumerate(worlds):
        first, last = world["levels"]
        if first > count:
            break
        x0, x1 = LEFT + (first - 1) * step, LEFT + min(last, count) * step
        c.rect(x0, RATE_TOP, x1, RATE_BOTTOM, WORLD_SHADES[i % len(WORLD_SHADES)])
        c.rect(x0, ARROW_TOP, x1, ARROW_BOTTOM, WORLD_SHADES[i % len(WORLD_SHADES)])
        c.text(x0 + 6, RATE_TOP + 6, world["title"], INK, 1)
    for rate in (0, 0.25, 0.5, 0.75, 1):
        c.line(LEFT, rate_y(rate), WIDTH - RIGHT, rate_y(rate), GRID)
        c.text(14, rate_y(rate) - 6, f"{int(rate * 100)}%", INK, 2)
    for arrows in range(0, int(most_arrows) + 1, 2):
        c.line(LEFT, arrow_y(arrows), WIDTH - RIGHT, arrow_y(arrows), GRID)
        c.text(30, arrow_y(arrows) - 6, str(arrows), INK, 2)
    for level in range(10, count + 1, 10):
        c.text(x_of(level) - 10, ARROW_BOTTOM + 10, str(level), INK, 2)
    # The targets: a band per stretch, and the lottery line no level may fall under.
    for first, last, low, high in TARGETS:
        if first > count:
            break
        x0, x1 = LEFT + (first - 1) * step, LEFT + min(last, count) * step
        c.line(x0, rate_y(low), x1, rate_y(low), TARGET, 2, dashed=True)
        c.line(x0, rate_y(high), x1, rate_y(high), TARGET, 2, dashed=True)
    c.line(LEFT, rate_y(NO_LOTTERY), WIDTH - RIGHT, rate_y(NO_LOTTERY), LOTTERY, 1, dashed=True)
    # Win rate per level, joined; arrows granted (bars), used by a win (line) and the fewest (dots).
    by_level = {m["level"]: m for m in levels}
    previous = None
    for level in range(1, count + 1):
        m = by_level.get(level)
        if not m:
            continue
        x = x_of(level)
        c.rect(x - step * 0.35, arrow_y(m["granted"]), x + step * 0.35, ARROW_BOTTOM, GRANTED)
        point = (x, rate_y(m["winRate"]), arrow_y(m["arrowsPerWin"]) if m["arrowsPerWin"] else None)
        if previous:
            c.line(previous[0], previous[1], point[0], point[1], RATE, 2)
            if previous[2] and point[2]:
                c.line(previous[0], previous[2], point[0], point[2], USED, 2)
        c.rect(x - 2, point[1] - 2, x + 3, point[1] + 3, RATE if m["winRate"] >= NO_LOTTERY else LOTTERY)
        c.rect(x - 2, arrow_y(m["fewestArrows"]) - 2, x + 3, arrow_y(m["fewestArrows"]) + 3, FEWEST)
        previous = point
    c.text(LEFT, 16, f"WIN RATE AT AIM ERROR {measure['sigma']:.2f} DEG ({measure['trials']} TRIALS A LEVEL)", RATE, 2)
    c.text(LEFT, ARROW_TOP - 24, "ARROWS: GRANTED (BARS), A WIN TAKES (LINE), FEWEST (DOTS)", USED, 2)
    c.text(WIDTH - RIGHT - 260, 16, "TARGETS DASHED", TARGET, 2)
    args.out.parent.mkdir(parents=True, exist_ok=True)
    write_png(args.out, WIDTH, [bytes(row) for row in c.pixels], channels=3, level=6)
    low = [m["level"] for m in levels if m["winRate"] < NO_LOTTERY]
    print(f"wrote {args.out}: {len(levels)} levels" + (f"; below {NO_LOTTERY:.0%}: {low}" if low else ""))


if __name__ == "__main__":
    main()
