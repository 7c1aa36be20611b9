#!/usr/bin/env python3
"""Writes the stage templates assets/Stages/StageN.json from the compact
descriptions in tools/stages/stages.json, so a level is changed in one place.

    python3 -m tools.stages.build_stages [--stages FILE] [--worlds FILE] [--assets DIR]

The worlds (tools/stages/worlds.json) give each stretch of levels its light
(written as the World assets Worlds/<name>), its colours and its scenery
pieces; each stage names its world with a StageWorld on its root.

The archer stands at (0, 0, 14) looking down -z, so +x is on his left; y is up.
Each stage of the file:

  level          the level number (writes Stages/Stage<level>)
  idea           what the stage teaches, for the designer
  shots, margin  the fewest arrows that win it and the spare ones (1 to 3, tuned
                 by the checker's measured win rate); the level's
                 grant (tools/scenes/make_gamedata.py) is their sum and never
                 below the number of targets, so shooting every target
                 directly always wins
  characters     {kind, at: [x, y, z] feet, facing: yaw (0 faces the archer),
                 route: [["Idle", seconds], ["Walk", distance, speed],
                 ["Turn"], ["Left"], ["Right"]], key: true}; kind is a
                 template of Characters/ (Enemy, BombCarrier, Zombie, Boss,
                 Civilian)
  props          {kind, at: [x, y, z] base (a balloon's: its centre),
                 rotation: yaw, stack: count}; kind is a template of Props/
  movers         {kind: "Translate", at: deck top, size, to: far deck top,
                 speed: legs per second, riders: [characters, local],
                 props: [hanging props, local]}; a mover runs along x or z
                 on a beam, or rises and sinks between two posts; one
                 without a size has no deck (it flies drones and balloons)
  followers      {target: the name of a character, at, riders: [...]}: a
                 carrier that keeps its offset to that character
  scenery        trees [[x, z]] and rocks [[x, z, size]] (the world's pieces
                 stand there), walls [{at, size}],
                 platforms [{at, size}], pillars [{at, height}]
"""
import json
import pathlib

from tools.contentkit import cli
from tools.contentkit.files import write_json
from tools.contentkit.strings import key_of
CHARACTER_KINDS = ("Enemy", "BombCarrier", "Zombie", "Boss", "Civilian")
# Height of each prop from its base to its centre, so `at` is where it stands.
PROP_HALF_HEIGHT = {
    "WoodCrate": 0.5, "WoodPlank": 0.1, "GlassPane": 0.7, "StoneBlock": 0.5, "StonePillar": 1.0,
    "MetalBarrel": 0.5, "MetalBox": 0.4, "Bomb": 0.25, "BigBomb": 0.4,
    "Balloon": 0.0, "BalloonWithCrate": 0.0, "Drone": 0.0, "DroneWithBomb": 0.0,
}
ROUTE_CLIPS = ("Idle", "Walk", "Turn", "Left", "Right")
# What a carrier may take along: things that hang in the air. A loose prop
# would be left behind where it stood, since a carrier lets go of a body that
# is still settling when play begins.
CARRIED_KINDS = ("Balloon", "BalloonWithCrate", "Drone", "DroneWithBomb")

GOLD = "#f2c230"  # the key

class StageError(Exception):
    pass


def r(v):
    return [round(float(x), 4) for x in v]


def mesh(kind, colour, size, center=(0, 0, 0), shadows=True):
    # The cylinder primitive is two units tall; sizes here are finished extents.
    if kind == "Cylinder":
        size = (size[0], size[1] / 2, size[2])
    m = {"type": "MeshRenderer", "mesh": kind, "size": r(size), "center": r(center),
         "material": {"color": colour}}
    if not shadows:
        m["castShadows"] = False
    return m


def box_collider(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": r(size), "center": r(center)}


def solid(name, colour, size, position, layer="Default", kind="Box", rotation=None, children=()):
    """Static scenery that stops arrows and bodies: a mesh with a collider, no body."""
    n = {"name": name, "layer": layer, "position": r(position),
         "components": [mesh(kind, colour, size), box_collider(size)]}
    if rotation:
        n["rotation"] = r(rotation)
    if children:
        n["children"] = list(children)
    return n


def deco(name, kind, colour, size, position, rotation=None, shadows=True):
    n = {"name": name, "position": r(position), "components": [mesh(kind, colour, size, shadows=shadows)]}
    if rotation:
        n["rotation"] = r(rotation)
    return n


# ---- scenery: the stage's world around its play ----


def piece(world, kind, name, position, scale=None, yaw=None):
    n = {"template": f"Scenery/{world['name']}/{kind}", "name": name, "position": r(position)}
    if scale is not None:
        n["scale"] = r(scale)
    if yaw:
        n["rotation"] = [0, round(yaw, 2), 0]
    return n


def ground_and_horizon(world):
    # The light is the play scene's own, set by the world the stage names; a stage brings the land around it.
    colours = world["palette"]
    ground = {"name": "Ground", "layer": "Ground", "position": [0, -0.25, -20], "components": [
        mesh("Box", colours["ground"], (160, 0.5, 130), shadows=False), box_collider((160, 0.5, 130))]}
    # A trodden patch where the targets stand, and the archer's spot.
    patch = deco("Clearing", "Box", colours["path"], (13, 0.04, 22), (0, -0.01, -6), shadows=False)
    spot = deco("ArcherSpot", "Cylinder", colours["path"], (2.4, 0.04, 2.4), (0, -0.01, 14), shadows=False)
    # Low pieces frame the view near the archer, clear of every line of fire.
    bushes = [piece(world, world["bush"], "Bush", (x, 0, z), yaw=40 * i)
              for i, (x, z) in enumerate([(-2.8, 8), (3.6, 7.5), (-4.2, 3), (5.2, 2.5)])]
    horizon = [piece(world, kind, kind, at, scale) for kind, at, scale in world["horizon"]]
    return [ground, patch, spot] + bushes + horizon


def tree(world, i, x, z):
    """The world's standing pieces take turns at the stage's tree spots, a little bigger or smaller each."""
    kinds = world["trees"]
    grow = 1 + (i % 3) * 0.18
    return piece(world, kinds[i % len(kinds)], f"Tree{i + 1}", (x, 0, z), (grow, grow, grow), yaw=53 * i)


def rock(world, i, x, z, s):
    return piece(world, world["rock"], f"Rock{i + 1}", (x, 0, z), (s, s, s), yaw=37 * i)


def wall(colours, i, at, size):
    w, h, d = size
    cap = deco("Cap", "Box", colours["cap"], (w + 0.1, 0.1, d + 0.1), (0, h / 2, 0))
    return solid(f"Wall{i + 1}", colours["stone"], size, (at[0], at[1] + h / 2, at[2]), children=[cap])


def platform(colours, i, at, size):
    w, h, d = size
    legs = [deco("Edge", "Box", colours["woodDark"], (w + 0.04, 0.08, 0.1), (0, h / 2 - 0.04, sz * (d / 2 - 0.02)))
            for sz in (-1, 1)]
    return solid(f"Platform{i + 1}", colours["wood"], size, (at[0], at[1] + h / 2, at[2]), children=legs)


def pillar(colours, i, at, height):
    cap = deco("Cap", "Box", colours["cap"], (0.8, 0.12, 0.8), (0, height / 2 - 0.06, 0))
    return solid(f"Pillar{i + 1}", colours["stone"], (0.7, height, 0.7), (at[0], at[1] + height / 2, at[2]),
                 kind="Cylinder", children=[cap])


def scenery(desc, world):
    colours = world["palette"]
    out = ground_and_horizon(world)
    out += [tree(world, i, x, z) for i, (x, z) in enumerate(desc.get("trees", []))]
    out += [rock(world, i, x, z, s) for i, (x, z, s) in enumerate(desc.get("rocks", []))]
    out += [wall(colours, i, w["at"], w["size"]) for i, w in enumerate(desc.get("walls", []))]
    out += [platform(colours, i, p["at"], p["size"]) for i, p in enumerate(desc.get("platforms", []))]
    out += [pillar(colours, i, p["at"], p["height"]) for i, p in enumerate(desc.get("pillars", []))]
    return out


# ---- characters, props, movers ----


def action(step, where):
    clip, *args = step
    if clip not in ROUTE_CLIPS:
        raise StageError(f"{where}: unknown route action {clip!r} (one of {', '.join(ROUTE_CLIPS)})")
    a = {"clip": clip}
    if clip == "Idle":
        a["duration"] = args[0] if args else 1
    elif clip == "Walk":
        if not args:
            raise StageError(f"{where}: a Walk needs a distance")
        a["distance"] = args[0]
        if len(args) > 1:
            a["speed"] = args[1]
    return a


def key():
    """A gold key over the carrier's head; killing the carrier collects it."""
    return {"name": "Key", "position": [0, 2.15, 0], "components": [{"type": "KeyAdapter"}], "children": [
        deco("Ring", "Cylinder", GOLD, (0.24, 0.05, 0.24), (0, 0.12, 0), rotation=(90, 0, 0)),
        deco("Shaft", "Box", GOLD, (0.05, 0.3, 0.05), (0, -0.1, 0)),
        deco("Bit", "Box", GOLD, (0.12, 0.05, 0.05), (0.05, -0.2, 0)),
    ]}


class Namer:
    """Stage-unique names: Enemy1, Enemy2, Zombie1 ..."""

    def __init__(self):
        self.counts = {}

    def __call__(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return f"{kind}{self.counts[kind]}"


def character(c, name, where):
    kind = c.get("kind")
    if kind not in CHARACTER_KINDS:
        raise StageError(f"{where}: unknown character kind {kind!r} (one of {', '.join(CHARACTER_KINDS)})")
    n = {"template": f"Characters/{kind}", "name": name, "position": r(c["at"]),
         "rotation": [0, c.get("facing", 0), 0]}
    if "route" in c:
        n["components"] = [{"type": "EnemyMovment",
                            "allAction": [action(s, f"{where} route") for s in c["route"]]}]
    if c.get("key"):
        if kind == "Civilian":
            raise StageError(f"{where}: a civilian cannot carry the key (he must not be shot)")
        n["children"] = [key()]
    return n


def props(items, names, where):
    out = []
    for i, p in enumerate(items):
        kind = p.get("kind")
        if kind not in PROP_HALF_HEIGHT:
            raise StageError(f"{where} prop {i + 1}: unknown kind {kind!r}")
        half = PROP_HALF_HEIGHT[kind]
        x, y, z = p["at"]
        for level in range(p.get("stack", 1)):
            n = {"template": f"Props/{kind}", "name": names(kind), "position": r((x, y + half * (2 * level + 1), z))}
            if p.get("rotation"):
                n["rotation"] = [0, p["rotation"], 0]
            out.append(n)
    return out


def riders(items, names, where):
    return [character(c, names(c["kind"]), f"{where} rider {i + 1}") for i, c in enumerate(items)]


def carried(items, names, where):
    for i, p in enumerate(items):
        if p.get("kind") not in CARRIED_KINDS:
            raise StageError(f"{where} prop {i + 1}: a carrier takes only {', '.join(CARRIED_KINDS)}, "
                             f"not {p.get('kind')!r}")
    return props(items, names, where)


def travel_axis(at, to, where):
    moved = [axis for axis in range(3) if to[axis] != at[axis]]
    if len(moved) != 1:
        raise StageError(f"{where}: a mover runs along x, y or z alone, from {at} to {to}")
    return moved[0]


def track(colours, i, at, to, size, axis):
    """What a deck runs on: a beam below it along x or z, or two posts beside a deck that rises."""
    w, h, d = size
    if axis == 1:
        top = max(at[1], to[1]) + 0.3
        posts = [solid("Post", colours["woodDark"], (0.16, top, 0.16), (side * (w / 2 + 0.1), top / 2, 0))
                 for side in (-1, 1)]
        return {"name": f"Rail{i + 1}", "position": r((at[0], 0, at[2])), "children": posts}
    centre = ((at[0] + to[0]) / 2, at[1] - h - 0.2, (at[2] + to[2]) / 2)
    if axis == 0:
        return solid(f"Rail{i + 1}", colours["woodDark"], (abs(to[0] - at[0]) + w, 0.18, 0.3), centre)
    return solid(f"Rail{i + 1}", colours["woodDark"], (0.3, 0.18, abs(to[2] - at[2]) + d), centre)


def mover(m, i, root, names, where, colours):
    if m.get("kind") != "Translate":
        raise StageError(f"{where}: unknown mover kind {m.get('kind')!r} (Translate)")
    at, to = m["at"], m["to"]
    axis = travel_axis(at, to, where)
    deck = m.get("size")
    name = f"Lift{i + 1}" if deck else f"Carrier{i + 1}"
    end = {"name": "End", "position": r([b - a for a, b in zip(at, to)])}
    translate = {"type": "Translate", "target": f"{root}/{name}/End", "speed": m.get("speed", 0.3)}
    children = [end] + riders(m.get("riders", []), names, where) + carried(m.get("props", []), names, where)
    if not deck:
        if m.get("riders"):
            raise StageError(f"{where}: riders need a deck to stand on (give the mover a size)")
        return [{"name": name, "position": r(at), "components": [translate], "children": children}]
    w, h, d = deck
    lift = {"name": name, "position": r(at), "components": [
        mesh("Box", colours["wood"], (w, h, d), (0, -h / 2, 0)), box_collider((w, h, d), (0, -h / 2, 0)),
        {"type": "Rigidbody", "mass": 50, "isKinematic": True}, translate], "children": children}
    return [lift, track(colours, i, at, to, deck, axis)]


def follower(f, i, root, names, where, characters):
    if f.get("target") not in characters:
        raise StageError(f"{where}: follows {f.get('target')!r}, which is no character of the stage")
    return {"name": f"Follower{i + 1}", "position": r(f["at"]),
            "components": [{"type": "FollowTarget", "target": f"{root}/{f['target']}"}],
            "children": riders(f.get("riders", []), names, where)}


def all_characters(stage):
    found = list(stage.get("characters", []))
    for group in ("movers", "followers"):
        for m in stage.get(group, []):
            found += m.get("riders", [])
    return found


def targets(stage):
    """Every character but a civilian is a target the level flow counts."""
    return sum(1 for c in all_characters(stage) if c["kind"] != "Civilian")


def grant(stage):
    return stage["shots"] + stage["margin"]


def check_plan(stage, where):
    if not 1 <= stage["margin"] <= 3:
        raise StageError(f"{where}: margin {stage['margin']} is outside 1..3")
    if targets(stage) == 0:
        raise StageError(f"{where}: no target")
    if grant(stage) < targets(stage):
        raise StageError(f"{where}: grant {grant(stage)} is below its {targets(stage)} targets")


def build(stage, world):
    level = stage["level"]
    root = f"Stage{level}"
    where = f"stage {level}"
    check_plan(stage, where)
    names = Namer()
    children = scenery(stage.get("scenery", {}), world)
    named = {}
    for i, c in enumerate(stage.get("characters", [])):
        n = character(c, names(c.get("kind")), f"{where} character {i + 1}")
        named[n["name"]] = n
        children.append(n)
    children += props(stage.get("props", []), names, where)
    for i, m in enumerate(stage.get("movers", [])):
        children += mover(m, i, root, names, f"{where} mover {i + 1}", world["palette"])
    for i, f in enumerate(stage.get("followers", [])):
        children.append(follower(f, i, root, names, f"{where} follower {i + 1}", named))
    return {"name": root, "components": [{"type": "StageWorld", "world": f"Worlds/{world['name']}"}],
            "children": children}


def load_stages(path):
    stages = json.loads(pathlib.Path(path).read_text())["stages"]
    levels = [s["level"] for s in stages]
    if levels != list(range(1, len(levels) + 1)):
        raise StageError(f"{path}: levels must run 1, 2, 3 ... in order, not {levels}")
    return stages


def load_worlds(path, levels):
    """The worlds in level order, and the world of each level."""
    worlds = json.loads(pathlib.Path(path).read_text())["worlds"]
    of_level, expected = {}, 1
    for world in worlds:
        first, last = world["levels"]
        if first != expected or last < first:
            raise StageError(f"{path}: world {world['name']} covers {first}-{last}; it should start at {expected}")
        for level in range(first, last + 1):
            of_level[level] = world
        expected = last + 1
    if expected - 1 < levels:
        raise StageError(f"{path}: the worlds cover levels 1-{expected - 1}, there are {levels} stages")
    return worlds, of_level


def world_asset(world):
    """The World data asset the play scene is lit by while a stage of this world is played."""
    return {"class": "World", "worldName": key_of(world["title"]), **world["light"]}


def main():
    def configure(parser):
        parser.add_argument("--stages", type=pathlib.Path, default=pathlib.Path(__file__).with_name("stages.json"))
        parser.add_argument("--worlds", type=pathlib.Path, default=pathlib.Path(__file__).with_name("worlds.json"))

    args = cli.arguments(__doc__, configure)
    try:
        stages = load_stages(args.stages)
        worlds, world_of = load_worlds(args.worlds, len(stages))
        # Every stage checked before anything is written.
        built = [build(stage, world_of[stage["level"]]) for stage in stages]
        for world in worlds:
            write_json(args.assets / "Worlds" / f"{world['name']}.json", world_asset(world))
        for stage, template in zip(stages, built):
            out = args.assets / "Stages" / f"Stage{stage['level']}.json"
            write_json(out, template)
            print(f"wrote {out}: {world_of[stage['level']]['name']}, {targets(stage)} targets, {grant(stage)} arrows")
    except StageError as e:
        raise SystemExit(f"build_stages: {e}")
    except KeyError as e:
        raise SystemExit(f"build_stages: {args.stages}: an entry lacks the key {e}")


if __name__ == "__main__":
    main()
