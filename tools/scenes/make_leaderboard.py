#!/usr/bin/env python3
"""Writes assets/Scenes/LeaderBoard.json: the online leaderboard screen.

Panels, each shown by LeaderBoardManager in turn: the name entry with its
check button, the loading page, the list (the rows scroll under a fixed
header; the player's own row is drawn over the list and held between the
Min and Max markers) and the network-error dialog on top. The row templates
sit under an inactive holder; LeaderBoardLayout copies them. Laid out for a
1080x1920 portrait reference.

    python3 -m tools.scenes.make_leaderboard [--assets DIR]
"""
from tools.contentkit import cli
from tools.contentkit.files import write_json
from tools.contentkit.ui import button, calls, image, node, rect, stretch, text
from tools.scenes.make_gameplay import MANAGER

ROW_HEIGHT = 130
ROW_SPACING = 14
HEADER_HEIGHT = 580
FOOTER_HEIGHT = 190
SIDE_MARGIN = 40

NAVY = "#141b36"
PANEL = "#232c55"
ROW = "#2c3768"
GOLD = "#f5b83d"
BRIGHT_GOLD = "#ffd66e"
WHITE = "#ffffff"
GREY = "#9aa3c7"
DARK = "#141b36"
RED = "#ff6b6b"
GREEN = "#4cd97b"


# Each page lays out its bars and texts in the screen's safe area; the canvas's background covers the rest.
SAFE_AREA = {"type": "SafeArea"}


def ui_node(name, layout, components=(), children=(), active=True, **extra):
    """Every object of this screen is on the UI layer."""
    return node(name, layout, components, children, active, layer="UI", **extra)


def top(y, width, height):
    """Centred horizontally, its centre `y` below the parent's top edge."""
    return rect((0, -y), (width, height), (0.5, 1))


def centre(y, width, height):
    return rect((0, y), (width, height))


# Room on either side of a button's caption, so a long one (ATRÁS, REINTENTAR) shrinks to fit rather than
# touch the button's edges.
BUTTON_PADDING = 24


def text_button(name, layout, caption, method, color=GOLD, label_color=DARK, font=60, **extra):
    label = rect((0, 0), (-2 * BUTTON_PADDING, 0), (0, 0), (1, 1))
    return ui_node(name, layout, [image(color, raycast=True), button((MANAGER, method))],
                   [ui_node("Label", label, [text(caption, font, label_color, bold=True)])], **extra)


def back_button():
    return text_button("BackButton", rect((130, -80), (200, 100), (0, 1)),
                       "BACK", "Back", color=PANEL, label_color=WHITE, font=42)


def title(y=210):
    return ui_node("Title", top(y, 1000, 150), [text("LEADERBOARD", 104, GOLD, bold=True)])


def column(x, width):
    """A cell of the full height of its row, its left edge `x` from the row's left edge."""
    return rect((x, 0), (width, 0), (0, 0), (0, 1), (0, 0.5))


# ---- rows ----

def row_cells(id_prefix, rank_color, name_color, level_color, coins_color):
    """Rank, name, level and coins across a row, left to right."""
    def cell(name, x, width, value, size, color, align, bold=False):
        return ui_node(name, column(x, width), [text(value, size, color, bold, align)], id=f"{id_prefix}{name}")
    return [
        cell("Rank", 20, 130, "1", 50, rank_color, "MiddleCenter", bold=True),
        cell("Name", 170, 430, "NAME", 46, name_color, "MiddleLeft", bold=True),
        cell("Level", 600, 190, "LEVEL 1", 36, level_color, "MiddleCenter"),
        cell("Coins", 790, 180, "0", 44, coins_color, "MiddleRight", bold=True),
    ]


def player_data(id_prefix, arrows):
    data = {"type": "SetPlayerData",
            "playerRank": [f"#{id_prefix}Rank"], "playerName": [f"#{id_prefix}Name"],
            "payerLevel": f"#{id_prefix}Level", "playerCoins": f"#{id_prefix}Coins"}
    if arrows:
        data["upgrade"] = f"#{id_prefix}Upgrade"
        data["downgrade"] = f"#{id_prefix}Downgrade"
    return data


def templates():
    row = ui_node("Row", rect(size=(0, ROW_HEIGHT), anchor=(0, 1), anchor_max=(1, 1)),
                  [image(ROW), player_data("row", False)], row_cells("row", GOLD, WHITE, GREY, GOLD),
                  id="rowTemplate")

    # The arrows compare with the rank of the last online view: "downgrade" is
    # shown when the rank number went down (a better place), so it points up.
    def arrow(name, glyph, color):
        return ui_node(name, rect((32, 0), (40, 60), (0, 0.5)), [text(glyph, 40, color, bold=True)],
                       active=False, id=f"player{name}")

    cells = row_cells("player", DARK, DARK, DARK, DARK)
    player_row = ui_node("PlayerRow", rect(size=(0, ROW_HEIGHT + 12), anchor=(0, 0.5), anchor_max=(1, 0.5)),
                         [image(GOLD)], [
        ui_node("Data", stretch(6), [image(BRIGHT_GOLD), player_data("player", True)],
                cells + [arrow("Downgrade", "▲", "#138a3c"), arrow("Upgrade", "▼", "#c0392b")]),
    ], id="playerRowTemplate")

    slot = ui_node("Slot", rect(size=(0, ROW_HEIGHT), anchor=(0, 1), anchor_max=(1, 1)), id="slotTemplate")
    return ui_node("Templates", stretch(), children=[row, player_row, slot], active=False)


# ---- panels ----

def set_profile():
    field = ui_node("NameField", centre(230, 880, 160), [
        image("#0d1229", raycast=True),
        {"type": "InputField", "textComponent": "#nameText", "placeholder": "#namePlaceholder",
         "onValueChanged": calls((MANAGER, "CorrectText"))}], [
        ui_node("Text", stretch(40), [text("", 60, WHITE, align="MiddleLeft")], id="nameText"),
        ui_node("Placeholder", stretch(40), [text("Tap to type your name", 50, "#5d6690", align="MiddleLeft")],
                id="namePlaceholder"),
    ], id="nameField")
    check_master = ui_node("CheckMaster", centre(-90, 900, 330), children=[
        text_button("CheckButton", centre(60, 560, 160), "CHECK NAME", "CheckPlayerId", id="checkButton"),
        ui_node("LoadingCheck", centre(-110, 800, 80), [text("Checking the name...", 44, GREY)],
                active=False, id="loadingCheck"),
    ], active=False, id="checkMaster")
    return ui_node("SetProfile", stretch(), [SAFE_AREA], children=[
        title(),
        ui_node("Prompt", top(420, 1000, 90), [text("CHOOSE YOUR NAME", 64, WHITE, bold=True)]),
        ui_node("Hint", top(520, 1000, 120), [text("Letters, digits and spaces only", 38, GREY)]),
        ui_node("FieldFrame", centre(230, 896, 176), [image(GOLD)]),
        field,
        ui_node("ErrorMessage", centre(90, 1000, 80), [text("That name is taken. Try another one.", 44, RED)],
                active=False, id="errorMessage"),
        check_master,
        back_button(),
    ], id="setProfile")


def loading_page():
    return ui_node("LoadingPage", stretch(), [SAFE_AREA], children=[
        title(),
        ui_node("Message", centre(0, 1000, 120), [text("LOADING...", 72, WHITE, bold=True)]),
        ui_node("Hint", centre(-110, 1000, 80), [text("Fetching the best archers", 42, GREY)]),
        back_button(),
    ], active=False, id="loadingPage")


def list_panel():
    band = (ROW_HEIGHT + 12) / 2
    viewport = ui_node("Viewport", rect((0, (FOOTER_HEIGHT - HEADER_HEIGHT) / 2),
                                        (-2 * SIDE_MARGIN, -(HEADER_HEIGHT + FOOTER_HEIGHT)), (0, 0), (1, 1)), [
        image("#00000000", raycast=True),  # catches drags anywhere on the list
        {"type": "ScrollList", "content": "#content", "spacing": ROW_SPACING},
    ], [
        ui_node("Content", rect(size=(0, 0), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)), id="content"),
        ui_node("Min", rect((0, band), (0, 0), (0.5, 0)), id="min"),
        ui_node("Max", rect((0, -band), (0, 0), (0.5, 1)), id="max"),
    ])

    def head(label, x, width, align):
        return ui_node(label, column(SIDE_MARGIN + x, width), [text(label.upper(), 34, GREY, bold=True, align=align)])

    # Drawn after the viewport, so rows scrolled past the list's edges go under them.
    header = ui_node("Header", rect(size=(0, HEADER_HEIGHT), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
                     [image(NAVY, raycast=True)], [
        title(),
        ui_node("PlayingAs", top(320, 1000, 60), [text("PLAYING AS", 34, GREY, bold=True)]),
        ui_node("PlayerName", top(390, 1000, 80), [text("", 60, WHITE, bold=True)], id="boardPlayerName"),
        ui_node("Columns", rect((0, 20), (0, 70), (0, 0), (1, 0), (0.5, 0)), children=[
            head("Rank", 20, 130, "MiddleCenter"), head("Name", 170, 430, "MiddleLeft"),
            head("Level", 600, 190, "MiddleCenter"), head("Coins", 790, 180, "MiddleRight"),
        ]),
        back_button(),
    ])
    footer = ui_node("Footer", rect(size=(0, FOOTER_HEIGHT), anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0)),
                     [image(NAVY, raycast=True)], [
        ui_node("Hint", rect((0, 30), (0, 60), (0, 0), (1, 0), (0.5, 0)), [text("Drag the list to scroll", 36, GREY)]),
        ui_node("OfflineNote", rect((0, -20), (0, 60), (0, 1), (1, 1), (0.5, 1)),
                [text("OFFLINE - the list of your last visit", 36, GOLD, bold=True)],
                active=False, id="offlineNote"),
    ])
    return ui_node("LeaderBoard", stretch(), [SAFE_AREA, {
        "type": "LeaderBoardLayout", "templete": "#rowTemplate", "templete2": "#playerRowTemplate",
        "empty": "#slotTemplate", "txt": "#boardPlayerName", "content": "#content", "min": "#min", "max": "#max",
    }], [viewport, header, footer], active=False, id="leaderBoard")


def error_dialog():
    return ui_node("ErrorDialog", stretch(), [image("#000000c0", raycast=True)], [
        ui_node("Box", centre(0, 920, 640), [image(GOLD)], [
            ui_node("Fill", stretch(6), [image(PANEL)], [
                ui_node("Title", top(110, 800, 100), [text("NETWORK ERROR", 66, RED, bold=True)]),
                ui_node("Message", centre(30, 780, 200),
                        [text("The leaderboard could not be reached. Check your connection "
                              "and try again.", 42, WHITE)]),
                # Without a cached list the dialog stays until the player acts: retry or leave.
                text_button("Home", rect((-230, 130), (300, 150), (0.5, 0)),
                            "HOME", "Back", color=ROW, label_color=WHITE),
                text_button("TryAgain", rect((150, 130), (420, 150), (0.5, 0)),
                            "TRY AGAIN", "Confirm"),
            ]),
        ]),
    ], active=False, id="errorDialog")


def scene():
    manager = {"name": "LeaderBoardManager", "id": "manager", "components": [{
        "type": "LeaderBoardManager",
        "setProfile": "#setProfile", "loadingPage": "#loadingPage", "leaderBoard": "#leaderBoard",
        "checkButton": "#checkButton", "errorMessage": "#errorMessage", "loadingCheck": "#loadingCheck",
        "checkMaster": "#checkMaster", "errorDialog": "#errorDialog", "inputField": "#nameField",
        "checkButtonUI": "#checkButton", "offlineNote": "#offlineNote",
    }]}
    canvas = ui_node("Canvas", None, [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        stretch(),
    ], [
        ui_node("Background", stretch(), [image(NAVY)]),
        set_profile(),
        loading_page(),
        list_panel(),
        error_dialog(),
        templates(),
    ])
    return {"objects": [manager, canvas]}


def main():
    out = cli.arguments(__doc__).assets / "Scenes" / "LeaderBoard.json"
    write_json(out, scene(), ensure_ascii=False)
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
