#!/usr/bin/env python3
"""Writes the player's rig (assets/Player/PlayerRig.json) and the play
overlay's touch rectangle (assets/UI/PlayOverlay.json).

PlayerRig: the archer with one object per skin (each a humanoid rig holding
its own bow string), one set of the eighteen bow looks that ShowBaw picks
from and the shown skin takes into its hand, the view rig that aiming rotates with the normal view anchor and its scope
animator, the render camera that follows an anchor, the arrow with its camera
anchor, start pose and flight trail, and the post-processing volume whose
effect 2 is the arrow camera's look. It stands 14 units in front of the
stage, looking down world -z.

Player/Bows/Bow1 .. Bow18: the bow looks in the archer's hand (bow 0 is
Bow1), drawn from the bow table of tools/skins in the shapes and colours of
the bow pictures, all hidden.

PlayOverlay: the touch rectangle under the play screen (everything below the
top bar) and the crosshair at its pivot, which is where the aim ray goes.

    python3 -m tools.scenes.make_player_rig [--assets DIR]
"""
import json
import math
import sys

from tools.anim.skeleton import BOW, HUMANOID, HUMANOID_ROOT
from tools.contentkit import cli
from tools.contentkit.files import write_json
from tools.contentkit.world import mesh as mesh_renderer
from tools.skins.canvas import shade
from tools.skins.make_skins import limb_points, limb_widths
from tools.skins.skin_table import BOWS, SKINS, portrait_colour

RIG_ROOT = "PlayerRig"
SKIN_COUNT = len(SKINS)
PLAYER_LAYER = "Player"
SCOPE_LAYER = "Scope"
REST_VIEW = [8, 14, 0]  # the view rig before the first touch: the stage ahead, the archer crouching in front
NORMAL_VIEW_OFFSET = [-0.8, 0.35, -3.0]  # behind the archer, over the shoulder
ARROW_CAMERA_FOV = 48  # the arrow camera's field of view, also the winning shot's replay's
ARCHER_FACING = [0, 180, 0]  # crouching towards the home view; the first touch turns it to the stage
# The aiming clip holds the bow out along the body's left; turned so that it points down the stage
# once the character faces its aiming direction (yaw -92.01).
SKIN_FACING = [0, -90, 0]
MAX_ANGLE = 30  # a drag across the whole screen turns 30 degrees: fine aim inside the scope


def mesh(name, shape, size, colour, center=(0, 0, 0), layer=PLAYER_LAYER, **extra):
    """A part of the archer, bow or arrow on an object of its own."""
    n = {"name": name, "layer": layer, "components": [mesh_renderer(shape, colour, size, center, digits=None)]}
    n.update(extra)
    return n


def bone_paths():
    parents = {name: parent for name, parent, _ in HUMANOID}

    def path(name):
        parent = parents[name]
        return name if parent == HUMANOID_ROOT else path(parent) + "/" + name
    return {name: path(name) for name, _, _ in HUMANOID}


BONES = bone_paths()


# ---- the bows ----
# Every bow look meets the one string of the rig: its grip sits in the hand at the bow's origin and its limbs
# end at the string's tips, so BowString and the arrow's launch point serve all eighteen. The string (at
# z = 0, drawn towards -z) comes from the bow rig; the looks stand out from it towards +z.

BOW_LOOKS = "Player/Bows"
BOW_LOOKS_PATH = f"{RIG_ROOT}/BowLooks"
DRAW_CLIP = "Animations/Bow/Raise"  # ends at full draw
STRING_AT_REST = {name: position for name, _, position in BOW}
GRIP_HEIGHT = 0.16
GRIP_DEPTH = 0.055
GRIP_Z = 0.03  # the hand holds the grip's back face; at rest the string passes just behind it
LIMB_ROOT = 0.35  # share of the half bow taken by the riser; the limbs start there
RISER_SEGMENTS = 2
STAND_OUT = 0.8  # of the picture's curve: deep enough to tell the shapes apart, shallow enough for the draw
LIMB_SEGMENTS = 4
LIMB_WIDTH = 0.6  # the pictures' limb widths (shares of the bow's height) to units


def r4(values):
    return [round(v, 4) for v in values]


def limb_tip(assets):
    """Where the upper limb ends: half way between the string's upper tip at rest and at full draw, which the
    draw clip bends in towards the archer. The lower limb mirrors it."""
    path = assets / f"{DRAW_CLIP}.json"
    if not path.exists():
        sys.exit(f"{path} is missing: the bows are shaped to the draw clip of tools.anim.make_clips")
    clip = json.loads(path.read_text())
    drawn = next(track for track in clip["tracks"] if track["path"] == "UpperTip")["position"][-1][1:]
    rest = STRING_AT_REST["UpperTip"]
    return [(a + b) / 2 for a, b in zip(rest, drawn)]


def limb_profile(shape, curve):
    """The picture's limb line from the grip (t = 0) to the tip (t = 1) as (t, depth, width): how far the limb
    stands from the string line and how thick it is, as shares of the bow's height."""
    points, widths = limb_points(shape, curve), limb_widths(shape)
    half = len(points) // 2
    string_x = points[-1][0]
    return [(2 * y, string_x - x, w) for (x, y), w in zip(points[half:], widths[half:])]


def sample(profile, t):
    for (t0, d0, w0), (t1, d1, w1) in zip(profile, profile[1:]):
        if t <= t1:
            k = (t - t0) / (t1 - t0)
            return d0 + (d1 - d0) * k, w0 + (w1 - w0) * k
    return profile[-1][1:]


def bezier(a, b, c, t):
    return tuple((1 - t) ** 2 * p + 2 * (1 - t) * t * q + t * t * r for p, q, r in zip(a, b, c))


def segment(name, a, b, thickness, colour):
    """A box from a to b, (y, z) points in the bow's plane, a little longer so that neighbours overlap."""
    dy, dz = b[0] - a[0], b[1] - a[1]
    pitch = math.degrees(math.atan2(dz, dy))  # leans the box's y axis towards +z
    pitch = pitch - 180 if pitch > 90 else pitch + 180 if pitch < -90 else pitch
    length = math.hypot(dy, dz) + thickness * 0.5
    return mesh(name, "Box", r4((thickness * 0.9, length, thickness)), colour,
                position=r4((0, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2)), rotation=[round(pitch, 2), 0, 0])


def bow_look(index, tip):
    """Bow `index` in the shape and colours of its picture: riser and grip, two limbs, and tips that are
    wheels on a compound bow, forward curls on a recurve and accent knobs on the others; an accent gem on the
    grip, and on the dearer half of the range an accent stud on each limb, as the pictures have them. The rig's
    string takes the look's string colour."""
    _, limb, grip, string, accent, shape, curve = BOWS[index]
    tip_y, tip_z = tip[1], tip[2]
    profile = limb_profile(shape, curve)
    root_depth = sample(profile, LIMB_ROOT)[0]
    # The picture's curve (a share of the bow's height) sets how far the limb roots stand out.
    root_z = GRIP_Z + STAND_OUT * curve * tip_y

    def limb_point(t):
        depth, width = sample(profile, t)
        return (t * tip_y, tip_z + (root_z - tip_z) * depth / root_depth), width * LIMB_WIDTH

    grip_width = sample(profile, 0)[1] * LIMB_WIDTH
    children = [
        mesh("Grip", "Box", (0.05, GRIP_HEIGHT, GRIP_DEPTH), grip, center=(0, 0, GRIP_Z)),
        # On the side the play view looks at.
        mesh("Gem", "Sphere", (0.035, 0.035, 0.035), accent, center=(-0.028, 0, GRIP_Z)),
    ]
    for side, sign in (("Upper", 1), ("Lower", -1)):
        def at(point):
            return sign * point[0], point[1]

        # The riser leaves the grip straight and bends out to the limb's root.
        grip_end, (root, _) = (GRIP_HEIGHT / 2 - 0.01, GRIP_Z), limb_point(LIMB_ROOT)
        bend = (grip_end[0] + 0.6 * (root[0] - grip_end[0]), GRIP_Z)
        riser = [bezier(grip_end, bend, root, k / RISER_SEGMENTS) for k in range(RISER_SEGMENTS + 1)]
        for k, (a, b) in enumerate(zip(riser, riser[1:])):
            children.append(segment(f"{side}Riser{k}", at(a), at(b), max(grip_width, 0.04), grip))
        ts = [LIMB_ROOT + (1 - LIMB_ROOT) * k / LIMB_SEGMENTS for k in range(LIMB_SEGMENTS + 1)]
        for k, (t0, t1) in enumerate(zip(ts, ts[1:])):
            (a, w0), (b, w1) = limb_point(t0), limb_point(t1)
            children.append(segment(f"{side}Limb{k}", at(a), at(b), (w0 + w1) / 2, limb))
        end = at((tip_y, tip_z))
        if shape == "compound":
            children.append(mesh(f"{side}Wheel", "Cylinder", (0.075, 0.024, 0.075), accent,
                                 position=r4((0,) + end), rotation=[0, 0, 90]))
        elif shape == "recurve":
            curl = at((tip_y + 0.06, tip_z + 0.05))
            children.append(segment(f"{side}Curl", end, curl, limb_point(1)[1], accent))
        else:
            children.append(mesh(f"{side}Knob", "Sphere", (0.04, 0.04, 0.04), accent, position=r4((0,) + end)))
        if index >= 9:
            stud, width = limb_point(0.55)
            children.append(mesh(f"{side}Stud", "Sphere", r4([width * 1.6] * 3), accent,
                                 position=r4((0,) + at(stud))))
    return {"name": f"Bow{index + 1}", "active": False, "layer": PLAYER_LAYER,
            "components": [{"type": "BowLook", "stringColor": string}], "children": children}


def bow(skin_path):
    """The bow in the left hand: the string through its three anchors, and the hand that takes the rig's
    bow looks when this skin is the one shown."""
    here = f"{skin_path}/{BONES['mixamorig:LeftHand']}/Bow"
    return {
        "template": "Animations/Rigs/Bow", "name": "Bow", "layer": PLAYER_LAYER,
        "position": [-0.06, 0, 0.02],
        "rotation": [0, 180, 0],  # the string on the archer's side, drawn towards him
        "components": [
            {"type": "LineRenderer", "positions": [[0, 0, 0]] * 3, "width": 0.008, "color": "#f2efe6"},
            {"type": "BowString", "anchers": [f"{here}/UpperTip", f"{here}/Nock", f"{here}/LowerTip"]},
            {"type": "BowHolder", "looks": BOW_LOOKS_PATH},
        ],
    }


def bow_looks():
    """The eighteen bow looks, one set for all skins: ShowBaw shows the selected one, and the shown skin's
    BowHolder takes the set into its hand."""
    looks = [f"Bow{i + 1}" for i in range(len(BOWS))]
    return {
        "name": "BowLooks", "layer": PLAYER_LAYER,
        "components": [{"type": "ShowBaw", "allObjects": [f"{BOW_LOOKS_PATH}/{look}" for look in looks]}],
        "children": [{"template": f"{BOW_LOOKS}/{look}", "name": look} for look in looks],
    }


# ---- what the portrait shows, worn ----
# Each skin's portrait (tools/skins/make_skins.py) shows a strap, a collar, the neck, eyes, a mouth and the
# skin's headwear; the archer wears the same pieces in the same colours. Head-local sizes: the face is a
# sphere of about 0.12 around (0, 0.1, 0), +z in front, the hair cap reaches 0.25.


def worn(index):
    """Bone -> the pieces of skin `index` beyond its body: what its portrait shows."""
    row = SKINS[index]

    def colour(part):
        return "#%02x%02x%02x" % portrait_colour(part, row, shade)[:3]

    def piece(name, shape, size, part, position, rotation=None):
        extra = {"position": r4(position)}
        if rotation:
            extra["rotation"] = rotation
        return mesh(name, shape, r4(size), colour(part), **extra)

    def ring(name, diameter, height, part, position):
        return piece(name, "Cylinder", (diameter, height, diameter), part, position)

    head = [piece("LeftEye", "Sphere", (0.03, 0.035, 0.02), "eyes", (-0.045, 0.12, 0.105)),
            piece("RightEye", "Sphere", (0.03, 0.035, 0.02), "eyes", (0.045, 0.12, 0.105)),
            piece("Mouth", "Box", (0.06, 0.012, 0.01), "mouth", (0, 0.05, 0.11))]
    head += headwear(row[5], piece, ring)
    return {
        "mixamorig:Neck": [ring("Neck", 0.09, 0.1, "neck", (0, 0.04, 0))],
        "mixamorig:Head": head,
        "mixamorig:Spine1": [
            # Over the archer's right shoulder down to the left hip, as on the portrait.
            piece("Strap", "Box", (0.06, 0.6, 0.232), "strap", (0, 0.12, 0), [0, 0, -35]),
            piece("Collar", "Box", (0.11, 0.11, 0.006), "collar", (0, 0.27, 0.111), [0, 0, 45])],
    }


def headwear(kind, piece, ring):
    if kind == "headband":
        return [ring("Headband", 0.262, 0.04, "headband", (0, 0.15, 0)),
                piece("HeadbandTail", "Box", (0.025, 0.13, 0.012), "headband", (-0.08, 0.1, -0.12), [20, 0, 30])]
    if kind == "hood":
        return [piece("Hood", "Sphere", (0.3, 0.31, 0.29), "hood", (0, 0.12, -0.045))]
    if kind == "helmet":
        return [piece("Helmet", "Sphere", (0.28, 0.2, 0.28), "helmet", (0, 0.19, -0.005)),
                ring("HelmetRim", 0.3, 0.035, "helmet rim", (0, 0.15, 0))]
    if kind == "wizard":
        # The point leans to the archer's left, as the picture's leans to its right.
        return [ring("HatBrim", 0.42, 0.02, "wizard brim", (0, 0.22, 0)),
                piece("HatCone", "Cone", (0.22, 0.4, 0.22), "shirt", (-0.03, 0.42, 0), [0, 0, 12]),
                piece("HatStar", "Sphere", (0.05, 0.05, 0.05), "wizard star", (-0.072, 0.616, 0))]
    if kind == "bandana":
        return [piece("Bandana", "Sphere", (0.262, 0.17, 0.262), "bandana", (0, 0.19, -0.005)),
                piece("BandanaKnot", "Sphere", (0.06, 0.06, 0.06), "bandana", (0, 0.16, -0.14))] + [
                piece(f"Dot{k + 2}", "Sphere", (0.02, 0.02, 0.02), "bandana dots", (k * 0.035, 0.2, 0.122))
                for k in range(-2, 3)]
    if kind == "mohawk":
        return [piece(f"Spike{k}", "Cone", (0.045, 0.14, 0.045), "mohawk dark" if k % 2 else "mohawk",
                      (0, 0.28, 0.09 - k * 0.03)) for k in range(7)]
    if kind == "flower":
        # Over the left ear, where the picture has it.
        petals = [piece(f"Petal{k}", "Sphere", (0.025, 0.05, 0.05), "petal",
                        (-0.118, 0.17 + 0.04 * math.sin(2 * math.pi * k / 5), 0.04 + 0.04 * math.cos(2 * math.pi * k / 5)))
                  for k in range(5)]
        return petals + [piece("FlowerHeart", "Sphere", (0.03, 0.045, 0.045), "flower heart", (-0.125, 0.17, 0.04))]
    if kind == "visor":
        return [piece("Helm", "Sphere", (0.29, 0.3, 0.29), "visor", (0, 0.11, 0)),
                piece("VisorSlit", "Box", (0.18, 0.035, 0.03), "visor slit", (0, 0.12, 0.135)),
                piece("Plume", "Box", (0.035, 0.12, 0.12), "plume", (0, 0.3, -0.02))]
    if kind == "crown":
        points = [piece(f"CrownPoint{k}", "Cone", (0.045, 0.08, 0.045), "crown",
                        (0.1 * math.cos(math.pi / 2 + 2 * math.pi * k / 5), 0.305,
                         0.1 * math.sin(math.pi / 2 + 2 * math.pi * k / 5))) for k in range(5)]
        return [ring("Crown", 0.22, 0.06, "crown", (0, 0.235, 0))] + points + [
            piece("CrownGem", "Sphere", (0.035, 0.035, 0.035), "crown gem", (0, 0.235, 0.11))]
    if kind != "none":
        sys.exit(f"skin headwear {kind!r} has no pieces for the archer")
    return []


def skin(index):
    _, shirt, trousers, tone, hair, _ = SKINS[index]
    name = f"Skin{index}"
    path = f"{RIG_ROOT}/Player/{name}"
    on = {
        "mixamorig:Hips": [mesh("Pelvis", "Box", (0.32, 0.2, 0.2), trousers)],
        "mixamorig:Spine1": [mesh("Torso", "Box", (0.38, 0.46, 0.22), shirt, center=(0, 0.12, 0))],
        "mixamorig:Head": [mesh("Face", "Sphere", (0.24, 0.26, 0.24), tone, center=(0, 0.1, 0)),
                           mesh("Hair", "Sphere", (0.25, 0.14, 0.25), hair, center=(0, 0.18, -0.01))],
        "mixamorig:LeftHand": [mesh("Fist", "Box", (0.09, 0.08, 0.08), tone, center=(-0.04, 0, 0)), bow(path)],
        "mixamorig:RightHand": [mesh("Fist", "Box", (0.09, 0.08, 0.08), tone, center=(0.04, 0, 0))],
    }
    for side, sign in (("Left", -1), ("Right", 1)):
        on[f"mixamorig:{side}Arm"] = [mesh("Sleeve", "Box", (0.28, 0.1, 0.1), shirt, center=(sign * 0.14, 0, 0))]
        on[f"mixamorig:{side}ForeArm"] = [mesh("Forearm", "Box", (0.25, 0.08, 0.08), tone,
                                               center=(sign * 0.125, 0, 0))]
        on[f"mixamorig:{side}UpLeg"] = [mesh("Thigh", "Box", (0.14, 0.42, 0.14), trousers, center=(0, -0.21, 0))]
        on[f"mixamorig:{side}Leg"] = [mesh("Shin", "Box", (0.12, 0.4, 0.12), trousers, center=(0, -0.2, 0))]
        on[f"mixamorig:{side}Foot"] = [mesh("Shoe", "Box", (0.12, 0.07, 0.24), "#1b1b1b", center=(0, -0.03, 0.06))]
    for bone, pieces in worn(index).items():
        on.setdefault(bone, []).extend(pieces)
    return {
        "template": "Animations/Rigs/Humanoid", "name": name, "active": False, "rotation": SKIN_FACING,
        "components": [{"type": "Animator", "controller": "Animations/Player"}],
        "overrides": {BONES[bone]: {"children": children} for bone, children in on.items()},
    }


SCOPE_NARROW_FOV = 20  # degrees: the scope clip's narrow view (tools/anim/make_clips.py)


def scope_lens():
    """The scope's dark surround just in front of the normal view, drawn only inside the scope, and a thin
    reticle. Sized for the zoomed field of view (20 degrees) on a 16:9 portrait screen; on a taller one the
    lens shrinks to fit the width, and the surround reaches far enough to cover the corners even then."""
    pieces, count, inner, outer, depth = [], 36, 0.028, 0.1, 0.3
    width = 2 * math.pi * outer / count * 1.2
    for i in range(count):
        a = 360 * i / count
        middle = (inner + outer) / 2
        pieces.append(mesh(f"Ring{i}", "Box", (width, outer - inner, 0.002), "#05070b", layer=SCOPE_LAYER,
                           position=[round(middle * math.cos(math.radians(a)), 5),
                                     round(middle * math.sin(math.radians(a)), 5), depth],
                           rotation=[0, 0, a - 90]))
    unlit = {"color": "#101010", "unlit": True}
    for name, size in (("ReticleH", [0.06, 0.0004, 0.0005]), ("ReticleV", [0.0004, 0.06, 0.0005])):
        pieces.append({"name": name, "layer": SCOPE_LAYER, "position": [0, 0, depth],
                       "components": [{"type": "MeshRenderer", "mesh": "Box", "size": size,
                                       "material": unlit, "castShadows": False}]})
    fit = {"type": "ScopeLensFit", "lensTangent": round(inner / depth, 5), "narrowFieldOfView": SCOPE_NARROW_FOV}
    return {"name": "ScopeLens", "layer": SCOPE_LAYER, "components": [fit], "children": pieces}


STUCK_ARROWS = 12  # a level's quiver at most; the oldest is taken again past that
ARROW_SCALE = 3.685174  # the flying arrow's scale
PUFF_PARTICLES = 14  # of one impact; two impacts' worth at most, so the puff's store stops growing


def arrow_model(shaft="#c8a060", fletch="#e63946"):
    return [
        mesh("Shaft", "Box", (0.004, 0.004, 0.2), shaft, layer="Default"),
        mesh("Head", "Cone", (0.012, 0.02, 0.012), "#9aa4ad", layer="Default", position=[0, 0, 0.102],
             rotation=[90, 0, 0]),
        mesh("Fletching", "Box", (0.0005, 0.012, 0.03), fletch, layer="Default", position=[0, 0, -0.088]),
    ]


def arrow():
    """The one arrow of the scene; it is scaled 3.685 while it flies, so its parts are small."""
    shaft, fletch = "#c8a060", "#e63946"
    return {
        "name": "Arrow", "id": "arrow", "active": False, "components": [{
            "type": "Arrow", "myCam": "#arrowCam", "camTransform": "#arrowCamStart",
            "followTransform": "#renderCamera", "myView": "#arrowCam", "defaultView": "#normalView",
            "myVolume": "#volume", "effeft": "#trail"}],
        "children": [
            *arrow_model(shaft, fletch),
            # Where the arrow camera starts each flight: a little behind, above and beside the arrow.
            {"name": "CamStart", "id": "arrowCamStart", "position": [0.07, 0.1, -0.62], "rotation": [7, -5, 0]},
            {"name": "Trail", "id": "trail", "active": False, "position": [0, 0, -0.1], "rotation": [0, 180, 0],
             "components": [{"type": "ParticleSystem", "looping": True, "playOnAwake": True,
                             "useUnscaledTime": True, "duration": 1, "rateOverTime": 90,
                             "startLifetime": [0.25, 0.45], "startSpeed": [0.2, 0.6], "startSize": [0.03, 0.06],
                             "startColor": [1, 0.95, 0.8, 0.8], "endColor": [1, 0.6, 0.3, 0], "endSize": 0.3,
                             "shapeRadius": 0.01, "shapeAngle": 8, "additive": True}]},
        ],
    }


def stuck_arrows():
    """Where every shot ended: a pool of arrows left stuck in walls, the ground, props and bodies (at their
    shown size here; StuckArrows keeps the unused ones at no size), and the small puff of dust each impact
    raises (on unscaled time, as the world is often frozen then)."""
    pool = [{"name": f"Arrow{i}", "scale": [ARROW_SCALE] * 3, "children": arrow_model()}
            for i in range(STUCK_ARROWS)]
    puff = {"name": "Puff", "id": "stuckPuff", "components": [{
        "type": "ParticleSystem", "playOnAwake": False, "looping": False, "useUnscaledTime": True,
        "duration": 0.1, "bursts": [{"time": 0, "count": PUFF_PARTICLES}], "startLifetime": [0.3, 0.6],
        "startSpeed": [0.6, 1.6], "startSize": [0.08, 0.16], "startColor": [0.86, 0.8, 0.7, 0.85],
        "endColor": [0.8, 0.76, 0.7, 0], "endSize": 2.2, "gravityModifier": -0.05, "shapeRadius": 0.05,
        "shapeAngle": 180, "maxParticles": 2 * PUFF_PARTICLES}]}
    return {"name": "StuckArrows", "components": [{
        "type": "StuckArrows", "arrows": [f"{RIG_ROOT}/StuckArrows/Arrow{i}" for i in range(STUCK_ARROWS)],
        "flight": "#arrow", "puff": "#stuckPuff", "standOff": 0.3}], "children": pool + [puff]}


def rig():
    return {
        "name": RIG_ROOT, "position": [0, 0, 14], "children": [
            {"name": "Player", "rotation": ARCHER_FACING, "components": [{
                "type": "TakeAim",
                "anims": [f"{RIG_ROOT}/Player/Skin{i}" for i in range(SKIN_COUNT)] +
                         [f"{RIG_ROOT}/Player/Skin{i}/{BONES['mixamorig:LeftHand']}/Bow" for i in range(SKIN_COUNT)],
                "allSkins": [f"{RIG_ROOT}/Player/Skin{i}" for i in range(SKIN_COUNT)]}],
             "children": [
                 skin(i) for i in range(SKIN_COUNT)] + [
                 # Launch point of every shot: the arrow on the string, at the raised bow.
                 {"name": "PlayerArrow", "id": "playerArrow", "position": [-0.4, 1.15, -0.54]}]},
            # Turned to face the stage: the view rig's identity is the aiming rest view.
            {"name": "ViewPivot", "position": [0, 1.45, 0], "rotation": [0, 180, 0], "children": [
                {"name": "ViewRig", "id": "viewRig", "rotation": REST_VIEW, "children": [
                    {"name": "NormalView", "id": "normalView", "position": NORMAL_VIEW_OFFSET,
                     "components": [
                         {"type": "CameraFieldOfView", "value": 60},
                         {"type": "Animator", "controller": "Animations/ScopeCamera"},
                         {"type": "TakeScope", "camAnim": "#normalView", "cam": "#renderCamera"}],
                     "children": [scope_lens()]},
                ]},
            ]},
            {"name": "RenderCamera", "id": "renderCamera", "tag": "MainCamera", "components": [
                {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 300,
                 "cullingLayers": ["Default", PLAYER_LAYER, "Ground", "Ragdoll", "Debris"], "backgroundColor": "#8fc1e8"},
                {"type": "FollowTransform", "myCam": "#normalView", "cam": "#renderCamera"}]},
            {"name": "ArrowCam", "id": "arrowCam", "components": [{"type": "CameraFieldOfView",
                                                                   "value": ARROW_CAMERA_FOV}]},
            bow_looks(),
            arrow(),
            stuck_arrows(),
            {"name": "PostProcessing", "id": "volume", "components": [{"type": "PostProcessVolume", "profile": [
                {"type": "Vignette", "active": True, "intensity": 0.22, "smoothness": 0.5},
                {"type": "ColorGrade", "active": True, "saturation": 1.08, "contrast": 1.04, "brightness": 1.0},
                # The arrow camera's look: speed blur towards the target, switched by the arrow.
                {"type": "RadialBlur", "active": False, "intensity": 0.14, "center": [0.5, 0.5]},
            ]}]},
        ],
    }


# ---- the overlay ----

REFERENCE = (1080, 1920)
TOP_BAR = 250  # the play screen's bar of counters and buttons stays clickable above the touch area
CROSSHAIR_Y = REFERENCE[1] / 2  # the crosshair sits at the middle of the screen


def overlay():
    pivot_y = CROSSHAIR_Y / (REFERENCE[1] - TOP_BAR)
    return {
        "name": "PlayOverlay", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, round(pivot_y, 4)],
             "anchoredPosition": [0, round(-TOP_BAR * pivot_y, 2)], "sizeDelta": [0, -TOP_BAR]},
            # Invisible, but it takes the presses.
            {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": True},
            {"type": "PlayerInteraction", "maxAngle": MAX_ANGLE},
        ],
        "children": [
            {"name": "Crosshair", "components": [
                {"type": "RectTransform", "anchorMin": [0.5, round(pivot_y, 4)], "anchorMax": [0.5, round(pivot_y, 4)],
                 "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [72, 72]},
                {"type": "Image", "sprite": "UI/Target", "color": [1, 1, 1, 0.85], "raycastTarget": False}]},
        ],
    }


def main():
    args = cli.arguments(__doc__)
    outputs = {args.assets / "Player" / "PlayerRig.json": rig(), args.assets / "UI" / "PlayOverlay.json": overlay()}
    tip = limb_tip(args.assets)
    for i in range(len(BOWS)):
        outputs[args.assets / f"{BOW_LOOKS}/Bow{i + 1}.json"] = bow_look(i, tip)
    for path, data in outputs.items():
        write_json(path, data)
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
