"""User-interface nodes for the 1080x1920 portrait reference layout: a node
with its RectTransform first, images, texts, button calls, and the parts
several screens show alike."""
from .palette import INK, WHITE, rgba


def node(name, rect=None, components=(), children=(), active=True, **extra):
    n = {"name": name}
    if not active:
        n["active"] = False
    n.update(extra)
    comps = []
    if rect is not None:
        comps.append(rect)
    comps.extend(components)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = list(children)
    return n


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (-2 * inset, -2 * inset), (0, 0), (1, 1))


def image(colour=WHITE, sprite=None, raycast=False, **extra):
    c = {"type": "Image", "color": colour, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size=48, colour=WHITE, bold=False, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": colour, "bold": bold, "alignment": align,
            "raycastTarget": False}


def calls(*pairs):
    return [{"target": target, "method": method} for target, method in pairs]


def button(*pairs):
    return {"type": "Button", "onClick": calls(*pairs)}


def coin_counter(sprites, name="Coins", pos=(-195, -100), anchor=(1, 1), shown="100", animate=False):
    """The wallet in a pill with a coin (CurrencyManager on its Value); `animate` counts changes up and down."""
    currency = {"type": "CurrencyManager"}
    if animate:
        currency["Animate"] = True
    return node(name, rect(pos, (330, 104), anchor), [image(rgba(INK, 0.85), sprites.rounded(330, 104, 52))],
                children=[
                    node("CoinIcon", rect((-112, 0), (84, 84)), [image(WHITE, sprites.coin())]),
                    node("Value", rect((36, 0), (220, 90)), [text(shown, 58, WHITE, True, "MiddleLeft"), currency]),
                ])
