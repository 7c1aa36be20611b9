#!/usr/bin/env python3
"""Writes the hittable content of the stages: the characters (enemy, bomb
carrier, zombie, boss, civilian), their two ragdolls, a debris template per
hittable bone, the props (wood, glass, stone, metal, balloons and drones with
hanging loads, placed bombs) with their debris, the "Blast", the spark
emitter and the banners of the play scene.

    python3 -m tools.content.make_content [--assets DIR]

Characters are low-poly bodies of primitives on the humanoid skeleton of
tools/anim/skeleton.py (bone names, rest pose, child 1 = the hip). A player
tells them apart at a glance by shape as well as colour:
  enemy      dark red and black, helmet with visor, rifle
  carrier    black, balaclava, a big bomb held to the chest
  zombie     green skin, hunched, ragged, arms forward, no hat
  boss       a third bigger, plate armour with gold trim, horned helmet, purple cape, mace
  civilian   bright shirt, wide sun hat, open hands, no weapon
"""
from tools.anim import skeleton
from tools.contentkit import cli
from tools.contentkit.files import write_json
from tools.contentkit.ui import rect, text
from tools.contentkit.world import (body, box_collider, capsule_collider, cylinder_collider, mesh, node,
                                    sphere_collider)

# ---- palette ----
SKIN = "#e0ac82"
SKIN_DARK = "#b57b52"
ZOMBIE_SKIN = "#7fa34a"
BLACK = "#1c1c20"
CHARCOAL = "#34343c"
DARK_RED = "#7d1518"
BLOOD = "#a11d22"
STEEL = "#8d97a6"
STEEL_DARK = "#5d6673"
GOLD = "#e8b53a"
ROYAL = "#5a2a8c"
WOOD = "#a0693a"
WOOD_DARK = "#6e4323"
GLASS = "#9fd8f0a0"
STONE = "#8a8a86"
STONE_DARK = "#676763"
METAL = "#6f7d8c"
METAL_DARK = "#4a5561"
BALLOON_RED = "#e63946"
FUSE = "#ffb703"

def deco(name, kind, colour, size, position, rotation=None, transparent=False):
    """A decorative primitive on its own child object."""
    return node(name, [mesh(kind, colour, size, transparent=transparent)], position=position, rotation=rotation)


# ---- the humanoid ----

BONES = {name: (parent, pos) for name, parent, pos in skeleton.HUMANOID}
CHILDREN = {}
for _name, _parent, _pos in skeleton.HUMANOID:
    CHILDREN.setdefault(_parent, []).append(_name)


def short(bone):
    return bone.split(":", 1)[1] if ":" in bone else bone


# Body parts that take hits: a collider each (and a debris template each).
# (bone, collider factory, ragdoll mass, twist axis, swing limit)
def limb(length, radius, axis):
    """A capsule along the bone towards its child, negative x for the left side."""
    centre = [0.0, 0.0, 0.0]
    centre[abs(axis[0])] = axis[1] * length / 2
    return capsule_collider(radius, length + 2 * radius, abs(axis[0]), centre)


HIT_PARTS = {
    "mixamorig:Hips": (lambda s: box_collider((0.34 * s, 0.2, 0.22)), 3.0, (0, 1, 0), 20),
    "mixamorig:Spine": (lambda s: box_collider((0.34 * s, 0.14, 0.2), (0, 0.06, 0)), 2.5, (0, 1, 0), 20),
    "mixamorig:Spine2": (lambda s: box_collider((0.42 * s, 0.26, 0.26), (0, 0.08, 0)), 3.0, (0, 1, 0), 20),
    "mixamorig:Head": (lambda s: sphere_collider(0.13, (0, 0.11, 0)), 1.5, (0, 1, 0), 35),
    "mixamorig:LeftArm": (lambda s: limb(0.28, 0.055, (0, -1)), 1.0, (1, 0, 0), 70),
    "mixamorig:LeftForeArm": (lambda s: limb(0.25, 0.045, (0, -1)), 0.8, (1, 0, 0), 60),
    "mixamorig:RightArm": (lambda s: limb(0.28, 0.055, (0, 1)), 1.0, (1, 0, 0), 70),
    "mixamorig:RightForeArm": (lambda s: limb(0.25, 0.045, (0, 1)), 0.8, (1, 0, 0), 60),
    "mixamorig:LeftUpLeg": (lambda s: limb(0.42, 0.075, (1, -1)), 2.0, (0, 1, 0), 50),
    "mixamorig:LeftLeg": (lambda s: limb(0.40, 0.06, (1, -1)), 1.5, (0, 1, 0), 50),
    "mixamorig:RightUpLeg": (lambda s: limb(0.42, 0.075, (1, -1)), 2.0, (0, 1, 0), 50),
    "mixamorig:RightLeg": (lambda s: limb(0.40, 0.06, (1, -1)), 1.5, (0, 1, 0), 50),
}


class Look:
    """What one kind of character wears; colours by body region."""

    def __init__(self, skin, shirt, pants, shoes, sleeves=None, bulk=1.0):
        self.skin, self.shirt, self.pants, self.shoes = skin, shirt, pants, shoes
        self.sleeves = sleeves or shirt
        self.bulk = bulk  # torso width factor
        self.extras = {}  # bone -> list of decoration nodes

    def add(self, bone, *decorations):
        self.extras.setdefault(bone, []).extend(decorations)
        return self


def bone_mesh(bone, look):
    """The body primitive a bone carries, in the bone's own space."""
    b, s = short(bone), look.bulk
    table = {
        "Hips": mesh("Box", look.pants, (0.34 * s, 0.2, 0.22)),
        "Spine": mesh("Box", look.shirt, (0.34 * s, 0.14, 0.2), (0, 0.06, 0)),
        "Spine1": mesh("Box", look.shirt, (0.38 * s, 0.14, 0.22), (0, 0.06, 0)),
        "Spine2": mesh("Box", look.shirt, (0.44 * s, 0.24, 0.26), (0, 0.09, 0)),
        "Neck": mesh("Cylinder", look.skin, (0.09, 0.1, 0.09), (0, 0.04, 0)),
        "Head": mesh("Sphere", look.skin, (0.24, 0.27, 0.25), (0, 0.11, 0)),
        "LeftShoulder": mesh("Sphere", look.sleeves, (0.12, 0.12, 0.12), (-0.06, 0, 0)),
        "RightShoulder": mesh("Sphere", look.sleeves, (0.12, 0.12, 0.12), (0.06, 0, 0)),
        "LeftArm": mesh("Box", look.sleeves, (0.28, 0.1, 0.1), (-0.14, 0, 0)),
        "RightArm": mesh("Box", look.sleeves, (0.28, 0.1, 0.1), (0.14, 0, 0)),
        "LeftForeArm": mesh("Box", look.skin, (0.25, 0.08, 0.08), (-0.125, 0, 0)),
        "RightForeArm": mesh("Box", look.skin, (0.25, 0.08, 0.08), (0.125, 0, 0)),
        "LeftHand": mesh("Sphere", look.skin, (0.1, 0.08, 0.1), (-0.05, 0, 0)),
        "RightHand": mesh("Sphere", look.skin, (0.1, 0.08, 0.1), (0.05, 0, 0)),
        "LeftUpLeg": mesh("Box", look.pants, (0.15, 0.42, 0.15), (0, -0.21, 0)),
        "RightUpLeg": mesh("Box", look.pants, (0.15, 0.42, 0.15), (0, -0.21, 0)),
        "LeftLeg": mesh("Box", look.pants, (0.12, 0.40, 0.12), (0, -0.2, 0)),
        "RightLeg": mesh("Box", look.pants, (0.12, 0.40, 0.12), (0, -0.2, 0)),
        "LeftFoot": mesh("Box", look.shoes, (0.12, 0.08, 0.24), (0, -0.06, 0.05)),
        "RightFoot": mesh("Box", look.shoes, (0.12, 0.08, 0.24), (0, -0.06, 0.05)),
    }
    return table[b]


def bone_node(bone, look, ragdoll, root_name, tag=None):
    parent, pos = BONES[bone]
    comps = [bone_mesh(bone, look)]
    part = HIT_PARTS.get(bone)
    part_tag = None
    if part:
        part_tag = tag
        collider, mass, axis, swing = part
        comps.append(collider(look.bulk))
        if ragdoll:
            comps.append(body(mass))
            comps.append({"type": "BodyPart"})
            rigid_parent = rigid_ancestor(bone)
            if rigid_parent:
                swing_axis = [0, 0, 1] if axis != [0, 0, 1] else [1, 0, 0]
                comps.append({"type": "CharacterJoint", "connectedBody": path_of(rigid_parent, root_name),
                              "axis": list(axis), "swingAxis": swing_axis, "lowTwistLimit": -20,
                              "highTwistLimit": 20, "swing1Limit": swing, "swing2Limit": swing})
    # Bones first, in the skeleton's order, so the ragdoll pairs them by position;
    # decorations after them.
    kids = [bone_node(c, look, ragdoll, root_name, tag) for c in CHILDREN.get(bone, [])]
    kids += look.extras.get(bone, [])
    return node(bone, comps, kids, position=pos, layer="Ragdoll" if ragdoll else None, tag=part_tag)


def rigid_ancestor(bone):
    parent = BONES[bone][0]
    while parent in BONES:
        if parent in HIT_PARTS:
            return parent
        parent = BONES[parent][0]
    return None


def path_of(bone, root_name):
    chain = []
    while bone in BONES:
        chain.append(bone)
        bone = BONES[bone][0]
    return "/".join([root_name] + list(reversed(chain)))


def skeleton_children(look, ragdoll, root_name, tag=None):
    """`tag` goes on every bone that carries a hit collider."""
    return [node("Body"), bone_node(skeleton.HIPS, look, ragdoll, root_name, tag)]


# ---- the characters ----


def enemy_look():
    look = Look(SKIN, DARK_RED, BLACK, BLACK, sleeves=BLOOD)
    look.add("mixamorig:Head",
             deco("Helmet", "Sphere", CHARCOAL, (0.29, 0.2, 0.3), (0, 0.19, -0.005)),
             deco("Visor", "Box", BLACK, (0.22, 0.05, 0.05), (0, 0.13, 0.12)))
    look.add("mixamorig:Spine2", deco("Belt", "Box", BLACK, (0.46, 0.05, 0.28), (0, 0.2, 0), (0, 0, 35)))
    look.add("mixamorig:RightHand", deco("Rifle", "Box", BLACK, (0.07, 0.1, 0.62), (0.06, -0.04, 0.2)))
    return look


def carrier_look():
    look = Look(SKIN_DARK, DARK_RED, BLACK, BLACK, sleeves=BLACK)
    look.add("mixamorig:Head",
             deco("Balaclava", "Sphere", BLACK, (0.26, 0.24, 0.26), (0, 0.14, -0.005)),
             deco("EyeSlit", "Box", SKIN_DARK, (0.16, 0.035, 0.03), (0, 0.12, 0.125)))
    bomb = node("Bomb", [mesh("Sphere", BLACK, (0.46, 0.46, 0.46)),
                         {"type": "MeshCollider", "mesh": "Sphere", "size": [0.46, 0.46, 0.46]}],
                [deco("Fuse", "Cylinder", FUSE, (0.04, 0.14, 0.04), (0, 0.25, 0)),
                 deco("Spark", "Sphere", "#ff5a1f", (0.07, 0.07, 0.07), (0, 0.33, 0)),
                 deco("Band", "Box", FUSE, (0.48, 0.07, 0.48), (0, 0, 0))],
                position=(0, 0.06, 0.38))
    look.add("mixamorig:Spine2", bomb)
    return look


def zombie_look():
    look = Look(ZOMBIE_SKIN, "#5b5f4a", "#4b3a2a", "#2e2a24", sleeves="#5b5f4a")
    look.add("mixamorig:Head",
             deco("LeftEye", "Sphere", "#ff3b1f", (0.05, 0.05, 0.03), (-0.05, 0.13, 0.115)),
             deco("RightEye", "Sphere", "#ff3b1f", (0.05, 0.05, 0.03), (0.05, 0.13, 0.115)),
             deco("Jaw", "Box", "#5f7d36", (0.14, 0.05, 0.08), (0, 0.02, 0.08)))
    look.add("mixamorig:Spine2", deco("Rag", "Box", "#3d4030", (0.3, 0.12, 0.28), (0.08, -0.04, 0), (0, 0, 15)))
    look.add("mixamorig:LeftUpLeg", deco("Tear", "Box", ZOMBIE_SKIN, (0.16, 0.1, 0.16), (0, -0.3, 0)))
    return look


def boss_look():
    """Plate armour from head to shins over dark mail, gold trim and a royal cape: no other character wears
    steel or purple. The armour only draws; the boss falls to one good hit like any enemy."""
    look = Look(SKIN_DARK, STEEL_DARK, CHARCOAL, STEEL_DARK, sleeves=STEEL_DARK, bulk=1.2)
    look.add("mixamorig:Head",
             deco("Helmet", "Sphere", STEEL, (0.31, 0.3, 0.32), (0, 0.13, 0)),
             deco("Crest", "Box", GOLD, (0.04, 0.08, 0.3), (0, 0.28, -0.01)),
             deco("LeftHorn", "Cone", GOLD, (0.07, 0.2, 0.07), (-0.16, 0.27, 0), (0, 0, 35)),
             deco("RightHorn", "Cone", GOLD, (0.07, 0.2, 0.07), (0.16, 0.27, 0), (0, 0, -35)),
             deco("Visor", "Box", BLACK, (0.2, 0.035, 0.05), (0, 0.13, 0.14)),
             deco("Faceguard", "Box", STEEL_DARK, (0.04, 0.12, 0.05), (0, 0.06, 0.145)))
    look.add("mixamorig:Spine2",
             deco("ChestPlate", "Box", STEEL, (0.5, 0.3, 0.31), (0, 0.09, 0.005)),
             deco("Emblem", "Sphere", GOLD, (0.12, 0.12, 0.03), (0, 0.11, 0.16)),
             deco("Cape", "Box", ROYAL, (0.52, 0.85, 0.04), (0, -0.2, -0.18), (-6, 0, 0)),
             deco("Gorget", "Cylinder", STEEL_DARK, (0.22, 0.06, 0.22), (0, 0.24, 0)))
    look.add("mixamorig:Spine", deco("Tasset", "Box", STEEL, (0.44, 0.16, 0.27), (0, 0.02, 0)))
    look.add("mixamorig:Hips", deco("Belt", "Box", GOLD, (0.43, 0.06, 0.27), (0, 0.08, 0)))
    for side, sign in (("Left", -1), ("Right", 1)):
        look.add(f"mixamorig:{side}Shoulder",
                 deco("Pauldron", "Sphere", STEEL, (0.24, 0.17, 0.24), (sign * 0.08, 0.05, 0)),
                 deco("PauldronTrim", "Cylinder", GOLD, (0.25, 0.03, 0.25), (sign * 0.08, 0.02, 0)))
        look.add(f"mixamorig:{side}ForeArm",
                 deco("Vambrace", "Box", STEEL, (0.16, 0.11, 0.11), (sign * 0.15, 0, 0)))
        look.add(f"mixamorig:{side}Leg",
                 deco("Greave", "Box", STEEL, (0.15, 0.28, 0.15), (0, -0.22, 0.005)),
                 deco("Knee", "Sphere", STEEL, (0.14, 0.12, 0.14), (0, -0.02, 0.03)))
    look.add("mixamorig:RightHand",
             deco("Haft", "Cylinder", WOOD_DARK, (0.06, 0.75, 0.06), (0.06, 0.2, 0.1), (40, 0, 0)),
             deco("MaceHead", "Sphere", STEEL_DARK, (0.2, 0.2, 0.2), (0.06, 0.49, 0.35)),
             *[deco("Spike", "Cone", STEEL, (0.06, 0.1, 0.06), (0.06 + dx, 0.49 + dy, 0.35 + dz), rot)
               for dx, dy, dz, rot in [(0.11, 0, 0, (0, 0, -90)), (-0.11, 0, 0, (0, 0, 90)), (0, 0.11, 0, None),
                                       (0, -0.11, 0, (180, 0, 0)), (0, 0, 0.11, (90, 0, 0))]])
    return look


def civilian_look():
    look = Look(SKIN, "#ffd23f", "#3a86ff", "#f7f7f7", sleeves="#ffd23f")
    look.add("mixamorig:Head",
             deco("HatBrim", "Cylinder", "#ff7aa2", (0.46, 0.02, 0.46), (0, 0.21, 0)),
             deco("HatCrown", "Cylinder", "#ff7aa2", (0.22, 0.12, 0.22), (0, 0.27, 0)),
             deco("HatBand", "Cylinder", "#ffffff", (0.23, 0.03, 0.23), (0, 0.235, 0)),
             deco("Smile", "Box", "#c4514a", (0.08, 0.02, 0.02), (0, 0.06, 0.12)))
    look.add("mixamorig:Spine2", deco("Collar", "Box", "#ffffff", (0.24, 0.05, 0.27), (0, 0.2, 0)))
    look.add("mixamorig:Head", civilian_marker())
    return look


def civilian_marker():
    """A sign over a civilian's head that reads without colour: a white cross on a dark disc in a white rim,
    turned to the camera, unlit so it looks the same in sun and shade, casting no shadow."""
    def part(name, kind, colour, size, position, rotation=None):
        return node(name, [mesh(kind, colour, size, unlit=True, shadows=False)], position=position, rotation=rotation)
    # The disc's faces look along z (the cylinder turned on its side); each layer stands a little in front.
    return node("CivilianMarker", [{"type": "FaceCamera"}], [
        part("Rim", "Cylinder", "#ffffff", (0.5, 0.02, 0.5), (0, 0, 0), (90, 0, 0)),
        part("Disc", "Cylinder", "#1d2d50", (0.42, 0.04, 0.42), (0, 0, 0), (90, 0, 0)),
        part("Bar", "Box", "#ffffff", (0.28, 0.08, 0.06), (0, 0, 0)),
        part("Post", "Box", "#ffffff", (0.08, 0.28, 0.06), (0, 0, 0)),
    ], position=(0, 0.68, 0))


# kind -> (look, animator controller, EnemyBody fields, EnemyMovment fields, root scale)
CHARACTERS = {
    "Enemy": (enemy_look, "Animations/Humanoid", {}, {"hasBomb": False}, 1.0),
    "BombCarrier": (carrier_look, "Animations/Humanoid", {"damageScale": 1.0}, {"hasBomb": True}, 1.0),
    "Zombie": (zombie_look, "Animations/Zombie", {}, {"isZombie": True}, 1.0),
    "Boss": (boss_look, "Animations/Humanoid", {}, {"hasBomb": False}, 1.35),
    "Civilian": (civilian_look, "Animations/Humanoid", {"IsSivilian": True}, {"hasBomb": False}, 1.0),
}


def standing_script(root_name):
    """A route of one idle, for a stage to replace; the feet keep the hip grounded."""
    return {"allAction": [{"duration": 2}], "hip": path_of(skeleton.HIPS, root_name),
            "feet1": path_of("mixamorig:LeftFoot", root_name), "feet2": path_of("mixamorig:RightFoot", root_name)}


# The arrow names what it hit by tag: "Enemy" rides the arrow camera and lets the arrow go on through.
# It sits on the root (the body the aim ray reports) and on every bone with a hit collider (what a blast
# or a contact reaches). A civilian is no enemy: a shot at one flies plainly and stops there.
def character_tag(kind):
    return None if CHARACTERS[kind][2].get("IsSivilian") else "Enemy"


def character(kind):
    make_look, controller, body_fields, movement_fields, scale = CHARACTERS[kind]
    tag = character_tag(kind)
    comps = [
        {"type": "Animator", "controller": controller},
        body(70, kinematic=True),
        # The movement script's first frame must come before the body's (it sets isZombie).
        {"type": "EnemyMovment", **movement_fields, **standing_script(kind)},
        {"type": "EnemyBody", **body_fields},
        # Every collision counts: the body is kinematic and never settles, and a
        # falling crate, a flung body or a dropped load must still bring it down.
        {"type": "DestroyOnHit", "check": True},
    ]
    return node(kind, comps, skeleton_children(make_look(), False, kind, tag),
                scale=[scale] * 3 if scale != 1 else None, tag=tag)


def plain_look():
    return Look(SKIN, "#8a8f99", "#4a4f59", BLACK)


def humanoid():
    """The plain template the variants are built from: skeleton, body and a collider per part."""
    look = plain_look()
    return node("Character", [{"type": "Animator", "controller": "Animations/Humanoid"}, body(70, kinematic=True),
                              {"type": "EnemyMovment", **standing_script("Character")}, {"type": "EnemyBody"},
                              {"type": "DestroyOnHit"}],
                skeleton_children(look, False, "Character"))


def ragdoll(name, debris_colour):
    """Plain: the ragdoll takes the look of the character it replaces when the level starts."""
    return node(name, [{"type": "EnemyRagDoll", "setMaterial": {"color": debris_colour}}],
                skeleton_children(plain_look(), True, name))


def bone_debris(bone):
    """Chunks burst from a hit bone; the ragdoll recolours them."""
    pieces = [node("Piece", [mesh("Box", "#ffffff", (0.06, 0.06, 0.06), shadows=False)],
                   position=p, rotation=r)
              for p, r in [((0.05, 0.03, 0), (0, 20, 10)), ((-0.05, 0.02, 0.03), (30, 0, 0)),
                           ((0, -0.04, -0.05), (0, 45, 20)), ((0.03, 0.06, 0.05), (10, 10, 0)),
                           ((-0.04, -0.05, -0.02), (0, 0, 40)), ((0, 0.0, 0.06), (25, 30, 0))]]
    return node(bone.replace(":", "_"), [{"type": "CustomParticles"}], pieces, layer="Debris")


# ---- props ----


def chunks(name, colour, size, count, transparent=False):
    """A debris object of small pieces spread over a box of `size`."""
    pieces = []
    nx = max(1, round(count ** (1 / 3)))
    for i in range(count):
        fx = ((i % nx) + 0.5) / nx - 0.5
        fy = (((i // nx) % nx) + 0.5) / nx - 0.5
        fz = ((i // (nx * nx)) % nx + 0.5) / nx - 0.5
        edge = min(size) / nx * 0.9
        pieces.append(node("Piece", [mesh("Box", colour, (size[0] / nx * 0.8, edge, size[2] / nx * 0.8),
                                          transparent=transparent, shadows=False)],
                           position=(fx * size[0], fy * size[1], fz * size[2]),
                           rotation=(i * 37 % 90, i * 53 % 90, i * 29 % 90)))
    return node(name, [{"type": "CustomParticles"}], pieces, layer="Debris")


def shards(name, colour, size, columns, rows):
    """Glass debris: flat splinters in the pane's plane, triangles (flattened cones) among small plates,
    each turned its own way, so a pane bursts into shards."""
    w, h, _ = size
    pieces = []
    for i in range(columns * rows):
        col, row = i % columns, i // columns
        cell_w, cell_h = w / columns, h / rows
        jitter = ((i * 37) % 11 / 10 - 0.5) * 0.3
        at = ((col + 0.5 + jitter) * cell_w - w / 2, (row + 0.5 - jitter) * cell_h - h / 2, 0)
        kind = "Box" if i % 3 == 2 else "Cone"
        scale = 0.55 if kind == "Box" else 0.95
        extent = (cell_w * scale * (0.8 + (i * 53) % 5 / 10), cell_h * scale * (0.8 + (i * 29) % 5 / 10), 0.012)
        pieces.append(node("Shard", [mesh(kind, colour, extent, transparent=True, shadows=False)], position=at,
                           rotation=((i * 23) % 30 - 15, (i * 41) % 30 - 15, (i * 67) % 360)))
    return node(name, [{"type": "CustomParticles"}], pieces, layer="Debris")


def breakable(name, size, colour, debris, mass, tag=None, transparent=False, trims=()):
    return node(name, [mesh("Box", colour, size, transparent=transparent), box_collider(size), body(mass),
                       {"type": "BreakableDynamicObject", "myObject": debris}, {"type": "DestroyOnHit"}],
                list(trims), tag=tag)


def crate_trims(size):
    w, h, d = size
    return [deco("Band", "Box", WOOD_DARK, (w * 1.02, h * 0.12, d * 1.02), (0, 0, 0)),
            deco("Post", "Box", WOOD_DARK, (w * 0.12, h * 1.01, d * 1.02), (-w * 0.44, 0, 0)),
            deco("Post", "Box", WOOD_DARK, (w * 0.12, h * 1.01, d * 1.02), (w * 0.44, 0, 0))]


def hard(name, kind, size, colour, mass, trims=(), collider=None):
    return node(name, [mesh(kind, colour, size), collider or box_collider(size), body(mass),
                       {"type": "HardDynamicObject"}], list(trims))


def placed_bomb(name="Bomb", scale=1.0):
    r = 0.25 * scale
    return node(name, [mesh("Sphere", BLACK, (2 * r, 2 * r, 2 * r)), sphere_collider(r), body(5),
                       {"type": "Bomb", "myObject": "Blast", "effectScale": scale}, {"type": "DestroyOnHit"}],
                [deco("Fuse", "Cylinder", FUSE, (0.05 * scale, 0.16 * scale, 0.05 * scale), (0, r + 0.05, 0)),
                 deco("Band", "Box", BLOOD, (2.05 * r, 0.06 * scale, 2.05 * r), (0, 0, 0))])


def balloon(name, debris, colour, load=None, drone=False):
    """A hovering balloon or drone. With a load, both sit under one root so the
    load outlives the balloon; a joint on the balloon holds it below."""
    if drone:
        comps = [mesh("Box", CHARCOAL, (0.7, 0.16, 0.7)), box_collider((0.9, 0.2, 0.9))]
        trims = [deco("Rotor", "Cylinder", "#9aa3ad", (0.34, 0.02, 0.34), (sx * 0.42, 0.1, sz * 0.42))
                 for sx in (-1, 1) for sz in (-1, 1)]
        trims.append(deco("Light", "Sphere", "#ff2e2e", (0.08, 0.08, 0.08), (0, -0.08, 0.36)))
    else:
        comps = [mesh("Sphere", colour, (0.8, 0.95, 0.8)), sphere_collider(0.42)]
        trims = [deco("Knot", "Cone", colour, (0.12, 0.12, 0.12), (0, -0.5, 0), (180, 0, 0))]
    comps += [body(1, kinematic=True), {"type": "Balloon", "myObject": debris}]
    # The tag lets the arrow pass through to what the balloon or drone hides.
    if not load:
        return node(name, comps, trims, tag="Baloone")
    drop = 2.2  # from the balloon's centre to the top of its load
    trims.append(deco("String", "Cylinder", "#f1f1f1", (0.02, drop - 0.5, 0.02), (0, -0.25 - drop / 2, 0)))
    comps.append({"type": "CharacterJoint", "connectedBody": f"{name}/Load", "anchor": [0, -drop, 0],
                  "axis": [0, 1, 0], "swing1Limit": 30, "swing2Limit": 30})
    load_height = load["components"][0]["size"][1]
    hanging = dict(load, name="Load", position=[0, round(-drop - load_height / 2, 4), 0])
    return node(name, [], [node("Float", comps, trims, tag="Baloone"), hanging])


def blast():
    fire = {"type": "ParticleSystem", "duration": 0.3, "playOnAwake": True, "looping": False,
            "bursts": [{"time": 0, "count": 90}], "startLifetime": [0.35, 0.8], "startSpeed": [3, 9],
            "startSize": [0.25, 0.6], "startColor": [1, 0.75, 0.25, 1], "endColor": [0.9, 0.15, 0.05, 0],
            "endSize": 2.2, "shapeAngle": 180, "shapeRadius": 0.3, "additive": True, "maxParticles": 200}
    smoke = {"type": "ParticleSystem", "duration": 0.4, "playOnAwake": True, "looping": False,
             "bursts": [{"time": 0.05, "count": 40}], "startLifetime": [0.8, 1.4], "startSpeed": [1, 3],
             "startSize": [0.4, 0.8], "startColor": [0.25, 0.23, 0.22, 0.8], "endColor": [0.4, 0.4, 0.4, 0],
             "endSize": 2.5, "shapeAngle": 180, "shapeRadius": 0.4, "gravityModifier": -0.15}
    return node("Blast", [{"type": "BombEffect"}, fire], [node("Smoke", [smoke])])


def spark():
    ps = {"type": "ParticleSystem", "duration": 0.15, "playOnAwake": False, "looping": False,
          "bursts": [{"time": 0, "count": 28}], "startLifetime": [0.15, 0.4], "startSpeed": [3, 7],
          "startSize": [0.03, 0.07], "startColor": [1, 0.9, 0.5, 1], "endColor": [1, 0.45, 0.1, 0],
          "endSize": 0.3, "gravityModifier": 1.5, "shapeAngle": 180, "additive": True}
    return node("ParticleSpark", [ps, {"type": "ParticleSpark"}])


def props():
    crate = (1, 1, 1)
    plank = (2, 0.2, 0.4)
    pane = (1, 1.4, 0.08)
    out = {
        "Props/WoodCrateDebris": chunks("WoodCrateDebris", WOOD, crate, 8),
        "Props/WoodPlankDebris": chunks("WoodPlankDebris", WOOD, plank, 6),
        "Props/GlassDebris": shards("GlassDebris", GLASS, pane, 3, 4),
        "Props/BalloonDebris": chunks("BalloonDebris", BALLOON_RED, (0.8, 0.8, 0.8), 8),
        "Props/DroneDebris": chunks("DroneDebris", CHARCOAL, (0.7, 0.2, 0.7), 8),
        "Props/WoodCrate": breakable("WoodCrate", crate, WOOD, "Props/WoodCrateDebris", 5, trims=crate_trims(crate)),
        "Props/WoodPlank": breakable("WoodPlank", plank, WOOD, "Props/WoodPlankDebris", 3,
                                     trims=[deco("Grain", "Box", WOOD_DARK, (2.01, 0.04, 0.41), (0, 0.04, 0))]),
        "Props/GlassPane": breakable("GlassPane", pane, GLASS, "Props/GlassDebris", 2, tag="Glass",
                                     transparent=True,
                                     trims=[deco("Frame", "Box", "#d8eef7", (1.02, 0.05, 0.1), (0, 0.7, 0))]),
        "Props/StoneBlock": hard("StoneBlock", "Box", (1, 1, 1), STONE, 30,
                                 [deco("Chip", "Box", STONE_DARK, (0.4, 0.3, 1.01), (0.2, -0.25, 0))]),
        "Props/StonePillar": hard("StonePillar", "Cylinder", (0.6, 2, 0.6), STONE, 60,
                                  [deco("Cap", "Box", STONE_DARK, (0.8, 0.15, 0.8), (0, 1, 0))],
                                  collider=cylinder_collider((0.6, 2, 0.6))),
        "Props/MetalBarrel": hard("MetalBarrel", "Cylinder", (0.7, 1, 0.7), METAL, 20,
                                  [deco("Rim", "Cylinder", METAL_DARK, (0.72, 0.06, 0.72), (0, 0.3, 0)),
                                   deco("Rim", "Cylinder", METAL_DARK, (0.72, 0.06, 0.72), (0, -0.3, 0))],
                                  collider=cylinder_collider((0.7, 1, 0.7))),
        "Props/MetalBox": hard("MetalBox", "Box", (1, 0.8, 1), METAL, 25,
                               [deco("Rivets", "Box", METAL_DARK, (1.01, 0.08, 1.01), (0, 0.3, 0))]),
        "Props/Bomb": placed_bomb(),
        "Props/BigBomb": placed_bomb("BigBomb", 1.6),
    }
    small_crate = breakable("Crate", (0.6, 0.6, 0.6), WOOD, "Props/WoodCrateDebris", 3,
                            trims=crate_trims((0.6, 0.6, 0.6)))
    out["Props/Balloon"] = balloon("Balloon", "Props/BalloonDebris", BALLOON_RED)
    out["Props/BalloonWithCrate"] = balloon("BalloonWithCrate", "Props/BalloonDebris", "#3a86ff", small_crate)
    out["Props/Drone"] = balloon("Drone", "Props/DroneDebris", None, drone=True)
    out["Props/DroneWithBomb"] = balloon("DroneWithBomb", "Props/DroneDebris", None, placed_bomb(), drone=True)
    return out


# ---- banners ----

INK = "#0a1226"
BANNERS = [("HeadShot", "HEADSHOT!", "#e63946"), ("BodyShot", "NICE SHOT!", "#ffffff"),
           ("Complete1", "AWESOME!", "#ffd166"), ("Complete2", "GREAT JOB!", "#ffd166"),
           ("Complete3", "PERFECT!", "#ffd166"), ("Complete4", "FANTASTIC!", "#ffd166"),
           ("Complete5", "BRILLIANT!", "#ffd166"), ("CivilianDown", "CIVILIAN DOWN!", "#e63946"),
           ("OutOfArrows", "OUT OF ARROWS!", "#f48c06")]
INTROS = [("BossLevel", "BOSS LEVEL!", "#ff5a1f", "Take down the armoured boss"),
          ("SivilianLevel", "SAVE THE CIVILIANS!", "#34c77b", "Don't hit the people in sun hats")]


def caption_size(caption):
    """96 points, smaller for a caption that would not fit the ribbon on one line (bold capitals run about
    two thirds of the size wide)."""
    return min(96, int(940 / (0.66 * len(caption))))


def banner(name, caption, colour, y, subtitle=None):
    path = f"Banners/{name}"
    size = caption_size(caption)
    children = [
        node("Ribbon", [rect((0, 0), (1000, 220)),
                        {"type": "Image", "color": INK + "99", "sprite": "UI/Round1000x220r110",
                         "raycastTarget": False}]),
        node("TextShadow", [rect((0, 0), (1000, 200)), text(caption, size, "#00000073", True)]),
        node("Text", [rect((0, 6), (1000, 200)), text(caption, size, colour, True)]),
    ]
    if subtitle:
        children[1]["components"][0]["anchoredPosition"] = [0, 26]
        children[2]["components"][0]["anchoredPosition"] = [0, 32]
        children.append(node("Subtitle", [rect((0, -62), (1000, 60)), text(subtitle, 40, "#ffffff", True)]))
    return node(name, [rect((0, y), (1000, 220)), {"type": "Animator", "controller": "Animations/Banner"},
                       {"type": "KillEffect", "anim": path}], children, active=False)


# Cues of a shot that struck nothing and of a zombie's bite, played like the intros.
CUES = [("Missed", "MISSED!", "#cfd8e3", "The arrow struck nothing"),
        ("Bitten", "BITTEN!", "#9bd14f", "A zombie got a civilian")]
# Every banner sits low on the screen (points from the middle of a 1920-high canvas): under the scope's
# circle (about 500 points around the crosshair, where the targets are), over no counter and below the
# key and coin flights, which go up to the top bar.
BANNER_Y = -700


def banners():
    """The nine banners, the intro banners, the cues and the master that plays them (one per play scene)."""
    items = [banner(name, caption, colour, BANNER_Y) for name, caption, colour in BANNERS]
    items += [banner(name, caption, colour, BANNER_Y, subtitle) for name, caption, colour, subtitle in INTROS + CUES]
    master = {"type": "KillEffectMaster", "allEffect": [f"Banners/{name}" for name, _, _ in BANNERS],
              "bossLevel": "Banners/BossLevel", "sivilianLevel": "Banners/SivilianLevel",
              "missed": "Banners/Missed", "bitten": "Banners/Bitten"}
    return node("Banners", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                             "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}, master], items)


# ---- output ----


def assets():
    out = {"Characters/Humanoid": humanoid()}
    for kind in CHARACTERS:
        out[f"Characters/{kind}"] = character(kind)
    out["EnemyRagDoll"] = ragdoll("EnemyRagDoll", BLOOD)
    # Civilians fall as this one too: a dark blood that suits them and the rotten alike.
    out["ZombieRagDoll"] = ragdoll("ZombieRagDoll", "#6e2a1c")
    for bone in HIT_PARTS:
        out[bone.replace(":", "_")] = bone_debris(bone)
    out.update(props())
    out["Blast"] = blast()
    out["Effects/ParticleSpark"] = spark()
    out["UI/Banners"] = banners()
    return out


def main():
    folder = cli.arguments(__doc__).assets
    made = assets()
    for path, tree in made.items():
        write_json(folder / (path + ".json"), tree)
    print(f"wrote {len(made)} assets under {folder}")


if __name__ == "__main__":
    main()
