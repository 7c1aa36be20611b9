#!/usr/bin/env python3
"""Writes the "ChestScene" scene (assets/Scenes/ChestScene.json), the economy
templates the scenes that show rewards include, and their pictures
(assets/UI/Economy/*.png):

- UI/EconomyHud: a canvas over the screen with the coin flight
  (ShowCoinAdded, eight coins), the key flight (ShowKeyAdded, five keys) and
  the rising text (textUp). Include it once per scene as a root object.
- UI/CoinReceived: the "+amount" pop-up (ShowCoinReceived), which the
  "GamePlay" scene keeps on its persistent overlay.
- UI/KeyDisplay: a row of three key slots with the key count (GemsManager).

The chest scene drops the chest rig (Animations/Rigs/Chest) onto a
pedestal, opens it, flies the coins to the counter and offers a repeat
opening; the Chest component times it all. It reuses the GamePlay
generator's layout helpers and palette, so both screens look alike.

    python3 -m tools.scenes.make_chest [--assets DIR]
"""
import math

from tools.contentkit import cli
from tools.contentkit.files import write_json
from tools.contentkit.palette import (AMBER, GOLD, INK, NIGHT, ORANGE_DARK, PURPLE, PURPLE_DARK, SLATE, SLATE_DARK,
                                      SOFT, WHITE, rgba)
from tools.contentkit.ui import coin_counter, image, node, rect, stretch, text
from tools.contentkit.world import mesh
from tools.scenes import make_gameplay as gp
from tools.scenes.make_gameplay import SOUNDS, label, modal, push_button
from tools.scenes.ui_sprites import Sprites, coverage, mix, white

CHEST_ID = "#chest"
COIN_PICTURES = 8
KEY_PICTURES = 5

economy_sprites = None  # pictures of this generator, under UI/Economy


def key_distance(x, y, size):
    """Signed distance (positive inside) of a key lying along the picture's width."""
    s = size / 128
    cx, cy = 36 * s, 64 * s
    r = math.hypot(x - cx, y - cy)
    ring = min(27 * s - r, r - 12 * s)
    shaft = min(x - 58 * s, 120 * s - x, 7 * s - abs(y - 64 * s))
    teeth = max(min(x - 96 * s, 106 * s - x, y - 64 * s, 90 * s - y),
                min(x - 110 * s, 120 * s - x, y - 64 * s, 84 * s - y))
    return max(ring, shaft, teeth)


class EconomySprites(Sprites):
    def key(self):
        """A golden key with a darker rim."""
        size = 128
        face, rim, shine = (255, 196, 36), (176, 112, 0), (255, 236, 150)

        def pixel(x, y):
            d = key_distance(x + 0.5, y + 0.5, size)
            a = coverage(d)
            if a <= 0:
                return (0, 0, 0, 0)
            colour = rim if d < 3.5 else (mix(face, shine, 0.6) if y < 58 else face)
            return colour + (int(a * 255),)

        return self._make("Key", size, size, pixel)

    def key_slot(self):
        """The key's shape in white, tinted by the scene: an empty slot."""
        size = 128

        def pixel(x, y):
            return white(coverage(key_distance(x + 0.5, y + 0.5, size)))

        return self._make("KeySlot", size, size, pixel)


class SharedFirst(Sprites):
    """The GamePlay generator's pictures where it already made them (under UI/);
    the shapes only these screens use go under UI/Economy, written here."""

    def __init__(self, asset_dir):
        super().__init__(asset_dir, folder="UI/Economy")

    def _shared(self, name):
        return (self.asset_dir / "UI" / f"{name}.png").exists()

    def _make(self, name, width, height, pixel):
        if self._shared(name):
            return f"UI/{name}"
        return super()._make(name, width, height, pixel)


# ---- templates ----

def key_display(name="KeyDisplay", pos=(0, 0), anchor=(0.5, 0.5)):
    """Three slots; the key in a slot shows when the count reaches it."""
    pill = gp.sprites.rounded(330, 104, 52)
    slots = []
    for i in range(3):
        slots.append(node(f"Slot{i}", rect((-100 + 100 * i, 0), (88, 88)),
                          [image(rgba(SLATE_DARK, 0.9), economy_sprites.key_slot())],
                          [node("Key", rect((0, 0), (88, 88)), [image(WHITE, economy_sprites.key())], active=False,
                                id=f"key{i}")]))
    return node(name, rect(pos, (330, 104), anchor), [
        image(rgba(INK, 0.85), pill),
        {"type": "GemsManager", "allKeys": [f"#key{i}" for i in range(3)], "Animate": True},
    ], slots)


def coin_received():
    """The "+amount" pop-up; it lives on the object that persists across scene loads."""
    return node("CoinReceived", stretch(), [{"type": "ShowCoinReceived", "display": "#received"}], active=False,
                children=[
                    node("Card", rect((0, 120), (560, 220)), [image(rgba(INK, 0.92), gp.sprites.rounded(560, 220, 60))],
                         [node("Coin", rect((-150, 0), (130, 130)), [image(WHITE, gp.sprites.coin())]),
                          node("Amount", rect((60, 0), (300, 160)), [text("+0", 110, GOLD, True, "MiddleLeft")],
                               id="received")]),
                ])


def economy_hud():
    """The flights and pop-ups, on a canvas over the scene's own user interface."""
    coins = [node(f"Coin{i}", rect((0, 0), (84, 84)), [image(WHITE, gp.sprites.coin())], active=False,
                  id=f"coin{i}") for i in range(COIN_PICTURES)]
    keys = [node(f"Key{i}", rect((0, 0), (96, 96)), [image(WHITE, economy_sprites.key())], active=False,
                 id=f"flyingKey{i}") for i in range(KEY_PICTURES)]
    rising = node("TextUp", rect((0, 0), (500, 120)), [text("+1", 72, WHITE, True), {"type": "textUp"}])
    return node("EconomyHud", None, [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 40, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ], [
        node("CoinFlight", stretch(), [{"type": "ShowCoinAdded", "allParticle": [f"#coin{i}" for i in range(COIN_PICTURES)]}],
             coins),
        node("KeyFlight", stretch(), [{"type": "ShowKeyAdded", "allParticle": [f"#flyingKey{i}" for i in range(KEY_PICTURES)]}],
             keys),
        rising,
    ])


# ---- the chest scene ----

WOOD, WOOD_DARK, BAND, TREASURE = "#9c5a2c", "#6e3b1a", "#ffc43d", "#ffd75e"


def chest():
    """The rig's box and lid with their wood, bands and lock. The lid's hinge is
    at the back (-z); the camera looks from the front (+z)."""
    body = [
        node("Body", position=[0, 0.25, 0], components=[mesh("Box", WOOD, (1.0, 0.5, 0.6))]),
        node("BandLeft", position=[-0.3, 0.25, 0], components=[mesh("Box", BAND, (0.08, 0.52, 0.62))]),
        node("BandRight", position=[0.3, 0.25, 0], components=[mesh("Box", BAND, (0.08, 0.52, 0.62))]),
        node("Lock", position=[0, 0.4, 0.31], components=[mesh("Box", BAND, (0.16, 0.2, 0.04))]),
        node("Treasure", position=[0, 0.47, 0], components=[mesh("Box", TREASURE, (0.88, 0.06, 0.5), unlit=True)]),
    ]
    lid = [
        node("LidTop", position=[0, 0.09, 0.3], components=[mesh("Box", WOOD_DARK, (1.02, 0.18, 0.62))]),
        node("LidBandLeft", position=[-0.3, 0.09, 0.3], components=[mesh("Box", BAND, (0.08, 0.2, 0.64))]),
        node("LidBandRight", position=[0.3, 0.09, 0.3], components=[mesh("Box", BAND, (0.08, 0.2, 0.64))]),
    ]
    return {"name": "Chest", "template": "Animations/Rigs/Chest", "active": False, "id": "chestRig",
            "components": [{"type": "Animator", "enabled": False}],
            "overrides": {"Box": {"children": body}, "Box/Lid": {"children": lid}}}


def offer_panel():
    content = [
        node("Emblem", rect((0, 150), (220, 220)), [image(WHITE, economy_sprites.key())]),
        *label("Message", "Watch a video to open\nthe chest once more!", (0, -20), (760, 160), 52, WHITE, True),
        push_button("OpenAgainButton", "▶  OPEN AGAIN", (0, -200), (640, 150), PURPLE, PURPLE_DARK,
                    [(CHEST_ID, "InitToUse")], font=58),
        push_button("NoThanksButton", "NO, THANKS", (0, -370), (420, 100), SLATE, SLATE_DARK,
                    [(CHEST_ID, "MainScreen")], font=44),
    ]
    return modal("Offer", (900, 1000), "+100 COINS!", AMBER, ORANGE_DARK, content)


def chest_scene():
    canvas = node("Canvas", None, [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ], [
        # The bar's band reaches up over the notch; the counter stays in the safe area.
        node("TopBar", stretch(), [gp.SAFE_AREA], [
            node("Band", rect((0, gp.BLEED), (0, 220 + gp.BLEED), (0, 1), (1, 1), (0.5, 1)), [image(rgba(INK, 0.45))]),
            coin_counter(gp.sprites, animate=True),
        ]),
        node("Caption", rect((0, -420), (1000, 260), (0.5, 1)), active=False, children=[
            *label("Title", "CHEST UNLOCKED!", (0, 50), (1000, 150), 80, GOLD, True, shadow=True),
            *label("Subtitle", "three keys open it", (0, -60), (900, 70), 48, SOFT),
        ], id="caption"),
        key_display("Keys", (0, -575), (0.5, 1)) | {"active": False, "id": "keys"},
        offer_panel(),
    ])
    return {"objects": [
        node("Main Camera", tag="MainCamera", position=[0, 2.3, 4.6], rotation=[22, 180, 0],
             components=[{"type": "Camera", "fieldOfView": 50, "clearFlags": 1, "backgroundColor": NIGHT}]),
        node("Sun", rotation=[50, 150, 0], components=[{"type": "Light", "intensity": 1.15}]),
        node("Pedestal", position=[0, -0.12, 0], components=[mesh("Cylinder", "#2d4373", (1.7, 0.48, 1.7))]),
        node("Glow", position=[0, 1.2, -2.5], components=[mesh("Sphere", "#1e3566", (4.5, 4.5, 0.1), unlit=True)]),
        chest(),
        # The coins leave from the open chest's treasure.
        node("CoinsBegin", position=[0, 0.55, 0], id="coinsBegin"),
        node("ChestController", id="chest", components=[
            {"type": "Chest", "CHEST": "#chestRig", "KEYS": "#keys", "TXT": "#caption", "anim": "#chestRig",
             "begin": "#coinsBegin", "end": "Canvas/TopBar/Coins/CoinIcon", "offer": "Canvas/Offer"},
            {"type": "AdManager"},
        ]),
        canvas,
        {"name": "EconomyHud", "template": "UI/EconomyHud"},
        # Sound for a run that starts here; the copy from "GamePlay" stays when there is one.
        node("AudioManager", components=[
            {"type": "AudioManager", "allClips": [f"sounds/{s}" for s in SOUNDS], "audioSource": "AudioManager"},
            {"type": "AudioSource", "playOnAwake": False},
        ]),
    ]}


def main():
    global economy_sprites
    args = cli.arguments(__doc__)
    gp.sprites = SharedFirst(args.assets)
    economy_sprites = EconomySprites(args.assets, folder="UI/Economy")
    outputs = {
        "UI/EconomyHud.json": economy_hud(),
        "UI/CoinReceived.json": coin_received(),
        "UI/KeyDisplay.json": key_display(),
        "Scenes/ChestScene.json": chest_scene(),
    }
    for name, data in outputs.items():
        write_json(args.assets / name, data, ensure_ascii=False)
    made = economy_sprites.write() + gp.sprites.write()
    print(f"wrote {', '.join(outputs)} and {len(made)} pictures in {args.assets / 'UI/Economy'}")


if __name__ == "__main__":
    main()
