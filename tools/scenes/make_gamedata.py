#!/usr/bin/env python3
"""Writes assets/GameData.json: how many levels the game has, the base
number of arrows each level grants (the level flow adds a bonus on early
levels) and the fewest arrows the level checker needs to win each. The game
has as many levels as there are built stages: a level without a stage would
load nothing, and after the last one the player is greeted for finishing
them all.

    python3 -m tools.scenes.make_gamedata [--assets DIR]

The grants come from the stages (tools/stages/stages.json: each grants its
planned shots plus one or two spare), the fewest arrows from the checker's
last measurement (tools/stages/difficulty.json, written by
`level_checker --measure`); a level it has not measured counts its planned shots.
"""
import json

from tools.contentkit import cli
from tools.contentkit.cli import ROOT

STAGES = ROOT / "tools" / "stages" / "stages.json"
MEASURED = ROOT / "tools" / "stages" / "difficulty.json"


def game_data(stages_file=STAGES, measured_file=MEASURED):
    stages = json.loads(stages_file.read_text())["stages"]
    measured = {}
    if measured_file.exists():
        measured = {m["level"]: m["fewestArrows"] for m in json.loads(measured_file.read_text())["levels"]}
    return {
        "class": "GameData",
        "MaxLevels": len(stages),
        "requiredArrows": [s["shots"] + s["margin"] for s in stages],
        "fewestArrows": [measured.get(s["level"], s["shots"]) for s in stages],
    }


def main():
    out = cli.arguments(__doc__).assets / "GameData.json"
    data = game_data()
    # One line per key, each list on one line: easy to read and to diff.
    text = "{\n" + ",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in data.items()) + "\n}\n"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(text)
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
