#!/usr/bin/env python3
"""Writes the "Avatar" scene (assets/Scenes/Avatar.json), the skin and bow
selection screen, and the pictures only it uses (assets/Skins/Screen/*.png).

Two collections, one shown at a time: ten skin tiles, and eighteen bow
tiles on two pages of nine that the "BallPages" animator slides between.
Every tile has a check mark and (but the first) a lock whose second child
is the price label; a skin lock's third child is the level label. Four
panels: not enough coins and buy, for skins and for bows. The page arrows
carry their tap pulse and bobbing cue, the video button its attention
shake, and the coins it pays fly to the counter. Run tools.skins.make_skins first: the tiles show its pictures.
Layout is for the 1080x1920 portrait reference; (0, 0) is the centre of
the parent, y up.

    python3 -m tools.scenes.make_avatar [--assets DIR]
"""
from tools.contentkit import cli
from tools.contentkit.files import write_json
from tools.contentkit.palette import (BLUE, BLUE_DARK, GOLD, GREEN, GREEN_DARK, INK, NIGHT, PANEL, PURPLE, PURPLE_DARK,
                                      RED, RED_DARK, SLATE, SLATE_DARK, SOFT, WHITE, rgba)
from tools.contentkit.ui import button, coin_counter, image, node, rect, stretch, text
from tools.scenes.make_gameplay import SAFE_AREA, SOUNDS, coin_flight
from tools.scenes.make_gameplay import label as shared_label
from tools.scenes.ui_sprites import Sprites
from tools.skins.skin_table import BOWS, SKINS

TILE = "#2b4170"

SCREEN = "#screen"
ROOT = "Canvas"
SKIN_TILE = 280
BOW_TILE = 280
SKIN_TOP = 400  # the centre of the first row of skin tiles
BOW_TOP = 370
PAGE_WIDTH = 1080  # the "BallPages" clips move the pages by one reference width
PAGE_SIZE = 9

sprites = None  # set in main()


def label(name, value, pos, size, font, colour=WHITE, align="MiddleCenter"):
    """One bold label without a shadow, as every text of this screen is."""
    return shared_label(name, value, pos, size, font, colour, bold=True, align=align)[0]


def push_button(name, caption, pos, size, face, base, calls, font=60, components=(), children=(), anchor=(0.5, 0.5)):
    w, h = size
    shape = sprites.rounded(w, h, min(h // 2, 60))
    return node(name, rect(pos, size, anchor), [button(*calls), *components], [
        node("Base", rect((0, -10), size), [image(base, shape)]),
        node("Face", rect((0, 0), size), [image(face, shape, raycast=True)]),
        label("Label", caption, (0, 4), (w - 30, h - 20), font),
        *children,
    ])


def round_button(name, symbol, pos, diameter, face, base, calls, anchor=(0.5, 0.5)):
    circle = sprites.circle()
    return node(name, rect(pos, (diameter, diameter), anchor), [button(*calls)], [
        node("Base", rect((0, -10), (diameter, diameter)), [image(base, circle)]),
        node("Face", rect((0, 0), (diameter, diameter)), [image(face, circle, raycast=True)]),
        label("Symbol", symbol, (0, 2), (diameter, diameter), diameter // 2),
    ])


def check_mark(size):
    return node("Check", rect((size / 2 - 40, size / 2 - 40), (84, 84)), [image(GREEN, sprites.circle())],
                [label("Mark", "✔", (0, 2), (84, 84), 50)], active=False)


def price(pos):
    """The price label of a lock, a coin before it."""
    return node("Price", rect(pos, (160, 64)), [text("0", 50, GOLD, True, "MiddleLeft")], [
        node("Coin", rect((-112, 0), (52, 52)), [image(WHITE, sprites.coin())]),
    ])


def lock(size, with_level, shown):
    """Child 0 the padlock (and the level caption), child 1 the price, child 2 the level."""
    shade = sprites.rounded(size, size, 36)
    # The padlock spans the lock, so its caption is placed in the lock's own terms.
    padlock = [node("Icon", rect((0, 62), (96, 96)), [image(WHITE, "Skins/Padlock")])]
    if with_level:
        padlock.append(label("LevelCaption", "LEVEL", (-55, -84), (150, 54), 36, SOFT, "MiddleRight"))
    children = [
        node("Padlock", rect((0, 0), (size, size)), children=padlock),
        price((30, -18 if with_level else -30)),
    ]
    if with_level:
        children.append(label("Level", "0", (87, -84), (110, 54), 40, WHITE, "MiddleLeft"))
    return node("Lock", rect((0, 0), (size, size)), [image(rgba(INK, 0.55), shade)], children, active=shown)


def tile(path, index, picture, size, caption, method, locked, pos):
    """A tile's button calls its own SelectionTile, which knows the index."""
    face = sprites.rounded(size, size, 36)
    children = [
        node("Picture", rect((0, 18), (size - 70, size - 70)), [image(WHITE, picture)]),
        label("Name", caption, (0, -size / 2 + 34), (size - 20, 50), 34, SOFT),
        check_mark(size),
        lock(size, method == "SetIndex", locked),
    ]
    return node(path.rsplit("/", 1)[-1], rect(pos, (size, size)), [
        image(TILE, face, raycast=True),
        button((f"{ROOT}/{path}", method)),
        {"type": "SelectionTile", "screen": SCREEN, "index": index},
    ], children)


def tile_position(k, size, top):
    gap = size + 36
    return (-gap + gap * (k % 3), top - gap * (k // 3))


def skins():
    tiles = []
    for i, (name, *_rest) in enumerate(SKINS):
        # The tenth sits alone in the middle of the last row.
        pos = tile_position(i, SKIN_TILE, SKIN_TOP)
        pos = pos if i < 9 else (0, pos[1])
        tiles.append(tile(f"Skins/Grid/Skin{i}", i, f"Skins/skin{i + 1}", SKIN_TILE, name, "SetIndex", i > 0, pos))
    return node("Skins", stretch(), children=[
        node("Grid", rect((0, 0), (1080, 1400)), children=tiles),
    ])


def bows():
    pages = []
    for p in range(2):
        tiles = []
        for i in range(p * PAGE_SIZE, (p + 1) * PAGE_SIZE):
            tiles.append(tile(f"Bows/Pages/Page{p + 1}/Bow{i}", i, f"Balls/ball{i + 1}", BOW_TILE, BOWS[i][0], "SetMe",
                              i > 0, tile_position(i % PAGE_SIZE, BOW_TILE, BOW_TOP)))
        pages.append(node(f"Page{p + 1}", rect((p * PAGE_WIDTH, 0), (0, 0), (0, 0), (1, 1)), children=tiles))
    arrows = [page_arrow("Previous", -330, "PreviousBall"), page_arrow("Next", 330, "NextBall")]
    return node("Bows", stretch(), active=False, children=[
        # The bow in use, as the rest of the game shows it.
        node("Selected", rect((0, 580), (900, 110)), [image(rgba(INK, 0.6), sprites.rounded(900, 120, 60))], [
            label("Caption", "YOUR BOW", (-200, 0), (360, 90), 44, SOFT),
            node("Picture", rect((150, 0), (110, 110)), [image(WHITE, "Balls/ball1"), {"type": "OnBallChange"}]),
        ]),
        node("Pages", rect((0, 0), (0, 0), (0, 0), (1, 1)),
             [{"type": "Animator", "controller": "Animations/BallPages"}], pages),
        *arrows,
    ])


def page_arrow(name, x, method):
    # The picture carries its colour: the screen tints it white, or faint where the arrow leads nowhere.
    return node(name, rect((x, -545), (130, 130)), [
        image(WHITE, f"Skins/Page{name}", raycast=True), button((SCREEN, method)),
        {"type": "TapOnClick"}, {"type": "DirectionAttansion", "displacement": 14, "speed": 40},
    ])


def tabs():
    # Under the top bar, in the safe area too.
    return node("Tabs", stretch(), [SAFE_AREA], children=[
        push_button("SkinsTab", "SKINS", (-225, -240), (420, 120), BLUE, BLUE_DARK, [(SCREEN, "HideBall")], font=56,
                    anchor=(0.5, 1)),
        push_button("BowsTab", "BOWS", (225, -240), (420, 120), PURPLE, PURPLE_DARK, [(SCREEN, "ShowBall")], font=56,
                    anchor=(0.5, 1)),
    ])


def dim():
    return node("Dim", stretch(), [image(rgba("#050914", 0.72), raycast=True)])


def panel(name, title, ribbon, ribbon_dark, content):
    w, h = 840, 700
    face = sprites.rounded(w, h, 56)
    return node(name, stretch(), active=False, children=[dim(), node("Panel", rect((0, 0), (w, h)), children=[
        node("Shadow", rect((0, -18), (w, h)), [image(rgba("#000000", 0.35), face)]),
        node("Face", rect((0, 0), (w, h)), [image(PANEL, face, raycast=True)]),
        node("Header", rect((0, h / 2), (640, 140)), [image(ribbon, sprites.rounded(640, 140, 60))],
             # 60 points, smaller for a title that would not fit the ribbon on one line.
             [label("Title", title, (0, 4), (600, 120), min(60, int(600 / (0.78 * len(title)))))]),
        *content,
    ])])


def not_enough(name, what, ok_method):
    return panel(name, "NOT ENOUGH COINS", RED, RED_DARK, [
        label("Message", f"Not enough coins for this {what}.\nWatch a video for 100 coins!", (0, 90),
              (760, 200), 42),
        push_button("OkButton", "OK", (0, -170), (400, 140), GREEN, GREEN_DARK, [(SCREEN, ok_method)]),
    ])


def confirm(name, what, yes, no):
    """The two price labels: a shadow and the price over it."""
    return panel(name, f"UNLOCK {what}", BLUE, BLUE_DARK, [
        label("Question", f"Unlock this {what.lower()} for", (0, 160), (760, 80), 46),
        node("CoinIcon", rect((-140, 40), (100, 100)), [image(WHITE, sprites.coin())]),
        label("PriceShadow", "0", (84, 34), (300, 120), 96, rgba("#000000", 0.45), "MiddleLeft"),
        label("Price", "0", (80, 40), (300, 120), 96, GOLD, "MiddleLeft"),
        push_button("YesButton", "UNLOCK", (-190, -190), (320, 140), GREEN, GREEN_DARK, [(SCREEN, yes)], font=54),
        push_button("NoButton", "NO", (190, -190), (320, 140), SLATE, SLATE_DARK, [(SCREEN, no)], font=54),
    ])


def screen_component():
    skin_tiles = [f"{ROOT}/Skins/Grid/Skin{i}" for i in range(len(SKINS))]
    bow_tiles = [f"{ROOT}/Bows/Pages/Page{i // PAGE_SIZE + 1}/Bow{i}" for i in range(len(BOWS))]
    return {
        "type": "CharacterSelection",
        "skinCollection": f"{ROOT}/Skins", "bowCollection": f"{ROOT}/Bows",
        "skinInfo": f"{ROOT}/SkinInfo", "skinConfirm": f"{ROOT}/SkinConfirm",
        "bowInfo": f"{ROOT}/BowInfo", "bowConfirm": f"{ROOT}/BowConfirm",
        "ballAnim": f"{ROOT}/Bows/Pages",
        "preBallImg": f"{ROOT}/Bows/Previous", "nxtBallImg": f"{ROOT}/Bows/Next",
        "preBallBtn": f"{ROOT}/Bows/Previous", "nxtBallBtn": f"{ROOT}/Bows/Next",
        "bawMessage": [f"{ROOT}/BowConfirm/Panel/PriceShadow", f"{ROOT}/BowConfirm/Panel/Price"],
        "lockImg": [f"{t}/Lock" for t in bow_tiles], "checkImg": [f"{t}/Check" for t in bow_tiles],
        "allLockCharacter": [f"{t}/Lock" for t in skin_tiles],
        "allCheckCharacter": [f"{t}/Check" for t in skin_tiles],
        "preDir": f"{ROOT}/Bows/Previous", "nxtDir": f"{ROOT}/Bows/Next",
        "preTap": f"{ROOT}/Bows/Previous", "nxtTap": f"{ROOT}/Bows/Next",
        "origin": f"{ROOT}/VideoButton", "dest": f"{ROOT}/TopBar/Coins/CoinIcon",
        "btn": f"{ROOT}/VideoButton", "videoBtn": f"{ROOT}/VideoButton",
        "skinMessage": [f"{ROOT}/SkinConfirm/Panel/PriceShadow", f"{ROOT}/SkinConfirm/Panel/Price"],
    }


def top_bar():
    """What sits along the top, kept in the screen's safe area."""
    return node("TopBar", stretch(), [SAFE_AREA], [
        round_button("BackButton", "◀", (100, -100), 120, SLATE, SLATE_DARK, [(SCREEN, "GoHome")], anchor=(0, 1)),
        shared_label("Title", "ARMOURY", (-70, -100), (420, 110), 66, GOLD, bold=True, anchor=(0.5, 1))[0],
        coin_counter(sprites, shown="0"),
    ])


def scene():
    canvas = node(ROOT, None, [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ], [
        node("Background", stretch(), [image(NIGHT, raycast=True)]),
        node("Glow", rect((0, 200), (1500, 1500)), [image(rgba("#1e3566", 0.7), sprites.circle())]),
        top_bar(),
        tabs(),
        skins(),
        bows(),
        push_button("VideoButton", "▶  +100 COINS", (0, -820), (620, 140), PURPLE, PURPLE_DARK,
                    [(SCREEN, "WatchVideoAddCoins")], font=56,
                    components=[{"type": "Attansion", "displacement": 30, "speed": 300}]),
        not_enough("SkinInfo", "skin", "OK"),
        confirm("SkinConfirm", "SKIN", "Yes", "No"),
        not_enough("BowInfo", "bow", "OkInfoBall"),
        confirm("BowConfirm", "BOW", "UnlockBallConfirm", "UnlockBallCancel"),
        coin_flight(ROOT, sprites.coin()),
    ])
    return {"objects": [
        node("Screen", components=[screen_component(), {"type": "AdManager"}], id="screen"),
        canvas,
        # The first copy of the sound effects persists; this one is for opening the screen on its own.
        node("AudioManager", components=[
            {"type": "AudioManager", "allClips": [f"sounds/{s}" for s in SOUNDS], "audioSource": "AudioManager"},
            {"type": "AudioSource", "playOnAwake": False},
        ]),
    ]}


def main():
    global sprites
    args = cli.arguments(__doc__)
    sprites = Sprites(args.assets, folder="Skins/Screen")
    data = scene()
    out = args.assets / "Scenes" / "Avatar.json"
    write_json(out, data, ensure_ascii=False)
    made = sprites.write()
    print(f"wrote {out} and {len(made)} pictures in {args.assets / sprites.folder}")


if __name__ == "__main__":
    main()
