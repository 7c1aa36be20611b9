"""The bone names and rest pose every animated rig of the game uses.

This is the one place these names are written down: the clips made by
make_clips.py animate bones by these names, and the templates that carry an
Animator (the humanoid characters, the bow, the chest, the scope camera, the
banners, the bow pages) must have objects of exactly these names.

Space: left-handed, y up, +z forward, +x to the character's right, units in
metres, Euler angles in degrees applied roll (z), pitch (x), yaw (y).
Positive pitch bends forward / down, positive yaw turns right, positive roll
leans to the left.

Bones are found by name anywhere below the object that carries the Animator,
so a template may put the skeleton one level deeper; the names must be unique
below that object.
"""

# ---- humanoid: enemies, civilians, bomb carriers, zombies, the player ----
# 1.8 units tall standing on y = 0, in a T-pose: arms straight out along x,
# legs straight down. Each entry: (bone, parent, local rest position).
# The root "Character" carries the Animator; child 0 is the mesh holder and
# child 1 the hip bone (the ragdoll code pairs bones by this order).
HUMANOID_ROOT = "Character"
HUMANOID = [
    ("Body", HUMANOID_ROOT, (0.0, 0.0, 0.0)),
    ("mixamorig:Hips", HUMANOID_ROOT, (0.0, 0.95, 0.0)),
    ("mixamorig:Spine", "mixamorig:Hips", (0.0, 0.10, 0.0)),
    ("mixamorig:Spine1", "mixamorig:Spine", (0.0, 0.12, 0.0)),
    ("mixamorig:Spine2", "mixamorig:Spine1", (0.0, 0.13, 0.0)),
    ("mixamorig:Neck", "mixamorig:Spine2", (0.0, 0.17, 0.0)),
    ("mixamorig:Head", "mixamorig:Neck", (0.0, 0.10, 0.0)),
    ("mixamorig:LeftShoulder", "mixamorig:Spine2", (-0.06, 0.12, 0.0)),
    ("mixamorig:LeftArm", "mixamorig:LeftShoulder", (-0.12, 0.0, 0.0)),
    ("mixamorig:LeftForeArm", "mixamorig:LeftArm", (-0.28, 0.0, 0.0)),
    ("mixamorig:LeftHand", "mixamorig:LeftForeArm", (-0.25, 0.0, 0.0)),
    ("mixamorig:RightShoulder", "mixamorig:Spine2", (0.06, 0.12, 0.0)),
    ("mixamorig:RightArm", "mixamorig:RightShoulder", (0.12, 0.0, 0.0)),
    ("mixamorig:RightForeArm", "mixamorig:RightArm", (0.28, 0.0, 0.0)),
    ("mixamorig:RightHand", "mixamorig:RightForeArm", (0.25, 0.0, 0.0)),
    ("mixamorig:LeftUpLeg", "mixamorig:Hips", (-0.09, -0.05, 0.0)),
    ("mixamorig:LeftLeg", "mixamorig:LeftUpLeg", (0.0, -0.42, 0.0)),
    ("mixamorig:LeftFoot", "mixamorig:LeftLeg", (0.0, -0.40, 0.0)),
    ("mixamorig:RightUpLeg", "mixamorig:Hips", (0.09, -0.05, 0.0)),
    ("mixamorig:RightLeg", "mixamorig:RightUpLeg", (0.0, -0.42, 0.0)),
    ("mixamorig:RightFoot", "mixamorig:RightLeg", (0.0, -0.40, 0.0)),
]
HIPS = "mixamorig:Hips"
HIP_HEIGHT = 0.95
# The bones the clips rotate: every bone but the mesh holder. Only the hip's
# position is animated (its height; x and z stay 0, the grounding step of the
# enemy script holds them there).
ANIMATED_BONES = [name for name, _, _ in HUMANOID if name != "Body"]

# ---- the bow, child of the player's left hand ----
# Its string is drawn through the three anchors (tip, nocking point, tip).
BOW_ROOT = "Bow"
BOW = [
    ("UpperTip", BOW_ROOT, (0.0, 0.55, 0.0)),
    ("Nock", BOW_ROOT, (0.0, 0.0, 0.0)),
    ("LowerTip", BOW_ROOT, (0.0, -0.55, 0.0)),
]

# ---- the chest of the chest scene ----
# "Box" is the whole chest (it drops in); "Lid" turns about its hinge, which
# is the Lid object's own origin at the back top edge of the box.
CHEST_ROOT = "Chest"
CHEST = [
    ("Box", CHEST_ROOT, (0.0, 0.0, 0.0)),
    ("Lid", "Box", (0.0, 0.5, -0.3)),
]

# ---- animated designer fields ----
# The scope camera's zoom animates the field of view of the camera anchor on
# the Animator's own object; the bow pages slide the rectangle of theirs.
SCOPE_FIELD = ("CameraFieldOfView", "value")
PAGES_FIELD = ("RectTransform", "anchoredPosition")
