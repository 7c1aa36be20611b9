#!/usr/bin/env python3
"""Writes the skin and bow content from the tables in skin_table.py:

- Balls/ball1.png .. ball18.png: the bow pictures (bow 0 is ball1), shown on
  the selection screen's tiles and by OnBallChange;
- Skins/skin1.png .. skin10.png: the portraits on the skin tiles;
- Skins/Padlock.png, PageNext.png, PagePrevious.png: the padlock of the
  locks and the page arrows of the selection screen;
- Boards/1.json .. 10.json: the board LoadStage puts into the play area for
  each skin: the archer's stand, its carpet in the skin's colours.

    python3 -m tools.skins.make_skins [--assets DIR]
"""
import math

from tools.contentkit import cli
from tools.contentkit.files import write_json
from tools.skins.canvas import Canvas, shade
from tools.skins.skin_table import BOWS, SKINS, portrait_colour, rgb

PICTURE = 128  # pixels; the tiles show them at about twice that
ARCHER_SPOT = [0, 0, 14]  # where the player's rig stands in the "GamePlay" scene


# ---------------------------------------------------------------- bows ----

def limb_points(shape, curve, count=48):
    """Bow-local points from the upper tip (t = -1) to the lower (t = 1): x towards the string, y down.
    The bow is 1 unit tall; the string runs at x = 0."""
    depth = curve
    pts = []
    for k in range(count + 1):
        t = -1 + 2 * k / count
        x = -depth * (1 - t * t)
        if shape == "recurve" and abs(t) > 0.7:
            x += (abs(t) - 0.7) ** 2 * 2.2 * depth  # the tips bend back past the string line
        if shape == "crescent":
            x = -depth * math.cos(t * math.pi / 2) ** 0.8
        if shape == "compound":
            x = -depth * (1 - abs(t) ** 1.6)
        pts.append((x, t * 0.5))
    return pts


def limb_widths(shape, count=48):
    widths = []
    for k in range(count + 1):
        t = abs(-1 + 2 * k / count)
        if shape == "horn":
            widths.append(0.085 * (1 - 0.65 * t))
        elif shape == "crescent":
            widths.append(0.06 * (1 - 0.5 * t))
        elif shape == "compound":
            widths.append(0.07)
        else:
            widths.append(0.055 * (1 - 0.35 * t))
    return widths


def bow_picture(index):
    name, limb, grip, string, accent, shape, curve = BOWS[index]
    limb, grip, string, accent = rgb(limb), rgb(grip), rgb(string), rgb(accent)
    c = Canvas(PICTURE)
    height = PICTURE * 1.02  # drawn corner to corner
    angle = math.radians(-45)
    centre = PICTURE / 2 + 6

    def place(p):
        x, y = p[0] * height + 0.12 * height * curve, p[1] * height
        return (centre + x * math.cos(angle) - y * math.sin(angle), centre + x * math.sin(angle) + y * math.cos(angle))

    pts = limb_points(shape, curve)
    widths = [w * height for w in limb_widths(shape)]
    tips = [place(pts[0]), place(pts[-1])]
    # The string behind the limbs, from tip to tip.
    c.stroke(tips, 2.0, string + (235,))
    # Limbs: a dark outline, the face, a light edge.
    c.stroke([place(p) for p in pts], [w + 3 for w in widths], shade(limb, -0.55))
    c.stroke([place(p) for p in pts], widths, limb)
    c.stroke([place((x + 0.012, y)) for x, y in pts], [w * 0.35 for w in widths], shade(limb, 0.45))
    # The grip, wrapped.
    grip_pts = [place(p) for p in pts[20:29]]
    c.stroke(grip_pts, widths[24] + 5, shade(grip, -0.4))
    c.stroke(grip_pts, widths[24] + 2, grip)
    for k in range(21, 29, 2):
        a, b = place((pts[k][0] - 0.05, pts[k][1])), place((pts[k][0] + 0.05, pts[k][1]))
        c.stroke([a, b], 1.2, shade(grip, 0.35))
    if shape == "compound":
        for tip in tips:  # the wheels at the limb tips
            c.disc(tip[0], tip[1], 8, shade(limb, -0.5))
            c.disc(tip[0], tip[1], 6, accent)
            c.disc(tip[0], tip[1], 2, shade(limb, -0.5))
    else:
        for tip in tips:
            c.disc(tip[0], tip[1], 3.5, accent)
    # An accent gem over the grip; more costly bows carry more of them.
    gem = place((pts[24][0] - 0.02, pts[24][1]))
    c.disc(gem[0], gem[1], 5.5, shade(accent, -0.45))
    c.disc(gem[0], gem[1], 4, accent)
    c.disc(gem[0] - 1.3, gem[1] - 1.3, 1.3, (255, 255, 255, 220))
    if index >= 9:
        for k in (12, 36):
            p = place(pts[k])
            c.disc(p[0], p[1], 3.2, accent)
    return c


# ---------------------------------------------------------------- skins ----

def skin_picture(index):
    name, shirt, trousers, tone, hair, headwear = SKINS[index]
    shirt, trousers, tone, hair = rgb(shirt), rgb(trousers), rgb(tone), rgb(hair)

    def paint(part):
        return portrait_colour(part, SKINS[index], shade)
    c = Canvas(PICTURE)
    s = PICTURE / 128
    cx, head_y, head_r = 64 * s, 50 * s, 25 * s
    if headwear == "hood":  # the hood falls behind the head and onto the shoulders
        c.disc(cx, head_y + 2 * s, head_r + 10 * s, paint("hood"))
    # Shoulders and chest, with a belt line of the trousers' colour.
    c.polygon([(20 * s, 128 * s), (28 * s, 92 * s), (44 * s, 82 * s), (84 * s, 82 * s), (100 * s, 92 * s),
               (108 * s, 128 * s)], shirt)
    c.polygon([(44 * s, 82 * s), (64 * s, 100 * s), (84 * s, 82 * s)], paint("collar"))
    c.rect(26 * s, 118 * s, 102 * s, 128 * s, trousers)
    # A strap across the chest for the quiver.
    c.stroke([(34 * s, 88 * s), (92 * s, 126 * s)], 6 * s, paint("strap"))
    c.rect(56 * s, 70 * s, 72 * s, 86 * s, paint("neck"))
    c.disc(cx, head_y, head_r, tone)
    # Hair over the top of the head.
    c.polygon([(cx - head_r, head_y), (cx - head_r * 0.8, head_y - head_r * 0.75), (cx, head_y - head_r * 1.08),
               (cx + head_r * 0.8, head_y - head_r * 0.75), (cx + head_r, head_y), (cx + head_r * 0.7,
                                                                                     head_y - head_r * 0.45),
               (cx - head_r * 0.7, head_y - head_r * 0.45)], hair)
    for ex in (-9, 9):  # eyes
        c.disc(cx + ex * s, head_y + 3 * s, 2.6 * s, paint("eyes"))
    c.stroke([(cx - 6 * s, head_y + 13 * s), (cx, head_y + 15 * s), (cx + 6 * s, head_y + 13 * s)], 1.8 * s,
             paint("mouth"))
    draw_headwear(c, headwear, cx, head_y, head_r, s, paint)
    return c


def draw_headwear(c, kind, cx, hy, hr, s, paint):
    if kind == "headband":
        c.rect(cx - hr, hy - 12 * s, cx + hr, hy - 5 * s, paint("headband"))
        c.stroke([(cx + hr - 2 * s, hy - 8 * s), (cx + hr + 12 * s, hy + 6 * s)], 4 * s, paint("headband"))
    elif kind == "hood":
        c.polygon([(cx - hr - 6 * s, hy + 4 * s), (cx - hr, hy - hr), (cx, hy - hr - 12 * s), (cx + hr, hy - hr),
                   (cx + hr + 6 * s, hy + 4 * s), (cx + hr - 4 * s, hy - 10 * s), (cx - hr + 4 * s, hy - 10 * s)],
                  paint("hood"))
    elif kind == "helmet":
        c.polygon([(cx - hr - 3 * s, hy - 6 * s)] + [
            (cx + (hr + 3 * s) * math.cos(a), hy - 6 * s - (hr + 2 * s) * math.sin(a))
            for a in [math.pi * k / 16 for k in range(16, -1, -1)]], paint("helmet"))
        c.rect(cx - hr - 5 * s, hy - 9 * s, cx + hr + 5 * s, hy - 3 * s, paint("helmet rim"))
    elif kind == "wizard":
        c.polygon([(cx - hr - 10 * s, hy - 12 * s), (cx + hr + 10 * s, hy - 12 * s), (cx + 2 * s, hy - 18 * s)],
                  paint("wizard brim"))
        c.polygon([(cx - hr + 2 * s, hy - 14 * s), (cx + hr - 2 * s, hy - 14 * s), (cx + 16 * s, hy - 62 * s)],
                  paint("shirt"))
        c.disc(cx + 16 * s, hy - 62 * s, 4 * s, paint("wizard star"))
    elif kind == "bandana":
        c.polygon([(cx - hr, hy - 6 * s), (cx - hr * 0.8, hy - hr * 0.8), (cx, hy - hr * 1.1),
                   (cx + hr * 0.8, hy - hr * 0.8), (cx + hr, hy - 6 * s)], paint("bandana"))
        for k in range(-2, 3):
            c.disc(cx + k * 8 * s, hy - 14 * s, 1.6 * s, paint("bandana dots"))
    elif kind == "mohawk":
        for k in range(7):
            x = cx - 12 * s + k * 4 * s
            c.polygon([(x - 3 * s, hy - hr + 4 * s), (x + 3 * s, hy - hr + 4 * s), (x + 1 * s, hy - hr - 18 * s)],
                      paint("mohawk dark" if k % 2 else "mohawk"))
    elif kind == "flower":
        fx, fy = cx + hr - 4 * s, hy - hr * 0.55
        for k in range(5):
            a = 2 * math.pi * k / 5
            c.disc(fx + 6 * s * math.cos(a), fy + 6 * s * math.sin(a), 5 * s, paint("petal"))
        c.disc(fx, fy, 4 * s, paint("flower heart"))
    elif kind == "visor":
        c.disc(cx, hy - 2 * s, hr + 3 * s, paint("visor"))
        c.rect(cx - hr + 2 * s, hy - 1 * s, cx + hr - 2 * s, hy + 6 * s, paint("visor slit"))
        c.stroke([(cx, hy - hr - 2 * s), (cx, hy - hr - 14 * s)], 5 * s, paint("plume"))
    elif kind == "crown":
        base = hy - hr + 2 * s
        c.polygon([(cx - 18 * s, base), (cx - 18 * s, base - 16 * s), (cx - 9 * s, base - 7 * s),
                   (cx, base - 20 * s), (cx + 9 * s, base - 7 * s), (cx + 18 * s, base - 16 * s),
                   (cx + 18 * s, base)], paint("crown"))
        c.disc(cx, base - 5 * s, 3 * s, paint("crown gem"))


def padlock_picture():
    """The padlock on every lock of the selection screen."""
    c = Canvas(PICTURE)
    s = PICTURE / 128
    steel, body, dark = (214, 220, 230), (255, 196, 36), (176, 120, 10)
    shackle = [(64 * s + 26 * s * math.cos(a), 58 * s - 30 * s * math.sin(a))
               for a in [math.pi * k / 24 for k in range(25)]]
    shackle = [(38 * s, 66 * s)] + shackle + [(90 * s, 66 * s)]
    c.stroke(shackle, 15 * s, shade(steel, -0.45))
    c.stroke(shackle, 10 * s, steel)
    c.polygon([(26 * s, 60 * s), (102 * s, 60 * s), (102 * s, 118 * s), (26 * s, 118 * s)], dark)
    c.polygon([(30 * s, 63 * s), (98 * s, 63 * s), (98 * s, 113 * s), (30 * s, 113 * s)], body)
    c.disc(64 * s, 82 * s, 8 * s, (60, 40, 0))
    c.polygon([(60 * s, 84 * s), (68 * s, 84 * s), (70 * s, 102 * s), (58 * s, 102 * s)], (60, 40, 0))
    return c


def page_arrow_picture(pointing):
    """A page arrow of the bow collection: coloured in the picture, as the screen tints it white or faint."""
    c = Canvas(PICTURE)
    s = PICTURE / 128
    c.disc(64 * s, 64 * s, 62 * s, (34, 89, 184))
    c.disc(64 * s, 60 * s, 58 * s, (58, 134, 255))
    tip, back = (88 * s, 34 * s) if pointing > 0 else (40 * s, 88 * s)
    c.polygon([(tip, 60 * s), (back, 32 * s), (back, 88 * s)], (255, 255, 255))
    return c


# --------------------------------------------------------------- boards ----

def board(index):
    """The stand the archer shoots from, its carpet in the skin's colour. Nothing on it stands
    higher than the deck: the camera looks over the archer's shoulder from behind the stand. The stone
    base rises a little out of the ground: a top flush with the ground's would flicker in stripes of both."""
    shirt = SKINS[index][1]
    wood, stone = "#7a5230", "#8d949c"
    children = [
        {"name": "Base", "layer": "Ground", "components": [
            {"type": "MeshRenderer", "mesh": "Box", "size": [2.6, 0.53, 2.6], "center": [0, -0.235, 0],
             "material": {"color": stone}}]},
        {"name": "Deck", "layer": "Ground", "components": [
            {"type": "MeshRenderer", "mesh": "Box", "size": [2.2, 0.06, 2.2], "center": [0, 0.03, 0],
             "material": {"color": wood}}]},
        {"name": "Carpet", "layer": "Ground", "components": [
            {"type": "MeshRenderer", "mesh": "Box", "size": [1.2, 0.02, 1.6], "center": [0, 0.07, 0],
             "material": {"color": shirt}}]},
    ]
    return {"name": f"Board{index + 1}", "position": ARCHER_SPOT, "children": children}


def main():
    args = cli.arguments(__doc__)
    written = 0
    for i in range(len(BOWS)):
        bow_picture(i).write(args.assets / "Balls" / f"ball{i + 1}.png")
        written += 1
    for i in range(len(SKINS)):
        skin_picture(i).write(args.assets / "Skins" / f"skin{i + 1}.png")
        write_json(args.assets / "Boards" / f"{i + 1}.json", board(i))
        written += 2
    padlock_picture().write(args.assets / "Skins" / "Padlock.png")
    page_arrow_picture(1).write(args.assets / "Skins" / "PageNext.png")
    page_arrow_picture(-1).write(args.assets / "Skins" / "PagePrevious.png")
    written += 3
    print(f"wrote {written} files in {args.assets}/Balls, Skins and Boards")


if __name__ == "__main__":
    main()
