#!/usr/bin/env python3
"""Writes the scenery pieces of the five worlds as templates under
assets/Scenery/: what stands around a stage and never takes part in play
(trees, cacti, snowy pines, houses, lamps, cranes, hills, mountains...).

    python3 -m tools.content.make_scenery [--assets DIR]

Pieces are low-poly shapes of the engine's primitives, their base at the
template's origin. Decorative pieces have no collider: they stand well off
the lines of fire. Boulders and other "rocks" have one, on the "Ground"
layer, so an arrow or a falling body stops on them as on the ground.
tools.stages.build_stages places them; tools/stages/worlds.json says which
piece stands for a stage's trees, rocks, bushes and horizon in each world.
"""
from tools.contentkit import cli
from tools.contentkit.files import write_json
from tools.contentkit.world import mesh


def r(v):
    return [round(float(x), 4) for x in v]


def floats(v):
    """Scenery files write every coordinate as a decimal."""
    return [float(x) for x in v]


def part(name, kind, colour, size, position, rotation=None, shadows=True, unlit=False):
    renderer = mesh(kind, colour, floats(size), floats((0, 0, 0)), shadows=shadows, unlit=unlit)
    n = {"name": name, "position": r(position), "components": [renderer]}
    if rotation:
        n["rotation"] = r(rotation)
    return n


def piece(name, children, collider=None, layer=None):
    n = {"name": name, "children": children}
    if collider:
        size, center = collider
        n["components"] = [{"type": "BoxCollider", "size": r(size), "center": r(center)}]
        n["layer"] = layer or "Ground"
    return n


def far(name, children):
    """Horizon pieces: big, far, and casting no shadow into the shadowed box around the play."""
    for c in children:
        for comp in c["components"]:
            comp["castShadows"] = False
    return piece(name, children)


# ---- meadow ----
TRUNK, LEAVES, LEAVES_LIGHT, ROCK = "#7a5030", "#3f8445", "#4f9a4c", "#8c8c88"


def meadow():
    return {
        "Tree": piece("Tree", [part("Trunk", "Cylinder", TRUNK, (0.4, 1.6, 0.4), (0, 0.8, 0)),
                               part("Crown", "Sphere", LEAVES, (2.6, 2.4, 2.6), (0, 2.6, 0))]),
        "Fir": piece("Fir", [part("Trunk", "Cylinder", TRUNK, (0.4, 1.7, 0.4), (0, 0.85, 0)),
                             part("Crown", "Cone", "#2f6b3a", (2.4, 2.6, 2.4), (0, 2.8, 0)),
                             part("Top", "Cone", "#2f6b3a", (1.6, 1.7, 1.6), (0, 3.9, 0))]),
        "Rock": piece("Rock", [part("Stone", "Sphere", ROCK, (1.4, 0.9, 1.1), (0, 0.3, 0))],
                      collider=((1.4, 0.9, 1.1), (0, 0.3, 0))),
        "Bush": piece("Bush", [part("Leaves", "Sphere", LEAVES_LIGHT, (1.4, 0.9, 1.2), (0, 0.3, 0), shadows=False)]),
        "Hill": far("Hill", [part("Hill", "Sphere", "#5e8f4f", (60, 18, 30), (0, 0, 0))]),
        "Mountain": far("Mountain", [part("Peak", "Cone", "#8d99a6", (40, 32, 40), (0, 16, 0)),
                                     part("Snow", "Cone", "#eef2f5", (13.2, 9.6, 13.2), (0, 27.25, 0))]),
    }


# ---- desert canyon ----
SAND, CACTUS, RED_ROCK, RED_DARK = "#e0b878", "#4f8a3c", "#b8603a", "#8e4628"


def canyon():
    arm = lambda side: [part("Arm", "Cylinder", CACTUS, (0.32, 0.9, 0.32), (side * 0.45, 1.7, 0)),
                        part("Elbow", "Cylinder", CACTUS, (0.6, 0.3, 0.3), (side * 0.25, 1.3, 0), rotation=(0, 0, 90))]
    return {
        "Cactus": piece("Cactus", [part("Stem", "Cylinder", CACTUS, (0.5, 2.8, 0.5), (0, 1.4, 0)),
                                   part("Tip", "Sphere", CACTUS, (0.5, 0.4, 0.5), (0, 2.8, 0))] + arm(1) + arm(-1)),
        "Boulder": piece("Boulder", [part("Stone", "Sphere", RED_ROCK, (1.5, 1.0, 1.2), (0, 0.35, 0)),
                                     part("Chip", "Sphere", RED_DARK, (0.7, 0.5, 0.6), (0.55, 0.15, 0.3))],
                         collider=((1.5, 1.0, 1.2), (0, 0.35, 0))),
        "Shrub": piece("Shrub", [part("Twigs", "Sphere", "#9a8a4a", (1.2, 0.6, 1.0), (0, 0.2, 0), shadows=False)]),
        "Mesa": far("Mesa", [part("Body", "Cylinder", RED_ROCK, (36, 20, 30), (0, 10, 0)),
                             part("Band", "Cylinder", "#d07a4a", (37, 2, 31), (0, 12, 0)),
                             part("Top", "Cylinder", RED_DARK, (34, 1.5, 28), (0, 20.5, 0))]),
        "Butte": far("Butte", [part("Body", "Box", "#c46c42", (14, 34, 12), (0, 17, 0)),
                               part("Top", "Box", RED_DARK, (15, 1.5, 13), (0, 34.5, 0))]),
    }


# ---- snowy pass ----
SNOW, ICE, PINE, GRANITE = "#f4f7fa", "#cfe3f2", "#24503a", "#7c8791"


def snowy():
    return {
        "SnowPine": piece("SnowPine", [part("Trunk", "Cylinder", "#5a3b24", (0.35, 1.2, 0.35), (0, 0.6, 0)),
                                       part("Low", "Cone", PINE, (2.6, 2.0, 2.6), (0, 2.0, 0)),
                                       part("LowSnow", "Cone", SNOW, (1.9, 0.8, 1.9), (0, 2.7, 0)),
                                       part("High", "Cone", PINE, (1.8, 1.8, 1.8), (0, 3.4, 0)),
                                       part("HighSnow", "Cone", SNOW, (1.0, 0.9, 1.0), (0, 4.1, 0))]),
        "SnowRock": piece("SnowRock", [part("Stone", "Sphere", GRANITE, (1.4, 0.9, 1.1), (0, 0.3, 0)),
                                       part("Cap", "Sphere", SNOW, (1.1, 0.4, 0.9), (0, 0.62, 0))],
                          collider=((1.4, 0.9, 1.1), (0, 0.3, 0))),
        "Drift": piece("Drift", [part("Snow", "Sphere", SNOW, (1.6, 0.7, 1.3), (0, 0.15, 0), shadows=False)]),
        "SnowHill": far("SnowHill", [part("Hill", "Sphere", "#e3ebf2", (60, 20, 30), (0, 0, 0))]),
        "Alp": far("Alp", [part("Peak", "Cone", "#6f7c8c", (46, 46, 46), (0, 23, 0)),
                           part("Snow", "Cone", SNOW, (24, 22, 24), (0, 35.2, 0))]),
    }


# ---- village at night ----
WALL, ROOF, TIMBER, LAMP = "#b9a68a", "#6a2f2a", "#4a3424", "#ffd27a"


def village():
    window = lambda x, z, ry=0: part("Window", "Box", LAMP, (0.5, 0.6, 0.05), (x, 1.6, z), rotation=(0, ry, 0), unlit=True)
    return {
        "House": piece("House", [part("Walls", "Box", WALL, (3.0, 2.6, 2.6), (0, 1.3, 0)),
                                 part("Roof", "Cone", ROOF, (4.0, 1.8, 3.6), (0, 3.5, 0), rotation=(0, 45, 0)),
                                 part("Door", "Box", TIMBER, (0.7, 1.3, 0.05), (0, 0.65, 1.31)),
                                 window(-0.9, 1.31), window(0.9, 1.31), window(1.51, 0, 90)]),
        "Lamp": piece("Lamp", [part("Post", "Cylinder", "#2b2b30", (0.14, 3.0, 0.14), (0, 1.5, 0)),
                               part("Head", "Box", "#2b2b30", (0.45, 0.1, 0.45), (0, 3.15, 0)),
                               part("Light", "Sphere", LAMP, (0.36, 0.42, 0.36), (0, 2.9, 0), unlit=True)]),
        "Barrel": piece("Barrel", [part("Staves", "Cylinder", "#7a5232", (0.8, 1.0, 0.8), (0, 0.5, 0)),
                                   part("Hoop", "Cylinder", "#3a3a3a", (0.84, 0.08, 0.84), (0, 0.75, 0))],
                        collider=((0.8, 1.0, 0.8), (0, 0.5, 0))),
        "Fence": piece("Fence", [part("Rail", "Box", TIMBER, (1.6, 0.1, 0.08), (0, 0.5, 0), shadows=False),
                                 part("PostA", "Box", TIMBER, (0.1, 0.7, 0.1), (-0.7, 0.35, 0), shadows=False),
                                 part("PostB", "Box", TIMBER, (0.1, 0.7, 0.1), (0.7, 0.35, 0), shadows=False)]),
        "NightHill": far("NightHill", [part("Hill", "Sphere", "#1f3a2c", (60, 18, 30), (0, 0, 0))]),
        "Moon": far("Moon", [part("Disc", "Sphere", "#fff6d8", (9, 9, 1), (0, 0, 0), unlit=True)]),
    }


# ---- harbour ----
CONCRETE, STEEL, RUST, SEA = "#a7a29a", "#44505e", "#b5562e", "#2f6f8f"
CONTAINERS = ("#c0392b", "#2e86c1", "#d4ac0d", "#239b56")


def harbour():
    crane = [part("LegA", "Box", "#e0a21a", (0.3, 6, 0.3), (-1, 3, 0)), part("LegB", "Box", "#e0a21a", (0.3, 6, 0.3), (1, 3, 0)),
             part("Cab", "Box", "#e0a21a", (2.6, 1.0, 1.4), (0, 6.4, 0)),
             part("Jib", "Box", "#e0a21a", (0.35, 0.35, 9), (0, 7.1, -3)),
             part("Cable", "Box", "#222222", (0.05, 3.5, 0.05), (0, 5.2, -7)),
             part("Hook", "Box", STEEL, (0.3, 0.3, 0.3), (0, 3.4, -7))]
    stack = [part(f"Box{i}", "Box", CONTAINERS[i % 4], (2.4, 1.2, 1.3), (0, 0.6 + 1.2 * (i // 2), (i % 2) * 1.35 - 0.65))
             for i in range(3)]
    return {
        "Crane": piece("Crane", crane),
        "Containers": piece("Containers", stack),
        "Bollard": piece("Bollard", [part("Post", "Cylinder", STEEL, (0.45, 0.6, 0.45), (0, 0.3, 0)),
                                     part("Cap", "Cylinder", STEEL, (0.6, 0.12, 0.6), (0, 0.62, 0))],
                         collider=((0.6, 0.7, 0.6), (0, 0.35, 0))),
        "Coil": piece("Coil", [part("Rope", "Cylinder", "#7d6a4c", (0.9, 0.22, 0.9), (0, 0.11, 0), shadows=False)]),
        "Warehouse": piece("Warehouse", [part("Walls", "Box", "#6f7f8c", (4.0, 3.0, 3.0), (0, 1.5, 0)),
                                         part("Roof", "Box", "#46525e", (4.3, 0.25, 3.3), (0, 3.1, 0)),
                                         part("Door", "Box", RUST, (1.6, 2.0, 0.05), (0, 1.0, 1.51))]),
        "Sea": far("Sea", [part("Water", "Box", SEA, (400, 0.1, 60), (0, 0, 0))]),
        "Ship": far("Ship", [part("Hull", "Box", "#33404f", (30, 5, 7), (0, 2.5, 0)),
                             part("Deck", "Box", "#e8e8e8", (8, 4, 6), (8, 7, 0)),
                             part("Stack", "Cylinder", RUST, (2, 4, 2), (8, 11, 0))]),
    }


WORLDS = {"Meadow": meadow, "Canyon": canyon, "Snow": snowy, "Village": village, "Harbour": harbour}


def main():
    args = cli.arguments(__doc__)
    count = 0
    for world, make in WORLDS.items():
        folder = args.assets / "Scenery" / world
        for name, tree in make().items():
            write_json(folder / f"{name}.json", tree)
            count += 1
    print(f"wrote {count} scenery pieces in {args.assets / 'Scenery'}")


if __name__ == "__main__":
    main()
