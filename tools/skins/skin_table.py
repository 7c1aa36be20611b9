"""The looks of the ten character skins and the eighteen bows, in one place:
the skin tiles, the boards, the bow pictures and the archer's bow looks are all
drawn from these tables. Indexed like the selection screen (skin 0, bow 0
first).
"""

# name, shirt, trousers, skin tone, hair, headwear (drawn on the tile and the board's banner)
SKINS = [
    ("RANGER", "#2f6fd6", "#2b2f3a", "#f1c27d", "#3b2a1a", "none"),
    ("HUNTER", "#d63a2f", "#3a2b2b", "#e0ac69", "#1a1a1a", "headband"),
    ("SCOUT", "#2fa866", "#30402f", "#c68642", "#2a1d12", "hood"),
    ("SENTRY", "#e8b83a", "#4a3b25", "#f1c27d", "#7a4a1c", "helmet"),
    ("MYSTIC", "#8a4fd6", "#2b2540", "#8d5524", "#101010", "wizard"),
    ("TIDE", "#1fb5c4", "#1f3640", "#ffdbac", "#c9a227", "bandana"),
    ("EMBER", "#f07b2f", "#3a3a3a", "#e0ac69", "#5a2d0c", "mohawk"),
    ("BLOSSOM", "#e0479e", "#402536", "#c68642", "#1a1a1a", "flower"),
    ("KNIGHT", "#5a6b7a", "#22262b", "#f1c27d", "#9a9a9a", "visor"),
    ("SHADOW", "#202020", "#111111", "#ffdbac", "#b01a1a", "crown"),
]

# The colours a portrait paints besides the skin's own, which the archer in play wears too
# (tools/scenes/make_player_rig.py): RGB, or a shade of a skin colour as (colour name, amount) for
# canvas.shade.
PORTRAIT = {
    "strap": (90, 60, 30),  # the quiver's strap across the chest
    "eyes": (25, 25, 30),
    "collar": ("shirt", -0.25),
    "neck": ("tone", -0.12),
    "mouth": ("tone", -0.45),
    "hood": ("shirt", -0.3),
    "headband": (230, 230, 230),
    "helmet": (244, 196, 48),
    "helmet rim": ((244, 196, 48), -0.35),
    "wizard brim": ("shirt", -0.35),
    "wizard star": (244, 196, 48),
    "bandana": (220, 40, 60),
    "bandana dots": (255, 255, 255),
    "mohawk": (240, 90, 30),
    "mohawk dark": ((240, 90, 30), -0.1),
    "petal": (255, 240, 250),
    "flower heart": (255, 200, 40),
    "visor": (150, 160, 172),
    "visor slit": (30, 34, 40),
    "plume": (200, 40, 40),
    "crown": (244, 196, 48),
    "crown gem": (220, 30, 50),
}

# name, limb, grip, string, accent, shape, curve
#   shape: "long" (a plain arc), "recurve" (tips bent forward), "compound" (wheels at the tips),
#          "horn" (thick at the grip, thin tips), "crescent" (a deep moon)
#   curve: how far the middle of the limbs stands from the string, as a share of the bow's height
BOWS = [
    ("WOOD", "#8a5a2b", "#3b2414", "#efe6d2", "#c9a46a", "long", 0.22),
    ("OAK", "#6b4423", "#2a1a0e", "#efe6d2", "#a0522d", "recurve", 0.20),
    ("BIRCH", "#e8dcc0", "#6b4f33", "#fff8e6", "#3a3a3a", "long", 0.26),
    ("HUNTER", "#3f5f2a", "#1f2d16", "#d8e8c8", "#8fbf5a", "recurve", 0.24),
    ("IRON", "#7d8791", "#30363c", "#f2f2f2", "#c0c8d0", "compound", 0.16),
    ("CRIMSON", "#b3202c", "#4a0d12", "#ffe0e0", "#ff8a8a", "horn", 0.22),
    ("OCEAN", "#1f78b4", "#0d3350", "#d8f0ff", "#7fd3ff", "crescent", 0.30),
    ("JADE", "#1e9e6a", "#0b4a31", "#e0fff0", "#7dffc4", "recurve", 0.28),
    ("SUN", "#f4b400", "#7a5200", "#fff6cc", "#fff09a", "horn", 0.25),
    ("VIOLET", "#7b3fd0", "#321a57", "#f0e0ff", "#c9a6ff", "crescent", 0.32),
    ("FROST", "#a8e6ff", "#2e6f8e", "#ffffff", "#ffffff", "compound", 0.18),
    ("LAVA", "#ff5a1f", "#3d0f00", "#ffd9b3", "#ffd000", "horn", 0.27),
    ("BONE", "#f2ead8", "#8c7b5a", "#ffffff", "#c23b22", "long", 0.30),
    ("NIGHT", "#2a2f4a", "#0c0e18", "#9fb4ff", "#5c7cff", "compound", 0.20),
    ("ROSE", "#ff6fae", "#7a1f4a", "#ffe6f2", "#ffffff", "recurve", 0.30),
    ("DRAGON", "#2e8b3a", "#5a1010", "#ffe8a0", "#ff3b30", "crescent", 0.26),
    ("STORM", "#4a5a6a", "#1a222a", "#e8f6ff", "#ffe14a", "horn", 0.32),
    ("GOLD", "#d4a017", "#5c3d00", "#fffbe6", "#ffffff", "compound", 0.22),
]


def rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


SKIN_COLOURS = {"shirt": 1, "trousers": 2, "tone": 3, "hair": 4}  # columns of SKINS


def portrait_colour(name, skin, shade):
    """A skin colour by its column's name or PORTRAIT[name], as RGB for the skin row `skin`; `shade` is
    canvas.shade."""
    if name in SKIN_COLOURS:
        return rgb(skin[SKIN_COLOURS[name]])
    colour = PORTRAIT[name]
    if len(colour) == 3:
        return colour
    base, amount = colour
    return shade(rgb(skin[SKIN_COLOURS[base]]) if isinstance(base, str) else base, amount)
