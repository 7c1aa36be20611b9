#!/usr/bin/env python3
"""Writes the "GamePlay" scene (assets/Scenes/GamePlay.json), the confetti
pieces its win panel rains (assets/UI/Confetti/*.json) and the pictures its
user interface uses (assets/UI/*.png).

The scene is the home screen and the level at once: the home screen, the
play overlay, the result, pause, quit, greeting, daily-reward, rate and
settings panels, the banners, the toast, the video pop-ups, the manager that
runs the level, the play area the stage loads into, and the objects that
persist across scene loads (ads, analytics, sound, music). Layout is for the
1080x1920 portrait reference; (0, 0) is the centre of the parent, y up.

    python3 -m tools.scenes.make_gameplay [--assets DIR]
"""
from tools.contentkit import cli
from tools.contentkit.files import write_json
from tools.contentkit.strings import key_of
from tools.contentkit.palette import (AMBER, BLUE, BLUE_DARK, GOLD, GREEN, GREEN_DARK, INK, NAVY, NIGHT, ORANGE,
                                      ORANGE_DARK, PANEL, PINK, PURPLE, PURPLE_DARK, RED, RED_DARK, SLATE, SLATE_DARK,
                                      SOFT, WHITE, rgba)
from tools.contentkit.ui import button, calls, coin_counter, image, node, rect, stretch, text
from tools.scenes.make_player_rig import ARROW_CAMERA_FOV, RIG_ROOT
from tools.scenes.ui_sprites import Sprites

# ---- the stages' sky ----
SKY_ZENITH = "#3a78d8"
SKY_HORIZON = "#cfe4f6"
FOG_START = 70
FOG_END = 260

MANAGER = "#manager"
POPUPS = "#popups"
WIN_REPLAY = "#winreplay"
STAR_DIM = "#3a4a70"

sprites = None  # set in main()


# Screens lay out what a player taps or reads in the screen's safe area (SafeArea on their root); their
# backdrops reach this far past its top and bottom, over any phone's notch and rounded corners.
BLEED = 240
SAFE_AREA = {"type": "SafeArea"}


def bleed():
    return rect((0, 0), (0, 2 * BLEED), (0, 0), (1, 1))


def label(name, value, pos=(0, 0), size=(800, 120), font=48, colour=WHITE, bold=False, align="MiddleCenter",
          shadow=False, anchor=(0.5, 0.5), active=True, components=()):
    """A text; with a shadow, a dark copy sits under it first."""
    parts = []
    if shadow:
        parts.append(node(name + "Shadow", rect((pos[0], pos[1] - max(4, font // 16)), size, anchor),
                          [text(value, font, rgba("#000000", 0.45), bold, align)], active=active))
    parts.append(node(name, rect(pos, size, anchor), [text(value, font, colour, bold, align), *components],
                      active=active))
    return parts


def rounded_layers(w, h, radius, face, base=None, drop=12, shine=True):
    """The look of a raised rounded shape: a darker base under it, the face, a light sheen on top."""
    sprite = sprites.rounded(w, h, radius)
    layers = []
    if base:
        layers.append(node("Base", rect((0, -drop), (w, h)), [image(base, sprite)]))
    layers.append(node("Face", rect((0, 0), (w, h)), [image(face, sprite, raycast=True)]))
    if shine:
        # The face's own picture squeezed into its upper half: a faint gloss.
        layers.append(node("Shine", rect((0, h / 4 - 4), (w - 24, h // 2 - 6)), [image(rgba(WHITE, 0.14), sprite)]))
    return layers


def push_button(name, caption, pos, size, face, base, on_click, font=64, anchor=(0.5, 0.5), active=True,
                extra_children=(), extra_components=(), radius=None):
    w, h = size
    radius = radius if radius is not None else min(h // 2, 60)
    children = rounded_layers(w, h, radius, face, base)
    children.append(node("Label", rect((0, 4), (w - 30, h - 20)), [text(caption, font, WHITE, True)]))
    children.extend(extra_children)
    return node(name, rect(pos, size, anchor), [button(*on_click), TAP, *extra_components], children, active=active)


def round_button(name, symbol, pos, diameter, face, base, on_click, caption=None, anchor=(0.5, 0.5), font=None,
                 extra_children=(), extra_components=()):
    circle = sprites.circle()
    children = [
        node("Base", rect((0, -10), (diameter, diameter)), [image(base, circle)]),
        node("Face", rect((0, 0), (diameter, diameter)), [image(face, circle, raycast=True)]),
        node("Symbol", rect((0, 2), (diameter, diameter)), [text(symbol, font or diameter // 2, WHITE, True)]),
    ]
    if caption:
        children.append(node("Caption", rect((0, -diameter / 2 - 48), (diameter + 120, 60)),
                             [text(caption, 36, SOFT, True)]))
    children.extend(extra_children)
    return node(name, rect(pos, (diameter, diameter), anchor), [button(*on_click), TAP, *extra_components], children)


# Buttons pulse and click when tapped.
TAP = {"type": "TapOnClick"}


def dim(alpha=0.72):
    # Catches the pointer: nothing behind an open panel can be pressed. It fades in with its panel.
    return node("Dim", bleed(), [image(rgba("#050914", alpha), raycast=True),
                                   {"type": "ImageFadeOn", "max": alpha, "speed": 4, "onlyOnce": True}])


def panel(size, title, ribbon, ribbon_dark, content, pos=(0, 0), backdrop=()):
    """A raised panel with its title ribbon; `backdrop` draws over the panel's face but under the ribbon and
    the content."""
    w, h = size
    sprite = sprites.rounded(w, h, 56)
    ribbon_w = min(w - 120, 780)
    children = [
        node("Shadow", rect((0, -18), size), [image(rgba("#000000", 0.35), sprite)]),
        node("Face", rect((0, 0), size), [image(PANEL, sprite, raycast=True)]),
        node("Inner", rect((0, -40), (w - 48, h - 128)), [image(rgba(NAVY, 0.9), sprites.rounded(w - 48, h - 128, 40))]),
        *backdrop,
        node("Header", rect((0, h / 2), (ribbon_w, 150)),
             children=rounded_layers(ribbon_w, 150, 48, ribbon, ribbon_dark, drop=10) +
             label("Title", title, (0, 4), (ribbon_w - 40, 130), min(66, int(ribbon_w / (0.8 * len(title)))), WHITE,
                   True, shadow=True)),
    ]
    children.extend(content)
    return node("Panel", rect(pos, size), [{"type": "PopUpEffect"}], children=children)


def modal(name, size, title, ribbon, ribbon_dark, content, active=False, pos=(0, 0), extra=(), backdrop=(),
          components=()):
    return node(name, stretch(), [SAFE_AREA, *components],
                children=[dim(), panel(size, title, ribbon, ribbon_dark, content, pos, backdrop), *extra], active=active)


def star_row(name, pos, spacing, font, show, owner_path):
    """Three stars, dim until a StarsDisplay shows as many filled ones ("On") as there are stars."""
    stars = []
    for i in range(1, 4):
        size = (font + 40, font + 40)
        stars.append(node(f"Star{i}", rect(((i - 2) * spacing, 0), size), [text("★", font, STAR_DIM, True)], [
            *label("On", "★", (0, 0), size, font, GOLD, True, shadow=True, active=False)]))
    on = [f"{owner_path}/{name}/Star{i}/On" for i in range(1, 4)]
    return node(name, rect(pos, (3 * spacing + font, font + 40)),
                [{"type": "StarsDisplay", "show": show, "stars": on}], stars)


def star_total(pos):
    """The stars of every level added up, in a pill on the home screen."""
    pill = sprites.rounded(360, 100, 50)
    return node("StarTotal", rect(pos, (360, 100)), [image(rgba(INK, 0.8), pill),
                                                     {"type": "StarsDisplay", "show": "Total",
                                                      "total": "Canvas/Home/StarTotal/Value"}], [
        node("Icon", rect((-112, 2), (90, 90)), [text("★", 70, GOLD, True)]),
        node("Value", rect((-18, 0), (120, 90)), [text("0", 56, WHITE, True)]),
        node("Caption", rect((100, -2), (160, 60)), [text("STARS", 32, SOFT, True)]),
    ])


# ---- screens ----

def home():
    bottom = [("ShopButton", "★", "SKINS", BLUE, BLUE_DARK, "ShowShop"),
              ("LeaderBoardButton", "♛", "RANKS", PURPLE, PURPLE_DARK, "ShowLeaderBoard"),
              ("SettingsButton", "⚙", "SETTINGS", SLATE, SLATE_DARK, None),
              ("ShareButton", "❤", "SHARE", PINK, "#a02d6f", "Share")]
    row = []
    for i, (name, symbol, caption, face, base, method) in enumerate(bottom):
        pos = (-390 + 260 * i, -610)
        extra_children, extra_components, on_click = [], [], []
        if method:
            on_click = [(MANAGER, method)]
        if name == "SettingsButton":
            # No game operation opens the settings: the button switches the panel itself.
            extra_components = [{"type": "PanelToggle", "panel": "Canvas/Settings"}]
            on_click = [("Canvas/Home/SettingsButton", "Show")]
        if name == "ShopButton":
            extra_children = [node("NotificationIcon", rect((70, 70), (70, 70)), [image(RED, sprites.circle())],
                                   [node("Mark", rect((0, 2), (70, 70)), [text("!", 48, WHITE, True)])],
                                   active=False)]
        row.append(round_button(name, symbol, pos, 190, face, base, on_click, caption,
                                extra_children=extra_children, extra_components=extra_components))
    return node("Home", stretch(), [SAFE_AREA], children=[
        node("Background", bleed(), [image(NIGHT, raycast=True)]),
        node("Glow", rect((0, 330), (1500, 1500)), [image(rgba("#1e3566", 0.85), sprites.circle())]),
        node("GlowInner", rect((0, 330), (900, 900)), [image(rgba("#28457f", 0.7), sprites.circle())]),
        node("Emblem", rect((0, 300), (500, 500)), [image(WHITE, sprites.target())]),
        # An arrow in the bullseye: the picture turned round, its tip at the emblem's centre.
        node("EmblemArrow", rect((110, 410), (260, 260)), [image("#fff3d6", sprites.arrow())], rotation=[0, 0, 180]),
        *label("Title", "ARCHERY", (0, 720), (1000, 200), 168, GOLD, True, shadow=True),
        *label("Tagline", "Aim.  Release.  Hit.", (0, 590), (900, 70), 50, SOFT),
        coin_counter(sprites),
        key_display((0.5, 1), (0, -100)),  # between the quit button and the coins, clear of the title
        round_button("QuitButton", "✕", (100, -100), 110, RED, RED_DARK, [(MANAGER, "ShowQuit")], anchor=(0, 1),
                     font=56),
        node("LevelPanel", rect((0, -20), (640, 230)), [image(rgba(INK, 0.8), sprites.rounded(640, 230, 80)),
                                                          {"type": "FromTop"}], [
            round_button("PreviousButton", "◀", (-250, 0), 104, SLATE, SLATE_DARK, [(MANAGER, "Back")], font=44),
            node("LevelDisplay", rect((40, 52), (440, 110)), [text("LEVEL 1", 80, WHITE, True)]),
            # The level's world, written by its stage when it loads.
            node("WorldDisplay", rect((40, -14), (460, 60)), [text("", 42, GOLD, True)]),
            # The best stars of the level on show (a level played again through the button).
            star_row("Stars", (40, -72), 74, 56, "Level", "Canvas/Home/LevelPanel"),
        ]),
        push_button("PlayButton", "PLAY", (0, -250), (620, 200), GREEN, GREEN_DARK, [(MANAGER, "Play")], font=110,
                    radius=90, extra_components=[{"type": "HighLight"}]),
        star_total((0, -430)),
        *row,
    ])


# The play screen's controls swap sides for a left-handed player.
MIRROR = {"type": "LeftHandMirror"}


def play_screen():
    pill = sprites.rounded(300, 120, 60)
    return node("PlayScreen", stretch(), [SAFE_AREA], active=False, children=[
        play_overlay(),
        node("TopBar", rect((0, BLEED), (0, 250 + BLEED), (0, 1), (1, 1), (0.5, 1)),
             [image(rgba(INK, 0.45)), {"type": "FromTop"}]),
        round_button("PauseButton", "❚❚", (100, -120), 124, SLATE, SLATE_DARK, [(MANAGER, "Pause")], anchor=(0, 1),
                     font=50, extra_components=[MIRROR]),
        node("ArrowCounter", rect((-165, -120), (300, 120), (0.5, 1)),
             [image(rgba(INK, 0.8), pill), MIRROR, {"type": "LastArrowPulse"}], [
            node("Icon", rect((-95, 0), (84, 84)), [image(GOLD, sprites.arrow())]),
            node("Text", rect((40, 0), (190, 100)), [text("0/0", 62, WHITE, True)]),
        ]),
        node("TargetCounter", rect((165, -120), (300, 120), (0.5, 1)), [image(rgba(INK, 0.8), pill), MIRROR], [
            node("Icon", rect((-95, 0), (86, 86)), [image(WHITE, sprites.target())]),
            node("Text", rect((40, 0), (190, 100)), [text("0/0", 62, WHITE, True)]),
        ]),
        push_button("SkipButton", "SKIP ▶", (-135, -120), (210, 120), ORANGE, ORANGE_DARK, [(MANAGER, "Skip")],
                    font=44, anchor=(1, 1), extra_components=[MIRROR], extra_children=[
                        node("Hint", rect((0, -92), (240, 50)), [text("watch a video", 28, SOFT)])]),
        key_display((0.5, 1), (0, -330)),
        first_shot_hint(),
    ])


def first_shot_hint():
    """How to shoot, on the first level until the first arrow flies; it never catches a touch."""
    return node("FirstShotHint", rect((0, 430), (900, 120), (0.5, 0)),
                [image(rgba(INK, 0.6), sprites.rounded(900, 120, 60)), {"type": "FirstShotHint"}], [
                    node("Text", rect((0, 0), (860, 100)),
                         [text("DRAG TO AIM, RELEASE TO SHOOT", 44, WHITE, True),
                          {"type": "ImageFadeOn", "max": 1, "tougle": True, "wait": 1.2, "repeat": True,
                           "speed": 1.5}]),
                ])


def key_display(anchor, pos):
    return {"name": "Keys", "template": "UI/KeyDisplay",
            "components": [{"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
                            "anchoredPosition": list(pos)}]}


def play_overlay():
    # The touch rectangle and crosshair that aim the bow; first, so the bar's buttons draw over it.
    return {"name": "PlayOverlay", "template": "UI/PlayOverlay",
            "components": [{"type": "PlayerInteraction", "camera": "PlayerRig/ViewPivot/ViewRig",
                            "myArrow": "PlayerRig/Arrow", "playerArrow": "PlayerRig/Player/PlayerArrow"}]}


def level_complete():
    content = [
        star_row("Stars", (0, 350), 200, 140, "Earned", "Canvas/LevelComplete/Panel"),
        *label("RewardCaption", "REWARD", (0, 200), (600, 60), 44, SOFT, True),
        node("RewardCoin", rect((-150, 90), (120, 120)), [image(WHITE, sprites.coin())]),
        node("AddedCoins", rect((60, 90), (300, 140)), [text("+0", 112, GOLD, True, "MiddleLeft"),
                                                        {"type": "AnimateCurrency"}]),
        node("NewSkin", rect((0, -40), (620, 90)), [image(PINK, sprites.rounded(620, 90, 45))],
             [node("Text", rect((0, 2), (600, 80)), [text("NEW SKIN UNLOCKED!", 44, WHITE, True)])], active=False),
        push_button("VideoButton", "▶  +200 COINS", (0, -180), (640, 150), PURPLE, PURPLE_DARK,
                    [(MANAGER, "AddCoins")], font=56),
        push_button("NextButton", "NEXT LEVEL", (0, -370), (640, 160), GREEN, GREEN_DARK, [(MANAGER, "PlayAgain")],
                    font=68, active=False),
        push_button("HomeButton", "HOME", (0, -520), (300, 90), SLATE, SLATE_DARK, [(MANAGER, "Home")], font=44,
                    active=False),
    ]
    # A won level is when a player is likeliest to rate the game: the rate prompt counts each win panel.
    return modal("LevelComplete", (900, 1200), "LEVEL COMPLETE", AMBER, ORANGE_DARK, content,
                 extra=[coin_counter(sprites)], backdrop=[confetti_rain()],
                 components=[{"type": "ActivationCalls", "onActivate": calls(("#rategame", "Check"))}])


# ---- confetti ----

# The pieces the win panel's rain drops, used in turn: (template name, colour, size, picture).
CONFETTI_PIECES = [("Strip", GOLD, (24, 48), lambda: sprites.rounded(24, 48, 6)),
                   ("Ribbon", "#ff5d8f", (32, 64), lambda: sprites.ribbon(32, 64)),
                   ("Chip", "#4cc9f0", (32, 32), lambda: sprites.rounded(32, 32, 6))]
CONFETTI_FOLDER = "UI/Confetti"


def confetti_templates():
    """Path -> template of each piece: a coloured picture that lets the pointer through to the panel's buttons."""
    return {f"{CONFETTI_FOLDER}/{name}": node(name, rect((0, 0), size), [image(colour, picture())])
            for name, colour, size, picture in CONFETTI_PIECES}


def confetti_rain():
    """Confetti raining down the win panel from behind its title ribbon, inside the panel's edges.

    Pieces start at local height `max` and go back up once below -`max`; their x runs from -`max` to `maxX`, so
    the rain sits right of the panel's centre by the difference to keep that range even about the centre.
    """
    top, side = 540, 390
    offset = top - side
    return node("ConfettiRain", rect((offset, 0), (0, 0)), [{
        "type": "ParticalRain", "rain": [f"{CONFETTI_FOLDER}/{name}" for name, *_ in CONFETTI_PIECES],
        # About 80 pieces in the air once it has filled the panel (4 s); one falls at most 14 units past the end.
        "delay": 0.05, "speed": 280, "max": top, "maxX": side - offset}])


def level_failed():
    content = [
        node("Emblem", rect((0, 250), (300, 300)), [image(rgba(WHITE, 0.35), sprites.target())]),
        *label("Cross", "✕", (0, 250), (300, 300), 240, RED, True, shadow=True),
        node("BeforeMessage", rect((0, 30), (780, 150)),
             [text("So close!\nGive it another shot.", 54, WHITE, True)]),
        node("AfterMessage", rect((0, 30), (780, 150)),
             [text("Out of arrows!\nEvery shot counts.", 54, GOLD, True)], active=False),
        push_button("RetryButton", "TRY AGAIN", (0, -200), (640, 160), GREEN, GREEN_DARK, [(MANAGER, "PlayAgain")],
                    font=68, active=False),
        push_button("HomeButton", "HOME", (0, -360), (300, 90), SLATE, SLATE_DARK, [(MANAGER, "Home")], font=44,
                    active=False),
    ]
    return modal("LevelFailed", (900, 1020), "LEVEL FAILED", RED, RED_DARK, content)


def pause_panel():
    content = [
        push_button("ResumeButton", "RESUME", (0, 40), (600, 160), GREEN, GREEN_DARK, [(MANAGER, "Resume")], font=68),
        push_button("HomeButton", "HOME", (0, -160), (600, 140), SLATE, SLATE_DARK, [(MANAGER, "Home")], font=60),
    ]
    return modal("Pause", (800, 700), "PAUSED", BLUE, BLUE_DARK, content)


def settings_slider(path, setting_components, value=1, pos=(60, 0)):
    """A settings row's slider at `path`; `setting_components` hold the setting it moves."""
    track = sprites.rounded(440, 44, 22)
    knob = sprites.circle()
    return node("Slider", rect(pos, (440, 100)), [
        {"type": "Slider", "value": value, "fillRect": f"{path}/FillArea/Fill", "handleRect": f"{path}/HandleArea/Handle"},
        *setting_components,
    ], [
        node("Track", rect((0, 0), (440, 44)), [image(INK, track, raycast=True)]),
        node("FillArea", rect((0, 0), (440, 44)), children=[
            node("Fill", rect((0, 0), (0, 0), (0, 0), (1, 1)), [image(GREEN, track)]),
        ]),
        node("HandleArea", rect((0, 0), (440, 44)), children=[
            node("Handle", rect((0, 0), (84, 84), (1, 0.5)), [image(WHITE, knob, raycast=True)]),
        ]),
    ])


def volume_row(name, caption, y, setting):
    path = f"Canvas/Settings/Panel/{name}"
    return node(name, rect((0, y), (820, 140)), children=[
        # Clear of the slider, so a larger text never runs into it.
        node("Caption", rect((-295, 0), (210, 100)), [text(caption, 48, WHITE, True, "MiddleLeft")]),
        settings_slider(f"{path}/Slider", [{"type": setting},
                                           {"type": "SliderState", "_minus": f"{path}/On", "_plus": f"{path}/Off"}]),
        slider_icon("On", "♪", 64, GREEN, f"{path}/Slider", 0),
        slider_icon("Off", "✕", 56, RED, f"{path}/Slider", 1, active=False),
    ])


def slider_icon(name, symbol, font, colour, slider, to_value, active=True):
    """A volume row's icon, also a button: it sets the slider as a drag would (the note mutes, the cross
    gives full volume back)."""
    return node(name, rect((365, 0), (80, 90)), [
        {**text(symbol, font, colour, True), "raycastTarget": True},
        {"type": "Button"},
        {"type": "SetSliderValue", "slider": slider, "ToValue": to_value},
    ], active=active)


def switch_row(name, caption, y, setting, panel="Canvas/Settings/Panel", caption_width=340, **setting_fields):
    """A settings row with an on/off switch whose `setting` component holds the value and swings the knob."""
    switch = sprites.rounded(200, 96, 48)
    path = f"{panel}/{name}/Switch"
    return node(name, rect((0, y), (820, 140)), children=[
        node("Caption", rect((-400 + caption_width / 2, 0), (caption_width, 100)),
             [text(caption, 48, WHITE, True, "MiddleLeft")]),
        node("Switch", rect((230, 0), (200, 96)), [
            button((path, "Switch")),
            {"type": setting, "_left": f"{path}/Left", "_right": f"{path}/Right", "_box": f"{path}/Knob",
             "img": f"{path}/OffCover", **setting_fields},
        ], [
            node("Track", rect((0, 0), (200, 96)), [image(GREEN, switch, raycast=True)]),
            node("OffCover", rect((0, 0), (200, 96)), [image(SLATE, switch)]),
            node("Left", rect((-52, 0), (10, 10))),
            node("Right", rect((52, 0), (10, 10))),
            node("Knob", rect((-52, 0), (80, 80)), [image(NAVY, sprites.circle())]),
        ]),
    ])


COMFORT = "Canvas/Settings/Comfort"


def language_row(y):
    """The language the game speaks: the button steps to the next one and names it in its own words."""
    path = "Canvas/Settings/Panel/Language/Button"
    return node("Language", rect((0, y), (820, 140)), children=[
        node("Caption", rect((-230, 0), (340, 100)), [text("LANGUAGE", 48, WHITE, True, "MiddleLeft")]),
        push_button("Button", "ENGLISH", (200, 0), (280, 100), SLATE, SLATE_DARK, [(path, "Switch")], font=40,
                    extra_components=[{"type": "LanguageSwitch", "label": f"{path}/Label"}]),
    ])


def settings_panel():
    content = [
        volume_row("Sound", "SOUND", 520, "SoundSettings"),
        volume_row("Music", "MUSIC", 370, "MusicSettings"),
        switch_row("Vibration", "VIBRATION", 220, "VibrationManager"),
        # The winning shot shown again before the win panel.
        switch_row("Replay", "REPLAY", 70, "ReplaySettings"),
        # Graphics quality: the button steps it down and names it.
        node("Graphics", rect((0, -80), (820, 140)), children=[
            node("Caption", rect((-230, 0), (340, 100)), [text("GRAPHICS", 48, WHITE, True, "MiddleLeft")]),
            push_button("Button", "HIGH", (200, 0), (280, 100), SLATE, SLATE_DARK,
                        [("Canvas/Settings/Panel/Graphics/Button", "Switch")], font=44,
                        extra_components=[{"type": "GraphicsQualitySwitch",
                                           "label": "Canvas/Settings/Panel/Graphics/Button/Label"}]),
        ]),
        # The comfort options have a page of their own over this one.
        node("Comfort", rect((0, -230), (820, 140)), children=[
            node("Caption", rect((-230, 0), (340, 100)), [text("COMFORT", 48, WHITE, True, "MiddleLeft")]),
            push_button("Button", "OPEN ▶", (200, 0), (280, 100), SLATE, SLATE_DARK,
                        [("Canvas/Settings/Panel/Comfort/Button", "Show")], font=44,
                        extra_components=[{"type": "PanelToggle", "panel": COMFORT}]),
        ]),
        language_row(-380),
        push_button("DoneButton", "DONE", (0, -560), (500, 140), GREEN, GREEN_DARK,
                    [("Canvas/Settings/Panel/DoneButton", "Hide")], font=60,
                    extra_components=[{"type": "PanelToggle", "panel": "Canvas/Settings"}]),
    ]
    # Each opening starts on the first page.
    return modal("Settings", (900, 1400), "SETTINGS", BLUE, BLUE_DARK, content, extra=[comfort_page()],
                 components=[{"type": "ActivationCalls", "onActivate": calls((f"{COMFORT}/Panel/BackButton", "Hide"))}])


def comfort_page():
    """The settings' second page, over the first: aiming speed, the left-handed layout, reduced motion and
    large text."""
    panel_path = f"{COMFORT}/Panel"
    aim = f"{panel_path}/AimSpeed"
    content = [
        # The caption over the slider, which runs from slow to fast under it.
        node("AimSpeed", rect((0, 460), (820, 220)), children=[
            node("Caption", rect((-50, 60), (700, 90)), [text("AIM SPEED", 48, WHITE, True, "MiddleLeft")]),
            node("Slow", rect((-330, -35), (140, 60)), [text("SLOW", 34, SOFT, True, "MiddleLeft")]),
            settings_slider(f"{aim}/Slider", [{"type": "AimSensitivity"}], value=0.5, pos=(0, -35)),
            node("Fast", rect((330, -35), (140, 60)), [text("FAST", 34, SOFT, True, "MiddleRight")]),
        ]),
        switch_row("LeftHanded", "LEFT-HANDED", 250, "ComfortSwitch", panel_path, 520, option="LeftHanded"),
        switch_row("ReducedMotion", "REDUCED MOTION", 100, "ComfortSwitch", panel_path, 520, option="ReducedMotion"),
        switch_row("LargeText", "LARGE TEXT", -50, "ComfortSwitch", panel_path, 520, option="LargeText"),
        *label("Note", "Left-handed: pause and skip swap sides.\nReduced motion: no shaking, pulsing or\n"
               "confetti, and a shorter slow motion.", (0, -260), (800, 200), 36, SOFT),
        push_button("BackButton", "◀ BACK", (0, -560), (500, 140), GREEN, GREEN_DARK,
                    [(f"{panel_path}/BackButton", "Hide")], font=60,
                    extra_components=[{"type": "PanelToggle", "panel": COMFORT}]),
    ]
    return node("Comfort", stretch(), active=False, children=[
        dim(0.5), panel((900, 1400), "COMFORT", PURPLE, PURPLE_DARK, content)])


def quit_panel():
    content = [
        *label("Question", "Leave the game?\nYour progress is saved.", (0, 70), (740, 180), 54, WHITE, True),
        push_button("YesButton", "QUIT", (-190, -150), (320, 140), RED, RED_DARK, [(MANAGER, "Exit")], font=60),
        push_button("NoButton", "STAY", (190, -150), (320, 140), GREEN, GREEN_DARK, [(MANAGER, "HideQuit")], font=60),
    ]
    return modal("Quit", (840, 620), "QUIT", RED, RED_DARK, content)


def greeting_panel():
    content = [
        node("Emblem", rect((0, 240), (360, 360)), [image(WHITE, sprites.target())]),
        *label("Stars", "★ ★ ★ ★ ★", (0, 20), (800, 120), 90, GOLD, shadow=True),
        *label("Message", "You have beaten every level!\nEvery skin is now yours.", (0, -130), (840, 160), 46,
               WHITE, True),
        push_button("PlayButton", "PLAY AGAIN", (0, -340), (640, 160), GREEN, GREEN_DARK,
                    [(MANAGER, "CloseGreetings")], font=68),
    ]
    return modal("Greeting", (900, 1100), "CONGRATULATIONS!", AMBER, ORANGE_DARK, content)


DAILY_AMOUNTS = [50, 75, 100, 150, 200, 300, 500]


def daily_reward_panel():
    tiles = []
    later = sprites.tile("DayLater", (81, 96, 127), (53, 64, 90), (108, 124, 158))
    for day in range(1, 8):
        row, col = (0, day - 1) if day <= 4 else (1, day - 5)
        x = -345 + 230 * col if row == 0 else -230 + 230 * col
        y = 250 if row == 0 else -10
        tiles.append(node(f"Day{day}", rect((x, y), (200, 230)), [image(WHITE, later)], [
            # Child 1 is the claimed tick.
            node("Caption", rect((0, 80), (190, 60)), [text(f"DAY {day}", 36, WHITE, True)]),
            node("Tick", rect((0, 8), (120, 110)), [text("✔", 90, WHITE, True)], active=False),
            node("Coin", rect((-52, -72), (50, 50)), [image(WHITE, sprites.coin())]),
            node("Amount", rect((40, -72), (110, 60)), [text(str(DAILY_AMOUNTS[day - 1]), 40, WHITE, True,
                                                              "MiddleLeft")]),
        ]))
    content = [
        node("Days", rect((0, 0), (900, 600)), children=tiles),
        push_button("ClaimButton", "CLAIM", (0, -380), (600, 160), GREEN, GREEN_DARK, [(MANAGER, "ClaimDailyReward")],
                    font=70),
        round_button("CloseButton", "✕", (455, 555), 100, RED, RED_DARK, [(MANAGER, "CloseDailyReward")], font=50),
    ]
    return modal("DailyReward", (960, 1150), "DAILY REWARD", AMBER, ORANGE_DARK, content)


FLIGHT_COINS = 8


def coin_flight(canvas, coin_picture):
    """Coins that fly from a button to the coin counter (a claim, a video's reward); hidden until a flight.
    `canvas` is the path of the canvas it sits on."""
    coins = [node(f"Coin{k}", rect((0, 0), (72, 72)), [image(WHITE, coin_picture)], active=False)
             for k in range(FLIGHT_COINS)]
    return node("CoinFlight", stretch(), [
        {"type": "ShowCoinAdded", "allParticle": [f"{canvas}/CoinFlight/Coin{k}" for k in range(FLIGHT_COINS)]},
    ], coins)


def rate_panel():
    content = [
        *label("Stars", "★★★★★", (0, 200), (800, 150), 120, GOLD, shadow=True),
        *label("Message", "Enjoying Archery?\nTell us with a rating!", (0, 20), (780, 160), 52, WHITE, True),
        push_button("RateButton", "RATE NOW", (0, -170), (600, 150), GREEN, GREEN_DARK, [(MANAGER, "Rate")], font=64),
        push_button("LaterButton", "LATER", (0, -330), (360, 100), SLATE, SLATE_DARK, [(MANAGER, "CancelRateUs")],
                    font=48),
    ]
    return modal("RateUs", (880, 900), "RATE US", BLUE, BLUE_DARK, content)


def rate_game_dialog():
    """The self-contained rate and share prompt: a counter decides when Check shows it."""
    owner = "#rategame"
    content = [
        *label("Stars", "★★★★★", (0, 230), (800, 150), 120, GOLD, shadow=True),
        *label("Message", "Like the game?\nRate it or share it with friends!", (0, 60), (780, 160), 46, WHITE, True),
        push_button("RateNowButton", "RATE NOW", (0, -110), (600, 140), GREEN, GREEN_DARK, [(owner, "RateNow")],
                    font=62),
        push_button("ShareButton", "SHARE", (-150, -280), (280, 110), PINK, "#a02d6f", [(owner, "Share")], font=48),
        push_button("LaterButton", "LATER", (150, -280), (280, 110), SLATE, SLATE_DARK, [(owner, "Later")], font=48),
        round_button("CloseButton", "✕", (415, 455), 100, RED, RED_DARK, [(owner, "Cancel")], font=50),
    ]
    return node("RateGame", stretch(), [{"type": "RateUs", "rateUs": "Canvas/RateGame/Dialog"}],
                [modal("Dialog", (880, 960), "RATE THE GAME", PURPLE, PURPLE_DARK, content)], id="rategame")


def replay_overlay():
    """Over the winning shot's replay: dark bars above and below, a "REPLAY" badge, and a tap anywhere skips."""
    bar = rgba("#000000", 0.55)
    return node("Replay", stretch(), [image(rgba("#000000", 0), raycast=True), button((WIN_REPLAY, "Skip"))],
                active=False, children=[
        node("TopBar", rect((0, 0), (0, 170), (0, 1), (1, 1), (0.5, 1)), [image(bar)]),
        node("BottomBar", rect((0, 0), (0, 170), (0, 0), (1, 0), (0.5, 0)), [image(bar)]),
        node("Badge", rect((0, -85), (420, 104), (0.5, 1)), [image(RED, sprites.rounded(420, 104, 52))], [
            node("Dot", rect((-150, 2), (40, 40)), [image(WHITE, sprites.circle()),
                                                    {"type": "ImageFadeOn", "max": 1, "tougle": True, "repeat": True,
                                                     "speed": 2}]),
            node("Text", rect((30, 2), (300, 90)), [text("REPLAY", 58, WHITE, True)]),
        ]),
        node("Hint", rect((0, 85), (600, 70), (0.5, 0)), [text("TAP TO SKIP", 40, SOFT, True)]),
    ])


def toast():
    return node("Toast", rect((0, 300), (900, 130), (0.5, 0)),
                [image(rgba(INK, 0.88), sprites.rounded(900, 130, 65))],
                [node("Text", rect((0, 0), (860, 110)), [text("", 44, WHITE, True)])], active=False)


CONFETTI = [(-430, 880, 20, RED), (-300, 800, -35, GOLD), (-160, 900, 50, GREEN), (0, 820, -15, BLUE),
            (140, 910, 30, PINK), (120, 780, -50, GOLD), (480, 720, 10, GREEN), (-500, 560, 65, BLUE),
            (500, 600, -25, RED), (-505, 300, 40, GOLD), (505, 340, -60, PINK), (-500, 20, -20, WHITE),
            (500, -60, 35, WHITE), (-220, 760, 80, RED), (220, 740, -70, GOLD), (-495, -320, 15, GREEN),
            (495, -380, -40, BLUE)]


def win_particles():
    pieces = [node(f"Piece{i}", rect((x, y), (34, 58)), [image(colour)], rotation=[0, 0, angle])
              for i, (x, y, angle, colour) in enumerate(CONFETTI)]
    return node("WinParticles", stretch(), children=pieces, active=False)


def video_popups():
    def dialog(name, title, ribbon, dark, message, button_caption, method, active=False):
        content = [
            *label("Message", message, (0, 50), (740, 180), 44, WHITE, True),
            push_button("OkButton", button_caption, (0, -150), (420, 140), GREEN, GREEN_DARK, [(POPUPS, method)],
                        font=60),
        ]
        return modal(name, (800, 600), title, ribbon, dark, content, active)

    return node("VideoPopUps", None, [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 50},
        {"type": "PopUp2", "loadingVideo": "VideoPopUps/LoadingVideo", "videoFailedDialog": "VideoPopUps/VideoFailed",
         "videoClosedDialog": "VideoPopUps/VideoClosed"},
    ], [
        dialog("LoadingVideo", "VIDEO", BLUE, BLUE_DARK, "Loading the video…", "CANCEL", "CancelVideo"),
        dialog("VideoFailed", "NO VIDEO", RED, RED_DARK, "The video could not play.\nPlease try again later.", "OK",
               "CloseFailed"),
        dialog("VideoClosed", "VIDEO CLOSED", ORANGE, ORANGE_DARK, "Watch to the end\nto get the reward.", "OK",
               "CloseCancelded"),
    ], id="popups")


SOUNDS = ["tap", "coin", "key", "arrow", "rock", "wood", "woodBreak", "glassBreak", "bodyShot", "lose", "win",
          "blast", "drop", "open", "bite", "Cracker", "HeadShot", "stand", "scope", "Metal", "WoodHit", "Body"]


def manager():
    needs_a_moment = [f"Canvas/LevelComplete/Panel/{b}" for b in ("NextButton", "HomeButton")] + \
                     [f"Canvas/LevelFailed/Panel/{b}" for b in ("RetryButton", "HomeButton")]
    return node("GameManager", components=[
        {"type": "GamePlayManager",
         "dailyRewardAmount": DAILY_AMOUNTS,
         "dailyItems": [f"Canvas/DailyReward/Panel/Days/Day{d}" for d in range(1, 8)],
         "itemStates": [sprites.tile("DayClaimed", (52, 199, 123), (31, 138, 82), (120, 230, 170)),
                        sprites.tile("DayToday", (255, 209, 102), (244, 140, 6), (255, 240, 190)),
                        sprites.tile("DayLater", (81, 96, 127), (53, 64, 90), (108, 124, 158))],
         "needToEnable": needs_a_moment,
         "notificationIcon": ["Canvas/Home/ShopButton/NotificationIcon"],
         "levelDisplay": "Canvas/Home/LevelPanel/LevelDisplay",
         "worldDisplay": "Canvas/Home/LevelPanel/WorldDisplay",
         "hasNew": "Canvas/LevelComplete/Panel/NewSkin",
         "crackers": "Crackers",
         "home": "Canvas/Home",
         "settings": "Canvas/Settings",
         "skipButton": "Canvas/PlayScreen/SkipButton",
         "arrowText": "Canvas/PlayScreen/ArrowCounter/Text",
         "targetText": "Canvas/PlayScreen/TargetCounter/Text",
         "beforeMessage": "Canvas/LevelFailed/Panel/BeforeMessage",
         "afterMessage": "Canvas/LevelFailed/Panel/AfterMessage",
         "civilianShotMessage": key_of("You shot a civilian!\nAim for the zombies."),
         "civilianBittenMessage": key_of("A zombie bit a civilian!\nStop them sooner."),
         "videoButton": "Canvas/LevelComplete/Panel/VideoButton",
         "claimButton": "Canvas/DailyReward/Panel/ClaimButton",
         "addedCoins": "Canvas/LevelComplete/Panel/AddedCoins",
         "particles": "Canvas/WinParticles",
         "levelComplete": "Canvas/LevelComplete",
         "levelFailed": "Canvas/LevelFailed",
         "pause": "Canvas/Pause",
         "dailyReward": "Canvas/DailyReward",
         "rateUs": "Canvas/RateUs",
         "quit": "Canvas/Quit",
         "greeting": "Canvas/Greeting",
         "playScreen": "Canvas/PlayScreen"},
        {"type": "StageLoader"},
        {"type": "AdManager"},
        {"type": "MessageSystem", "messageUI": "Canvas/Toast", "messageText": "Canvas/Toast/Text"},
    ], id="manager")


def ambient_sounds():
    """The groan while zombies are left and the hum while balloons and drones are; each level counts its own."""
    return node("AmbientSounds", children=[
        node("ZombieSound", components=[
            {"type": "ZombieSound", "asc": "AmbientSounds/ZombieSound", "volume": 0.5},
            {"type": "AudioSource", "clip": "sounds/zombie", "playOnAwake": False}]),
        node("DroneSound", components=[
            {"type": "DroneSound", "asc": "AmbientSounds/DroneSound", "volume": 0.25},
            {"type": "AudioSource", "clip": "sounds/drone", "loop": True, "playOnAwake": False}]),
    ])


def scene():
    canvas = node("Canvas", None, [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ], [
        home(), play_screen(), {"name": "Banners", "template": "UI/Banners"}, level_complete(), win_particles(), replay_overlay(), level_failed(), pause_panel(),
        settings_panel(), quit_panel(), greeting_panel(), daily_reward_panel(), rate_panel(), rate_game_dialog(), coin_flight("Canvas", sprites.coin()),
        toast(),
    ])
    return {"objects": [
        manager(),
        # Fireworks over the play area when a level is won; real time, so slow motion does not hold them.
        node("Crackers", position=[0, 3, 8], rotation=[-90, 0, 0], components=[{
            "type": "ParticleSystem", "playOnAwake": False, "looping": False, "useUnscaledTime": True,
            "duration": 1.5, "bursts": [{"time": 0, "count": 70}, {"time": 0.35, "count": 50}],
            "startLifetime": [0.8, 1.4], "startSpeed": [4, 8], "startSize": [0.06, 0.14],
            "startColor": [1, 0.82, 0.3, 1], "endColor": [0.9, 0.2, 0.3, 0], "gravityModifier": 0.6,
            "shapeAngle": 60, "additive": True}]),
        node("Sun", rotation=[50, 150, 0], components=[{
            "type": "Light", "intensity": 1.05, "shadows": True, "shadowExtent": 24,
            # A clear day: deep blue overhead, paling to a hazy horizon that the fog takes its colour from.
            "skyZenith": SKY_ZENITH, "skyHorizon": SKY_HORIZON,
            # Stages stand within about 60 m of the archer and stay clear; the haze only reaches the hills (80 to
            # 105 m), the mountains behind them (about 140 m) and the far edge of the ground.
            "fogStart": FOG_START, "fogEnd": FOG_END}]),
        {"name": "PlayerRig", "template": "Player/PlayerRig",
         "overrides": {"Arrow": {"components": [{"type": "Arrow", "PlayerInteraction": "Canvas/PlayScreen/PlayOverlay"}]}}},
        {"name": "ParticleSpark", "template": "Effects/ParticleSpark"},
        node("WinReplay", components=[{"type": "WinReplay", "view": f"{RIG_ROOT}/ArrowCam",
                                       "fieldOfView": ARROW_CAMERA_FOV, "badge": "Canvas/Replay"}], id="winreplay"),
        node("GameController", tag="GameController", children=[
            node("BoardAnchor", components=[{"type": "LoadStage"}]),
        ]),
        canvas,
        video_popups(),
        {"name": "EconomyHud", "template": "UI/EconomyHud"},
        # Persistent across scene loads: the first copy of each stays.
        node("AdsService", components=[{"type": "AdsServiceManager", "gameId": "3567078", "testMode": True}]),
        node("EventMaster", components=[{"type": "EventMaster"}]),
        # The coin pop-up stays open over a scene load.
        node("SharedOverlay", None, [
            {"type": "RectTransform"},
            {"type": "Canvas", "sortingOrder": 45, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
            {"type": "MultiScene", "scr": "SharedOverlay/CoinReceived"},
        ], [{"name": "CoinReceived", "template": "UI/CoinReceived"}]),
        ambient_sounds(),
        node("AudioManager", components=[
            {"type": "AudioManager", "allClips": [f"sounds/{s}" for s in SOUNDS], "audioSource": "AudioManager"},
            {"type": "AudioSource", "playOnAwake": False},
        ]),
        node("BackGroundMusic", components=[
            {"type": "BackGroundMusic", "asc": "BackGroundMusic", "volume": 0.6},
            {"type": "AudioSource", "clip": "sounds/music", "loop": True, "playOnAwake": True},
        ]),
    ]}


def main():
    global sprites
    args = cli.arguments(__doc__)
    sprites = Sprites(args.assets)
    data = scene()
    out = args.assets / "Scenes" / "GamePlay.json"
    write_json(out, data, ensure_ascii=False)
    templates = confetti_templates()
    for path, tree in templates.items():
        write_json(args.assets / (path + ".json"), tree)
    made = sprites.write()
    print(f"wrote {out}, {len(templates)} templates in {args.assets / CONFETTI_FOLDER} and {len(made)} pictures in "
          f"{args.assets / sprites.folder}")


if __name__ == "__main__":
    main()
