#!/usr/bin/env python3
"""Writes assets/GameData.json: how many levels the game has and the base
number of arrows each level grants (the level flow adds a bonus on early
levels). The game has as many levels as there are built stages: a level
without a stage would load nothing, and after the last one the player is
greeted for finishing them all.

    python3 tools/scenes/make_gamedata.py [--out assets/GameData.json]
"""
import argparse
import json
import pathlib

# The stages are hand-made (tools/stages/stages.json): each grants its
# fewest winning shots plus one or two spare, never fewer than its targets.
STAGE_GRANTS = [3, 3, 6, 3, 3, 3, 3, 3, 4, 5, 4, 5,
                4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 6, 7,
                5, 4, 6, 5, 5, 6, 3, 4, 3, 5, 4, 7]


def game_data():
    return {
        "class": "GameData",
        "MaxLevels": len(STAGE_GRANTS),
        "requiredArrows": STAGE_GRANTS,
    }


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=root / "assets" / "GameData.json")
    args = parser.parse_args()
    data = game_data()
    # One line per key, the arrows on one line: easy to read and to diff.
    text = "{\n" + ",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in data.items()) + "\n}\n"
    args.out.write_text(text)
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
