#!/usr/bin/env python3
"""Writes the game's animation clips and animator controllers.

    python3 -m tools.anim.make_clips [--assets DIR]   (writes DIR/Animations)

Every clip is made from poses written as functions of time, sampled into
keys; loops are sampled over exactly one period so their ends meet. The bone
names come from skeleton.py. The output replaces the folder's clips and
controllers; the format is described in assets/Animations/README.md.
"""

import json
import math

from tools.anim import skeleton as sk
from tools.contentkit import cli
from tools.contentkit.files import write_json

TAU = 2 * math.pi
KEYS_PER_SECOND = 15


# ---------------------------------------------------------------- poses ----
# A pose maps a bone to its Euler angles [pitch, yaw, roll]; the key "hips"
# holds the hip height offset from its rest height.


def relaxed():
    """Standing, arms hanging a little away from the body, elbows soft."""
    pose = {bone: [0.0, 0.0, 0.0] for bone in sk.ANIMATED_BONES}
    pose["mixamorig:LeftArm"] = [0.0, 0.0, 78.0]
    pose["mixamorig:RightArm"] = [0.0, 0.0, -78.0]
    pose["mixamorig:LeftForeArm"] = [0.0, 12.0, 0.0]
    pose["mixamorig:RightForeArm"] = [0.0, -12.0, 0.0]
    pose["hips"] = 0.0
    return pose


def carrying():
    """Both hands together in front of the belly, holding the bomb."""
    pose = relaxed()
    pose["mixamorig:LeftArm"] = [-14.0, 0.0, 76.0]
    pose["mixamorig:RightArm"] = [-14.0, 0.0, -76.0]
    pose["mixamorig:LeftForeArm"] = [0.0, 72.0, 0.0]
    pose["mixamorig:RightForeArm"] = [0.0, -72.0, 0.0]
    pose["mixamorig:Spine"] = [-3.0, 0.0, 0.0]
    return pose


def zombie():
    """Arms reaching forward, back hunched, head hanging to one side."""
    pose = relaxed()
    pose["mixamorig:LeftArm"] = [-72.0, 0.0, 80.0]
    pose["mixamorig:RightArm"] = [-64.0, 0.0, -80.0]
    pose["mixamorig:LeftForeArm"] = [0.0, 10.0, 0.0]
    pose["mixamorig:RightForeArm"] = [0.0, -18.0, 0.0]
    pose["mixamorig:Spine1"] = [10.0, 0.0, 0.0]
    pose["mixamorig:Neck"] = [12.0, 0.0, 6.0]
    pose["mixamorig:Head"] = [-6.0, 8.0, 8.0]
    pose["mixamorig:LeftUpLeg"] = [-4.0, 0.0, -3.0]
    pose["mixamorig:RightUpLeg"] = [2.0, 0.0, 4.0]
    pose["mixamorig:LeftLeg"] = [8.0, 0.0, 0.0]
    pose["mixamorig:RightLeg"] = [6.0, 0.0, 0.0]
    pose["hips"] = -0.02
    return pose


def kneeling():
    """The player before the level starts: down on the right knee, bow low."""
    pose = relaxed()
    pose["hips"] = -0.40
    pose["mixamorig:LeftUpLeg"] = [-82.0, 0.0, -4.0]
    pose["mixamorig:LeftLeg"] = [84.0, 0.0, 0.0]
    pose["mixamorig:LeftFoot"] = [-2.0, 0.0, 0.0]
    pose["mixamorig:RightUpLeg"] = [-8.0, 0.0, 4.0]
    pose["mixamorig:RightLeg"] = [96.0, 0.0, 0.0]
    pose["mixamorig:RightFoot"] = [-40.0, 0.0, 0.0]
    pose["mixamorig:Spine"] = [8.0, 0.0, 0.0]
    pose["mixamorig:Spine1"] = [5.0, 0.0, 0.0]
    pose["mixamorig:Head"] = [-8.0, 0.0, 0.0]
    pose["mixamorig:LeftArm"] = [-25.0, 0.0, 70.0]
    pose["mixamorig:LeftForeArm"] = [0.0, 35.0, 0.0]
    pose["mixamorig:RightArm"] = [-10.0, 0.0, -74.0]
    pose["mixamorig:RightForeArm"] = [0.0, -25.0, 0.0]
    return pose


def aiming():
    """Standing side-on, bow arm straight at the target, string hand at the chin."""
    pose = relaxed()
    pose["mixamorig:LeftUpLeg"] = [0.0, 0.0, -7.0]
    pose["mixamorig:RightUpLeg"] = [0.0, 0.0, 7.0]
    pose["mixamorig:Hips"] = [0.0, -25.0, 0.0]
    pose["mixamorig:Spine1"] = [0.0, 8.0, 0.0]
    pose["mixamorig:Spine2"] = [0.0, 10.0, 0.0]
    pose["mixamorig:Neck"] = [0.0, 4.0, 0.0]
    pose["mixamorig:Head"] = [4.0, 3.0, 0.0]
    pose["mixamorig:LeftArm"] = [-4.0, 88.0, 0.0]
    pose["mixamorig:LeftForeArm"] = [0.0, 4.0, 0.0]
    pose["mixamorig:LeftHand"] = [0.0, 0.0, -10.0]
    pose["mixamorig:RightArm"] = [-6.0, -70.0, 0.0]
    pose["mixamorig:RightForeArm"] = [0.0, 150.0, 0.0]
    pose["mixamorig:RightHand"] = [0.0, 10.0, 0.0]
    return pose


def add(pose, bone, pitch=0.0, yaw=0.0, roll=0.0):
    p = pose[bone]
    pose[bone] = [p[0] + pitch, p[1] + yaw, p[2] + roll]


def mix(a, b, t):
    out = {}
    for bone in a:
        if bone == "hips":
            out[bone] = a[bone] + (b[bone] - a[bone]) * t
        else:
            out[bone] = [x + (y - x) * t for x, y in zip(a[bone], b[bone])]
    return out


def mirrored(pose):
    """The same pose seen in a mirror: left and right swap, yaw and roll flip."""
    out = {}
    for bone, value in pose.items():
        if bone == "hips":
            out[bone] = value
            continue
        other = bone.replace("Left", "#").replace("Right", "Left").replace("#", "Right")
        out[other] = [value[0], -value[1], -value[2]]
    return out


def smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def breathe(pose, t, period=3.2, depth=1.0):
    """Chest rises and falls; shoulders follow a little."""
    b = math.sin(TAU * t / period) * depth
    add(pose, "mixamorig:Spine1", pitch=-0.8 * b)
    add(pose, "mixamorig:Spine2", pitch=-1.2 * b)
    add(pose, "mixamorig:LeftShoulder", roll=-1.5 * b)
    add(pose, "mixamorig:RightShoulder", roll=1.5 * b)
    add(pose, "mixamorig:Neck", pitch=0.8 * b)
    pose["hips"] += 0.003 * b


# ---------------------------------------------------------------- clips ----


def reduced(keys, tolerance):
    """Drops the keys that linear interpolation between their neighbours gives back."""
    if len(keys) <= 2:
        return keys
    kept = [keys[0]]
    for i in range(1, len(keys) - 1):
        prev, key, nxt = kept[-1], keys[i], keys[i + 1]
        u = (key[0] - prev[0]) / (nxt[0] - prev[0])
        if any(abs(a + (b - a) * u - v) > tolerance for a, v, b in zip(prev[1:], key[1:], nxt[1:])):
            kept.append(key)
    kept.append(keys[-1])
    if len(kept) == 2 and kept[0][1:] == kept[1][1:]:
        return kept[:1]
    return kept


def clip(length, loop, pose_at, events=(), keys_per_second=KEYS_PER_SECOND):
    """Samples pose_at(t) into one rotation track per bone and the hip height."""
    count = max(2, int(round(length * keys_per_second)))
    times = [length * i / count for i in range(count + 1)]
    poses = [pose_at(t) for t in times]
    tracks = []
    for bone in sk.ANIMATED_BONES:
        track = {"path": bone, "rotation": reduced([[t] + p[bone] for t, p in zip(times, poses)], 0.05)}
        if bone == sk.HIPS:
            heights = [[t, 0.0, sk.HIP_HEIGHT + p["hips"], 0.0] for t, p in zip(times, poses)]
            track["position"] = reduced(heights, 0.0005)
        tracks.append(track)
    data = {"class": "AnimationClip", "length": length, "loop": loop, "tracks": tracks}
    if events:
        data["events"] = [{"time": t, "method": m} for t, m in events]
    return data


def idle(variant):
    """Eight idles: each breathes, and each has its own small habit."""
    periods = {1: 3.2, 2: 4.0, 3: 4.8, 4: 3.6, 5: 3.2, 6: 3.0, 7: 3.6, 8: 4.0}
    length = periods[variant]

    def at(t):
        pose = relaxed()
        w = TAU * t / length
        breathe(pose, t, period=length / (1 if length < 3.5 else 2))
        if variant == 1:  # at ease, eyes wander a little
            add(pose, "mixamorig:Head", yaw=6 * math.sin(w), pitch=2 * math.sin(2 * w))
        elif variant == 2:  # weight from one foot to the other
            s = math.sin(w)
            add(pose, "mixamorig:Hips", roll=3.5 * s)
            add(pose, "mixamorig:LeftUpLeg", roll=-3.5 * s)
            add(pose, "mixamorig:RightUpLeg", roll=-3.5 * s)
            add(pose, "mixamorig:Spine1", roll=-2.5 * s)
            add(pose, "mixamorig:Neck", roll=-1.5 * s)
            bend = 6 * max(0.0, s)
            add(pose, "mixamorig:LeftLeg", pitch=6 * max(0.0, -s))
            add(pose, "mixamorig:RightLeg", pitch=bend)
        elif variant == 3:  # looks around, left then right
            look = 28 * math.sin(w)
            add(pose, "mixamorig:Neck", yaw=0.35 * look)
            add(pose, "mixamorig:Head", yaw=0.65 * look, pitch=3 * math.cos(2 * w))
            add(pose, "mixamorig:Spine2", yaw=0.15 * look)
        elif variant == 4:  # hands together in front, rocking on the heels
            pose["mixamorig:LeftArm"] = [-22.0, 0.0, 72.0]
            pose["mixamorig:RightArm"] = [-22.0, 0.0, -72.0]
            pose["mixamorig:LeftForeArm"] = [0.0, 62.0, 0.0]
            pose["mixamorig:RightForeArm"] = [0.0, -62.0, 0.0]
            rock = math.sin(w)
            add(pose, "mixamorig:LeftFoot", pitch=-3 * rock)
            add(pose, "mixamorig:RightFoot", pitch=-3 * rock)
            add(pose, "mixamorig:LeftUpLeg", pitch=3 * rock)
            add(pose, "mixamorig:RightUpLeg", pitch=3 * rock)
        elif variant == 5:  # rolls the shoulders and stretches the neck
            roll = math.sin(w)
            add(pose, "mixamorig:LeftShoulder", roll=-6 * max(0.0, roll), yaw=4 * math.cos(w))
            add(pose, "mixamorig:RightShoulder", roll=6 * max(0.0, roll), yaw=-4 * math.cos(w))
            add(pose, "mixamorig:Neck", roll=8 * math.sin(w + 1.0))
            add(pose, "mixamorig:Head", roll=5 * math.sin(w + 1.0))
        elif variant == 6:  # impatient: taps the right foot twice a cycle
            tap = max(0.0, math.sin(2 * w)) ** 2
            add(pose, "mixamorig:RightFoot", pitch=-14 * tap)
            add(pose, "mixamorig:RightLeg", pitch=4 * tap)
            add(pose, "mixamorig:Hips", roll=-2.0)
            add(pose, "mixamorig:LeftUpLeg", roll=2.0)
            add(pose, "mixamorig:RightUpLeg", roll=2.0, yaw=8)
            add(pose, "mixamorig:Head", pitch=4, yaw=-5)
        elif variant == 7:  # scratches the back of the head
            scratch = math.sin(4 * w) * smooth(math.sin(w / 2) * 1.4)
            pose["mixamorig:RightArm"] = [-55.0, -20.0, -25.0]
            pose["mixamorig:RightForeArm"] = [0.0, -125.0 + 8 * scratch, 0.0]
            pose["mixamorig:RightHand"] = [20.0 + 10 * scratch, 0.0, 0.0]
            add(pose, "mixamorig:Head", pitch=6, roll=4)
            add(pose, "mixamorig:Spine2", roll=2)
        elif variant == 8:  # tired, slumped, swaying
            sway = math.sin(w)
            add(pose, "mixamorig:Spine", pitch=5)
            add(pose, "mixamorig:Spine1", pitch=4, roll=2.5 * sway)
            add(pose, "mixamorig:Neck", pitch=8)
            add(pose, "mixamorig:Head", pitch=6, roll=-2 * sway)
            add(pose, "mixamorig:LeftArm", roll=6)
            add(pose, "mixamorig:RightArm", roll=-6)
            add(pose, "mixamorig:Hips", roll=1.5 * sway)
            add(pose, "mixamorig:LeftLeg", pitch=4)
            add(pose, "mixamorig:RightLeg", pitch=4)
            pose["hips"] -= 0.01
        return pose

    return clip(length, True, at)


def walk_pose(base, t, length, stride=18.0, knee=32.0, arm_swing=15.0, bob=0.022, lean=3.0):
    """One walk cycle: the left leg is forwards at a quarter, the right at three quarters.

    At the animator's speed 1 a cycle of 1 s takes two steps of 0.5 units,
    matching the enemy script's walk speed of units per second."""
    pose = {k: (list(v) if k != "hips" else v) for k, v in base.items()}
    p = TAU * t / length
    for side, phase in (("Left", 0.0), ("Right", math.pi)):
        s = math.sin(p + phase)
        c = math.cos(p + phase)
        thigh = -stride * s
        shin = 5 + knee * max(0.0, c) ** 1.5
        add(pose, f"mixamorig:{side}UpLeg", pitch=thigh)
        add(pose, f"mixamorig:{side}Leg", pitch=shin)
        # The foot stays flat on the ground, and rolls off the toes as it leaves.
        add(pose, f"mixamorig:{side}Foot", pitch=-(thigh + shin) * 0.85 + 8 * max(0.0, -s) * max(0.0, c))
        add(pose, f"mixamorig:{side}Arm", pitch=arm_swing * s)
        add(pose, f"mixamorig:{side}ForeArm", yaw=(1 if side == "Left" else -1) * 8 * max(0.0, -s))
    s = math.sin(p)
    add(pose, "mixamorig:Hips", yaw=5 * s, roll=1.5 * math.sin(2 * p + math.pi / 2))
    add(pose, "mixamorig:Spine1", pitch=lean)
    add(pose, "mixamorig:Spine2", yaw=-7 * s)
    add(pose, "mixamorig:Head", yaw=2 * s)
    pose["hips"] += bob * math.cos(2 * p)
    return pose


def walk(base, length=1.0, **kw):
    return clip(length, True, lambda t: walk_pose(base(), t, length, **kw))


def quick_walk():
    """The bomb carrier's hurried first walk: short quick steps, bent forward."""

    def at(t):
        length = 0.7
        pose = walk_pose(carrying(), t, length, stride=14.0, knee=38.0, arm_swing=0.0, bob=0.018, lean=9.0)
        bounce = math.sin(2 * TAU * t / length)
        add(pose, "mixamorig:LeftForeArm", yaw=4 * bounce)
        add(pose, "mixamorig:RightForeArm", yaw=-4 * bounce)
        add(pose, "mixamorig:Head", pitch=-6)
        pose["hips"] -= 0.02
        return pose

    return clip(0.7, True, at)


def carry_walk():
    def at(t):
        pose = walk_pose(carrying(), t, 1.0, stride=17.0, knee=30.0, arm_swing=0.0, lean=-2.0)
        bounce = math.sin(2 * TAU * t)
        add(pose, "mixamorig:LeftForeArm", yaw=3 * bounce)
        add(pose, "mixamorig:RightForeArm", yaw=-3 * bounce)
        return pose

    return clip(1.0, True, at)


def turn_right(base, length, steps):
    """Stepping round on the spot while the script turns the body: the leading
    foot opens into the turn, the other follows; head and hips lead."""

    def at(t):
        pose = base()
        breathe(pose, t, period=length)
        u = (t / length * steps) % 1.0  # within one step
        leading = int(t / length * steps) % 2 == 0
        lift = math.sin(math.pi * u) ** 2
        side = "Right" if leading else "Left"
        add(pose, f"mixamorig:{side}UpLeg", pitch=-22 * lift, yaw=(14 if leading else 6) * lift)
        add(pose, f"mixamorig:{side}Leg", pitch=38 * lift)
        add(pose, f"mixamorig:{side}Foot", pitch=-10 * lift)
        add(pose, "mixamorig:Hips", yaw=8, roll=(-3 if leading else 3) * lift)
        add(pose, "mixamorig:Spine2", yaw=4)
        add(pose, "mixamorig:Neck", yaw=6)
        add(pose, "mixamorig:Head", yaw=10)
        pose["hips"] -= 0.015 * lift
        return pose

    return at


def turn(base, length, steps, left=False):
    at = turn_right(base, length, steps)
    return clip(length, True, (lambda t: mirrored(at(t))) if left else at)


def carry_idle():
    def at(t):
        pose = carrying()
        breathe(pose, t, period=3.0)
        shift = math.sin(TAU * t / 3.0)
        add(pose, "mixamorig:Hips", roll=1.5 * shift)
        add(pose, "mixamorig:Spine1", roll=-1.0 * shift)
        add(pose, "mixamorig:Head", yaw=10 * math.sin(TAU * t / 6.0 * 2))
        return pose

    return clip(3.0, True, at)


def zombie_attack():
    """A lunge and a bite, over and over: it reaches, lunges in at about half a
    second (when the bite is heard), snaps twice with the head and draws back."""
    length = 1.5

    def at(t):
        pose = zombie()
        lunge = smooth((t - 0.25) / 0.3) * (1 - smooth((t - 0.95) / 0.45))
        add(pose, "mixamorig:Spine", pitch=14 * lunge)
        add(pose, "mixamorig:Spine1", pitch=10 * lunge)
        add(pose, "mixamorig:LeftArm", pitch=-12 * lunge, yaw=10 * lunge)
        add(pose, "mixamorig:RightArm", pitch=-12 * lunge, yaw=-10 * lunge)
        add(pose, "mixamorig:LeftForeArm", yaw=30 * lunge)
        add(pose, "mixamorig:RightForeArm", yaw=-30 * lunge)
        add(pose, "mixamorig:LeftUpLeg", pitch=-18 * lunge)
        add(pose, "mixamorig:LeftLeg", pitch=22 * lunge)
        add(pose, "mixamorig:RightUpLeg", pitch=10 * lunge)
        add(pose, "mixamorig:RightLeg", pitch=8 * lunge)
        bite = max(0.0, math.sin(TAU * (t - 0.5) / 0.2)) if 0.5 <= t <= 0.9 else 0.0
        add(pose, "mixamorig:Head", pitch=-14 * lunge + 22 * bite, roll=-8 * lunge)
        add(pose, "mixamorig:Neck", pitch=6 * lunge)
        pose["hips"] -= 0.05 * lunge
        breathe(pose, t, period=length, depth=2.0)
        return pose

    return clip(length, True, at)


def civilian_fright():
    """A civilian bitten: recoils from the zombie with the arms thrown up, the head turned away, then
    cowers, shaking, until the level ends."""
    length = 1.2

    def at(t):
        pose = relaxed()
        recoil = smooth(t / 0.25)
        shake = math.sin(TAU * t / 0.16) * smooth((t - 0.3) / 0.2)
        add(pose, "mixamorig:Spine", pitch=-10 * recoil)
        add(pose, "mixamorig:Spine1", pitch=-8 * recoil + 6 * smooth((t - 0.5) / 0.5), roll=2 * shake)
        for side, sign in (("Left", 1), ("Right", -1)):
            add(pose, f"mixamorig:{side}Arm", roll=-sign * 130 * recoil, pitch=-30 * recoil)
            add(pose, f"mixamorig:{side}ForeArm", yaw=sign * 70 * recoil)
        add(pose, "mixamorig:LeftUpLeg", pitch=12 * recoil)
        add(pose, "mixamorig:RightUpLeg", pitch=-6 * recoil)
        add(pose, "mixamorig:Head", pitch=-12 * recoil, yaw=35 * recoil + 4 * shake)
        pose["hips"] -= 0.06 * smooth((t - 0.4) / 0.6)
        return pose

    return clip(length, False, at)


def zombie_walk():
    """A dragging shamble: the right leg stiff, the body lurching over the left."""
    length = 1.3

    def at(t):
        pose = walk_pose(zombie(), t, length, stride=15.0, knee=20.0, arm_swing=4.0, bob=0.03, lean=6.0)
        p = TAU * t / length
        add(pose, "mixamorig:RightLeg", pitch=-8 * max(0.0, math.cos(p + math.pi)))
        add(pose, "mixamorig:Spine1", roll=5 * math.sin(p))
        add(pose, "mixamorig:Head", roll=6 * math.sin(p + 0.6), pitch=4 * math.sin(2 * p))
        return pose

    return clip(length, True, at)


def zombie_idle():
    length = 3.0

    def at(t):
        pose = zombie()
        w = TAU * t / length
        breathe(pose, t, period=length, depth=2.5)
        add(pose, "mixamorig:Spine1", roll=4 * math.sin(w))
        add(pose, "mixamorig:Head", roll=7 * math.sin(w + 0.8), yaw=6 * math.sin(2 * w))
        add(pose, "mixamorig:LeftArm", pitch=5 * math.sin(w + 1.5))
        add(pose, "mixamorig:RightArm", pitch=5 * math.sin(w + 0.3))
        add(pose, "mixamorig:Hips", roll=2 * math.sin(w))
        return pose

    return clip(length, True, at)


def crouch():
    def at(t):
        pose = kneeling()
        breathe(pose, t, period=3.0, depth=1.3)
        add(pose, "mixamorig:Head", yaw=5 * math.sin(TAU * t / 3.0))
        return pose

    return clip(3.0, True, at)


def stand_up():
    """From the knee to the aim in 0.6 s: the legs push up first, the bow rises after."""

    def at(t):
        legs = smooth(t / 0.45)
        arms = smooth((t - 0.15) / 0.45)
        low, high = kneeling(), aiming()
        pose = mix(low, high, arms)
        for bone in pose:
            if bone == "hips" or "Leg" in bone or "Foot" in bone or bone == sk.HIPS:
                pose[bone] = mix({bone: low[bone]}, {bone: high[bone]}, legs)[bone]
        return pose

    return clip(0.6, False, at)


def aim():
    def at(t):
        pose = aiming()
        breathe(pose, t, period=3.0, depth=0.6)
        return pose

    return clip(3.0, True, at)


# ---- the bow ----


def bow_clip(length, draw_at):
    """Nocking point drawn back by draw_at(t) units; the tips bend in with it."""
    count = max(2, int(round(length * KEYS_PER_SECOND)))
    times = [length * i / count for i in range(count + 1)]
    rest = {name: pos for name, _, pos in sk.BOW}

    def tip(name, d):
        x, y, z = rest[name]
        return [x, y * (1 - 0.06 * d / 0.3), z - 0.12 * d]

    tracks = [
        {"path": "Nock", "position": [[t] + [0.0, 0.0, -draw_at(t)] for t in times]},
        {"path": "UpperTip", "position": [[t] + tip("UpperTip", draw_at(t)) for t in times]},
        {"path": "LowerTip", "position": [[t] + tip("LowerTip", draw_at(t)) for t in times]},
    ]
    return {"class": "AnimationClip", "length": length, "loop": False, "tracks": tracks}


# ---- the scope camera: the anchor's field of view ----

SCOPE_WIDE, SCOPE_NARROW = 60.0, 20.0
# The view the zoom-out cuts to as the scope drops away and the archer shows again: the archer seen through a
# narrower view would look magnified, the bow right against the lens; from there it eases out to the normal view.
SCOPE_LOWERED = 48.0
# When the zoom-in is inside the scope (of its quarter second); the rest holds the narrow view.
SCOPE_INSIDE = 0.2


def scope_lowered(t):
    k = min(t / 0.25, 1.0)
    return SCOPE_LOWERED + (SCOPE_WIDE - SCOPE_LOWERED) * (1 - (1 - k) ** 2)


def fov_clip(length, fov_at, events=()):
    count = 10
    times = [length * i / count for i in range(count + 1)]
    component, field = sk.SCOPE_FIELD
    data = {
        "class": "AnimationClip",
        "length": length,
        "loop": False,
        "properties": [
            {"path": "", "component": component, "field": field, "keys": [[t, fov_at(t)] for t in times]}
        ],
    }
    if events:
        data["events"] = [{"time": t, "method": m} for t, m in events]
    return data


# ---- banners: a pop in, a hold and a shrink away within the banner's second ----


def banner_show():
    keys_scale = [(0.0, 0.0), (0.12, 1.3), (0.22, 0.92), (0.3, 1.0), (0.8, 1.0), (0.88, 1.08), (1.0, 0.0)]
    keys_roll = [(0.0, -12.0), (0.12, 4.0), (0.22, -2.0), (0.3, 0.0), (1.0, 0.0)]
    return {
        "class": "AnimationClip",
        "length": 1.0,
        "loop": False,
        "tracks": [
            {
                "path": "",
                "scale": [[t, s, s, 1.0] for t, s in keys_scale],
                "rotation": [[t, 0.0, 0.0, r] for t, r in keys_roll],
            }
        ],
    }


def banner_idle():
    return {
        "class": "AnimationClip",
        "length": 1.0,
        "loop": False,
        "tracks": [{"path": "", "scale": [[0.0, 1.0, 1.0, 1.0]], "rotation": [[0.0, 0.0, 0.0, 0.0]]}],
    }


# ---- the chest: drops in (lands at 1.2 s, the drop sound), lid opens at 1.7 s ----


def chest_open():
    length = 2.4
    count = int(length * 20)
    times = [round(length * i / count, 4) for i in range(count + 1)]
    drop_start, land, height = 0.6, 1.2, 3.0
    gravity = 2 * height / (land - drop_start) ** 2

    def box_y(t):
        if t <= drop_start:
            return height
        if t < land:
            return height - 0.5 * gravity * (t - drop_start) ** 2
        return 0.0

    def box_scale(t):
        appear = smooth(t / 0.3)
        squash = 0.0
        if t >= land:
            u = t - land
            squash = math.exp(-u * 9) * math.sin(u * 22) * 0.25
        return [appear * (1 + 0.5 * squash), appear * (1 - squash), appear * (1 + 0.5 * squash)]

    def lid_pitch(t):
        rattle = 4 * math.sin((t - 1.45) * 60) if 1.45 <= t <= 1.62 else 0.0
        opening = smooth((t - 1.68) / 0.3)
        settle = 6 * math.exp(-(t - 1.98) * 8) * math.sin((t - 1.98) * 20) if t > 1.98 else 0.0
        return -(rattle * (rattle > 0)) - 110 * opening + settle

    return {
        "class": "AnimationClip",
        "length": length,
        "loop": False,
        "tracks": [
            {
                "path": "Box",
                "position": [[t, 0.0, box_y(t), 0.0] for t in times],
                "scale": [[t] + box_scale(t) for t in times],
            },
            {"path": "Lid", "rotation": [[t, lid_pitch(t), 0.0, 0.0] for t in times]},
        ],
    }


# ---- bow pages of the selection screen: held offsets, the slide is the cross-fade ----

PAGE_WIDTH = 1080.0  # the reference screen width of the user interface


def page_clip(x):
    component, field = sk.PAGES_FIELD
    return {
        "class": "AnimationClip",
        "length": 0.5,
        "loop": False,
        "properties": [{"path": "", "component": component, "field": field, "keys": [[0.0, x, 0.0]]}],
    }


# ---------------------------------------------------------- controllers ----


def controller(default, states, transitions):
    return {
        "class": "AnimatorController",
        "defaultState": default,
        "states": [{"name": n, "clip": c, **({"speed": s} if s != 1 else {})} for n, c, s in states],
        "transitions": [
            dict(
                {"from": f, "to": to, "duration": d},
                **({"trigger": trig} if trig else {}),
            )
            for f, trig, to, d in transitions
        ],
    }


# The triggers of the enemy script; both sets exist in every character
# controller so any character can play any script.
def character_controller(flavour):
    """flavour: "Humanoid" for people, "Zombie" for the undead."""
    h = "Animations/Humanoid/"
    zombie_flavour = flavour == "Zombie"
    idle_clip = (lambda i: h + "ZombieIdle") if zombie_flavour else (lambda i: h + f"Idle{i}")
    states = [(f"Idle{i}", idle_clip(i), 1) for i in range(1, 9)]
    states += [
        ("Walk", h + ("ZombieWalk" if zombie_flavour else "Walk"), 1),
        ("Back", h + "TurnAround", 1),
        ("Left", h + "TurnLeft", 1),
        ("Right", h + "TurnRight", 1),
        ("CarryIdle", h + "CarryIdle", 1),
        ("CarryWalk", h + "CarryWalk", 1),
        ("QuickWalk", h + "QuickWalk", 1),
        ("CarryBack", h + "CarryTurnAround", 1),
        ("CarryLeft", h + "CarryTurnLeft", 1),
        ("CarryRight", h + "CarryTurnRight", 1),
        ("Attack", h + "ZombieAttack", 1),
        ("Fright", h + "CivilianFright", 1),
    ]
    fade = 0.25
    transitions = [("Any", str(i), f"Idle{i}", fade) for i in range(1, 9)]
    transitions += [
        ("Any", "Walk", "Walk", 0.2),
        ("Any", "Back", "Back", 0.15),
        ("Any", "Left", "Left", 0.15),
        ("Any", "Right", "Right", 0.15),
        ("Any", "idle", "CarryIdle", fade),
        ("Any", "Walk1", "CarryWalk", 0.2),
        ("Any", "QuickWalk1", "QuickWalk", 0.2),
        ("Any", "Back1", "CarryBack", 0.15),
        ("Any", "Left1", "CarryLeft", 0.15),
        ("Any", "Right1", "CarryRight", 0.15),
        ("Any", "Attack", "Attack", 0.2),
        ("Any", "Fright", "Fright", 0.1),
    ]
    return controller("Idle1", states, transitions)


def build():
    h = "Humanoid/"
    clips = {h + f"Idle{i}": idle(i) for i in range(1, 9)}
    clips.update(
        {
            h + "Walk": walk(relaxed),
            h + "QuickWalk": quick_walk(),
            h + "CarryWalk": carry_walk(),
            h + "CarryIdle": carry_idle(),
            h + "TurnAround": turn(relaxed, 1.0, 4),
            h + "TurnRight": turn(relaxed, 0.5, 2),
            h + "TurnLeft": turn(relaxed, 0.5, 2, left=True),
            h + "CarryTurnAround": turn(carrying, 1.0, 4),
            h + "CarryTurnRight": turn(carrying, 0.5, 2),
            h + "CarryTurnLeft": turn(carrying, 0.5, 2, left=True),
            h + "ZombieAttack": zombie_attack(),
            h + "CivilianFright": civilian_fright(),
            h + "ZombieWalk": zombie_walk(),
            h + "ZombieIdle": zombie_idle(),
            h + "Crouch": crouch(),
            h + "StandUp": stand_up(),
            h + "Aim": aim(),
            "Bow/Rest": bow_clip(0.5, lambda t: 0.0),
            "Bow/Raise": bow_clip(0.6, lambda t: 0.3 * smooth((t - 0.3) / 0.3)),
            "Scope/Wide": fov_clip(0.25, lambda t: SCOPE_WIDE),
            # Inside the scope once the view is narrow: the mask changes then. The lens is sized for the
            # narrow view, so shown while the view still narrowed it would swell over the last frames.
            "Scope/ZoomIn": fov_clip(
                0.25,
                lambda t: SCOPE_WIDE + (SCOPE_NARROW - SCOPE_WIDE) * smooth(t / SCOPE_INSIDE),
                events=[(SCOPE_INSIDE, "ChangeMask")],
            ),
            "Scope/ZoomOut": fov_clip(0.25, scope_lowered),
            "Banner/Show": banner_show(),
            "Banner/Idle": banner_idle(),
            "Chest/Open": chest_open(),
            "Pages/Page1": page_clip(0.0),
            "Pages/Page2": page_clip(-PAGE_WIDTH),
        }
    )
    controllers = {
        "Humanoid": character_controller("Humanoid"),
        "Zombie": character_controller("Zombie"),
        "Player": controller(
            "Crouch",
            [("Crouch", "Animations/Humanoid/Crouch", 1), ("StandUp", "Animations/Humanoid/StandUp", 1),
             ("Aim", "Animations/Humanoid/Aim", 1)],
            [("Any", "Stand", "StandUp", 0.1), ("StandUp", None, "Aim", 0.1)],
        ),
        "Bow": controller(
            "Rest",
            [("Rest", "Animations/Bow/Rest", 1), ("Raise", "Animations/Bow/Raise", 1)],
            [("Any", "Stand", "Raise", 0.1)],
        ),
        "ScopeCamera": controller(
            "Wide",
            [("Wide", "Animations/Scope/Wide", 1), ("ZoomIn", "Animations/Scope/ZoomIn", 1),
             ("ZoomOut", "Animations/Scope/ZoomOut", 1)],
            [("Any", "Zoom", "ZoomIn", 0.05), ("Any", "ZoomOut", "ZoomOut", 0)],
        ),
        "Banner": controller(
            "Idle",
            [("Idle", "Animations/Banner/Idle", 1), ("Show", "Animations/Banner/Show", 1)],
            [("Any", "Show", "Show", 0)],
        ),
        "Chest": controller("Open", [("Open", "Animations/Chest/Open", 1)], []),
        "BallPages": controller(
            "Page1",
            [("Page1", "Animations/Pages/Page1", 1), ("Page2", "Animations/Pages/Page2", 1)],
            [("Any", "1", "Page1", 0.3), ("Any", "2", "Page2", 0.3)],
        ),
    }
    return clips, controllers


# ----------------------------------------------------------------- rigs ----
# Bare rigs as templates, built from skeleton.py with an Animator on the root:
# the character, bow and chest templates start from these (or copy their
# names), and the tests play every controller on them.


def rig(root, bones, controller_path):
    nodes = {root: {"name": root, "components": [{"type": "Animator", "controller": controller_path}]}}
    for name, parent, position in bones:
        nodes[name] = {"name": name, "position": list(position)}
        nodes[parent].setdefault("children", []).append(nodes[name])
    return nodes[root]


def rigs():
    return {
        "Rigs/Humanoid": rig(sk.HUMANOID_ROOT, sk.HUMANOID, "Animations/Humanoid"),
        "Rigs/Bow": rig(sk.BOW_ROOT, sk.BOW, "Animations/Bow"),
        "Rigs/Chest": rig(sk.CHEST_ROOT, sk.CHEST, "Animations/Chest"),
    }


# ---------------------------------------------------------------- output ----


def rounded(value):
    if isinstance(value, float):
        r = round(value, 4)
        return 0.0 if r == 0 else r
    if isinstance(value, list):
        return [rounded(v) for v in value]
    if isinstance(value, dict):
        return {k: rounded(v) for k, v in value.items()}
    return value


def dump(data):
    """One track, state or transition per line: readable, and diffs stay small."""
    lines = ["{"]
    items = list(data.items())
    for i, (key, value) in enumerate(items):
        end = "," if i + 1 < len(items) else ""
        if isinstance(value, list) and value and isinstance(value[0], dict):
            lines.append(f" {json.dumps(key)}: [")
            for j, item in enumerate(value):
                lines.append("  " + json.dumps(item, separators=(", ", ": ")) + ("," if j + 1 < len(value) else ""))
            lines.append(" ]" + end)
        else:
            lines.append(f" {json.dumps(key)}: {json.dumps(value)}{end}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def write(folder, name, data):
    path = folder / (name + ".json")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dump(rounded(data)), encoding="utf-8")


def main():
    folder = cli.arguments(__doc__).assets / "Animations"
    clips, controllers = build()
    for name, data in clips.items():
        write(folder, name, data)
    for name, data in controllers.items():
        write(folder, name, data)
    made_rigs = rigs()
    for name, data in made_rigs.items():
        write_json(folder / (name + ".json"), data)
    print(f"wrote {len(clips)} clips, {len(controllers)} controllers and {len(made_rigs)} rigs to {folder}")


if __name__ == "__main__":
    main()
