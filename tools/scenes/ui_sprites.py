"""Pictures the user interface is drawn with, made here so they change in one
place: white rounded shapes that the scene tints with an image colour, and a
few coloured icons. Images have no nine-slice, so every rounded rectangle is
made at the proportions it is shown at, and its corners stay round.

Pictures are drawn at half the size they show at on the 1080x1920 layout
(they are smooth shapes; the renderer scales them) with an anti-aliased edge.
"""
import math
import pathlib

from tools.contentkit.files import write_png

SCALE = 0.5  # picture pixels per layout unit


def coverage(distance):
    """Alpha of a pixel whose centre is `distance` pixels inside (positive) an edge."""
    return max(0.0, min(1.0, distance + 0.5))


def rounded_rect_distance(x, y, w, h, r):
    """Signed distance inside a w x h rectangle with corner radius r (positive inside)."""
    qx = abs(x - w / 2) - (w / 2 - r)
    qy = abs(y - h / 2) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
    return r - outside


def white(alpha):
    return (255, 255, 255, int(round(alpha * 255)))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def over(top, bottom):
    """Straight-alpha `top` over `bottom`."""
    ta, ba = top[3] / 255, bottom[3] / 255
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0, 0, 0, 0)
    rgb = [(top[i] * ta + bottom[i] * ba * (1 - ta)) / a for i in range(3)]
    return tuple(int(round(c)) for c in rgb) + (int(round(a * 255)),)


class Sprites:
    """Collects the pictures a scene asks for and writes each once."""

    def __init__(self, asset_dir, folder="UI"):
        self.asset_dir = pathlib.Path(asset_dir)
        self.folder = folder
        self.made = {}

    def _path(self, name):
        return f"{self.folder}/{name}"

    def _make(self, name, width, height, pixel):
        if name not in self.made:
            self.made[name] = (width, height, pixel)
        return self._path(name)

    def rounded(self, w, h, radius):
        """A white rounded rectangle shown at w x h layout units."""
        pw, ph, pr = max(2, round(w * SCALE)), max(2, round(h * SCALE)), radius * SCALE
        pr = min(pr, pw / 2, ph / 2)

        def pixel(x, y):
            return white(coverage(rounded_rect_distance(x + 0.5, y + 0.5, pw, ph, pr)))

        return self._make(f"Round{w}x{h}r{radius}", pw, ph, pixel)

    def circle(self):
        size = 128

        def pixel(x, y):
            d = size / 2 - math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
            return white(coverage(d))

        return self._make("Circle", size, size, pixel)

    def target(self):
        """The archery target: rings from the gold centre out to white."""
        size = 256
        rings = [(0.2, (255, 209, 102)), (0.4, (230, 57, 70)), (0.6, (69, 123, 157)),
                 (0.8, (29, 29, 42)), (1.0, (245, 245, 245))]

        def pixel(x, y):
            r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            colour = (0, 0, 0, 0)
            for outer, rgb in reversed(rings):
                edge = coverage((outer - r) * size / 2)
                if edge > 0:
                    colour = over(rgb + (int(edge * 255),), colour)
            return colour

        return self._make("Target", size, size, pixel)

    def arrow(self):
        """A white arrow flying up and to the right, for the arrow counter and the emblem."""
        size = 128
        tip, tail = (120.0, 8.0), (14.0, 114.0)
        length = math.hypot(tip[0] - tail[0], tip[1] - tail[1])
        d = ((tip[0] - tail[0]) / length, (tip[1] - tail[1]) / length)  # along the arrow
        n = (-d[1], d[0])  # across it

        def local(px, py):
            """(along from the tail, across) of a point."""
            rx, ry = px - tail[0], py - tail[1]
            return rx * d[0] + ry * d[1], rx * n[0] + ry * n[1]

        def pixel(x, y):
            u, v = local(x + 0.5, y + 0.5)
            alpha = 0.0
            if 0 <= u <= length - 26:  # the shaft
                alpha = coverage(4.5 - abs(v))
            head = length - u  # a triangle 30 long, 30 wide at its base
            if 0 <= head <= 30:
                alpha = max(alpha, coverage((head / 30) * 15 - abs(v)))
            if 2 <= u <= 30:  # fletching: two vanes swept back from the shaft
                sweep = 30 - u
                alpha = max(alpha, coverage(min(4 + sweep * 0.55, 16) - abs(v)) if abs(v) > 3 else alpha)
            return white(alpha)

        return self._make("Arrow", size, size, pixel)

    def coin(self):
        size = 128
        rim, face, shine = (196, 128, 0), (255, 196, 36), (255, 236, 150)

        def pixel(x, y):
            dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
            r = math.hypot(dx, dy)
            a = coverage(size / 2 - r)
            if a <= 0:
                return (0, 0, 0, 0)
            colour = rim if r > size * 0.40 else face
            if r < size * 0.40 and dx + dy < -size * 0.22:
                colour = mix(face, shine, 0.6)
            if abs(r - size * 0.29) < 3:
                colour = rim
            return colour + (int(a * 255),)

        return self._make("Coin", size, size, pixel)

    def ribbon(self, w, h):
        """A white curled paper ribbon, w x h layout units: a strip half as wide as the picture
        bending down it in one S. Drawn at full size: at half, a piece this small loses its curl."""
        pw, ph = max(8, round(w)), max(8, round(h))
        half = pw / 4
        sway = pw / 2 - half - 1
        wave = 2 * math.pi / ph

        def pixel(x, y):
            centre = pw / 2 + sway * math.sin(wave * (y + 0.5))
            slope = sway * wave * math.cos(wave * (y + 0.5))
            across = abs(x + 0.5 - centre) / math.hypot(1, slope)  # about the distance from the centre line
            return white(coverage(min(half - across, y + 0.5, ph - y - 0.5)))

        return self._make(f"Ribbon{w}x{h}", pw, ph, pixel)

    def tile(self, name, top, bottom, border):
        """A coloured day tile of the daily reward, 200 x 230 layout units."""
        w, h, radius = round(200 * SCALE), round(230 * SCALE), 28 * SCALE

        def pixel(x, y):
            d = rounded_rect_distance(x + 0.5, y + 0.5, w, h, radius)
            a = coverage(d)
            if a <= 0:
                return (0, 0, 0, 0)
            colour = mix(top, bottom, y / h)
            if d < 5:
                colour = border
            return colour + (int(a * 255),)

        return self._make(name, w, h, pixel)

    def write(self):
        for name, (width, height, pixel) in sorted(self.made.items()):
            rows = [bytes(channel for x in range(width) for channel in pixel(x, y)) for y in range(height)]
            write_png(self.asset_dir / self.folder / f"{name}.png", width, rows)
        return sorted(self.made)
