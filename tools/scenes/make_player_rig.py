#!/usr/bin/env python3
"""Writes the player's rig (assets/Player/PlayerRig.json) and the play
overlay's touch rectangle (assets/UI/PlayOverlay.json).

PlayerRig: the archer with one object per skin (each a humanoid rig holding
its own bow with a string), the view rig that aiming rotates with the normal
view anchor and its scope animator, the render camera that follows an
anchor, the arrow with its camera anchor, start pose and flight trail, and
the post-processing volume whose effect 2 is the arrow camera's look. It
stands 14 units in front of the stage, looking down world -z.

PlayOverlay: the touch rectangle under the play screen (everything below the
top bar) and the crosshair at its pivot, which is where the aim ray goes.

    python3 tools/scenes/make_player_rig.py [--assets DIR]
"""
import argparse
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "anim"))
from skeleton import HUMANOID, HUMANOID_ROOT  # noqa: E402

RIG_ROOT = "PlayerRig"
SKIN_COUNT = 10
PLAYER_LAYER = "Player"
SCOPE_LAYER = "Scope"
REST_VIEW = [6, 170, 0]  # the view rig's local rotation on the home screen: looking back at the archer
NORMAL_VIEW_OFFSET = [-0.8, 0.35, -3.0]  # behind the archer, over the shoulder
ARCHER_FACING = [0, 180, 0]  # crouching towards the home view; the first touch turns it to the stage
# The aiming clip holds the bow out along the body's left; turned so that it points down the stage
# once the character faces its aiming direction (yaw -92.01).
SKIN_FACING = [0, -90, 0]
MAX_ANGLE = 30  # a drag across the whole screen turns 30 degrees: fine aim inside the scope

# (shirt, trousers, skin, hair) per skin, indexed like the skin selection.
SKINS = [
    ("#2f6fd6", "#2b2f3a", "#f1c27d", "#3b2a1a"),
    ("#d63a2f", "#3a2b2b", "#e0ac69", "#1a1a1a"),
    ("#2fa866", "#30402f", "#c68642", "#2a1d12"),
    ("#e8b83a", "#4a3b25", "#f1c27d", "#7a4a1c"),
    ("#8a4fd6", "#2b2540", "#8d5524", "#101010"),
    ("#1fb5c4", "#1f3640", "#ffdbac", "#c9a227"),
    ("#f07b2f", "#3a3a3a", "#e0ac69", "#5a2d0c"),
    ("#e0479e", "#402536", "#c68642", "#1a1a1a"),
    ("#5a6b7a", "#22262b", "#f1c27d", "#9a9a9a"),
    ("#202020", "#111111", "#ffdbac", "#b01a1a"),
]


def mesh(name, shape, size, colour, center=(0, 0, 0), layer=PLAYER_LAYER, **extra):
    n = {"name": name, "layer": layer,
         "components": [{"type": "MeshRenderer", "mesh": shape, "size": list(size), "center": list(center),
                         "material": {"color": colour}}]}
    n.update(extra)
    return n


def bone_paths():
    parents = {name: parent for name, parent, _ in HUMANOID}

    def path(name):
        parent = parents[name]
        return name if parent == HUMANOID_ROOT else path(parent) + "/" + name
    return {name: path(name) for name, _, _ in HUMANOID}


BONES = bone_paths()


def bow(skin_path):
    """The bow in the left hand: limbs, grip, a string through its three anchors."""
    here = f"{skin_path}/{BONES['mixamorig:LeftHand']}/Bow"
    wood, grip = "#7a4a22", "#2a1a10"
    return {
        "template": "Animations/Rigs/Bow", "name": "Bow", "layer": PLAYER_LAYER,
        "position": [-0.06, 0, 0.02], "rotation": [0, 0, 0],
        "components": [
            {"type": "LineRenderer", "positions": [[0, 0, 0]] * 3, "width": 0.008, "color": "#f2efe6"},
            {"type": "BowString", "anchers": [f"{here}/UpperTip", f"{here}/Nock", f"{here}/LowerTip"]},
        ],
        "children": [
            mesh("Grip", "Box", (0.045, 0.16, 0.05), grip),
            mesh("UpperLimb", "Box", (0.03, 0.46, 0.035), wood, center=(0, 0.3, 0), rotation=[-8, 0, 0]),
            mesh("LowerLimb", "Box", (0.03, 0.46, 0.035), wood, center=(0, -0.3, 0), rotation=[8, 0, 0]),
        ],
    }


def skin(index):
    shirt, trousers, tone, hair = SKINS[index]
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
    return {
        "template": "Animations/Rigs/Humanoid", "name": name, "active": False, "rotation": SKIN_FACING,
        "components": [{"type": "Animator", "controller": "Animations/Player"}],
        "overrides": {BONES[bone]: {"children": children} for bone, children in on.items()},
    }


def scope_lens():
    """The scope's dark surround just in front of the normal view, drawn only inside the scope, and a thin
    reticle. Sized for the zoomed field of view (20 degrees) on a portrait screen."""
    pieces, count, inner, outer, depth = [], 36, 0.028, 0.075, 0.3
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
    return {"name": "ScopeLens", "layer": SCOPE_LAYER, "children": pieces}


def arrow():
    """The one arrow of the scene; it is scaled 3.685 while it flies, so its parts are small."""
    shaft, fletch = "#c8a060", "#e63946"
    return {
        "name": "Arrow", "id": "arrow", "active": False, "components": [{
            "type": "Arrow", "myCam": "#arrowCam", "camTransform": "#arrowCamStart",
            "followTransform": "#renderCamera", "myView": "#arrowCam", "defaultView": "#normalView",
            "myVolume": "#volume", "effeft": "#trail"}],
        "children": [
            mesh("Shaft", "Box", (0.004, 0.004, 0.2), shaft, layer="Default"),
            mesh("Head", "Cone", (0.012, 0.02, 0.012), "#9aa4ad", layer="Default", position=[0, 0, 0.102],
                 rotation=[90, 0, 0]),
            mesh("Fletching", "Box", (0.0005, 0.012, 0.03), fletch, layer="Default", position=[0, 0, -0.088]),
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
                 "cullingLayers": ["Default", PLAYER_LAYER, "Ground"], "backgroundColor": "#8fc1e8"},
                {"type": "FollowTransform", "myCam": "#normalView", "cam": "#renderCamera"}]},
            {"name": "ArrowCam", "id": "arrowCam", "components": [{"type": "CameraFieldOfView", "value": 48}]},
            arrow(),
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
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", type=pathlib.Path, default=root / "assets")
    args = parser.parse_args()
    outputs = {args.assets / "Player" / "PlayerRig.json": rig(), args.assets / "UI" / "PlayOverlay.json": overlay()}
    for path, data in outputs.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(data, indent=1) + "\n")
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
