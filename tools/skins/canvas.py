"""A small anti-aliased raster for the skin and bow pictures: discs stamped
along curves, filled polygons, written as RGBA PNG."""
import math

from tools.contentkit.files import write_png


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # straight alpha, 0..1

    def _blend(self, x, y, colour, cover):
        if cover <= 0 or not (0 <= x < self.size and 0 <= y < self.size):
            return
        r, g, b = (c / 255 for c in colour[:3])
        a = cover * (colour[3] / 255 if len(colour) > 3 else 1.0)
        p = self.px[y * self.size + x]
        out = a + p[3] * (1 - a)
        if out <= 0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = (c * a + p[i] * p[3] * (1 - a)) / out
        p[3] = out

    def disc(self, cx, cy, radius, colour):
        for y in range(int(cy - radius - 1), int(cy + radius + 2)):
            for x in range(int(cx - radius - 1), int(cx + radius + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self._blend(x, y, colour, max(0.0, min(1.0, radius - d + 0.5)))

    def stroke(self, points, width, colour):
        """A line of varying width through points [(x, y)], width a number or one per point."""
        widths = width if isinstance(width, (list, tuple)) else [width] * len(points)
        for (x0, y0), (x1, y1), w0, w1 in zip(points, points[1:], widths, widths[1:]):
            steps = max(1, int(math.hypot(x1 - x0, y1 - y0) / 0.7))
            for s in range(steps + 1):
                t = s / steps
                self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, (w0 + (w1 - w0) * t) / 2, colour)

    def polygon(self, points, colour):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        offsets = (0.25, 0.75)
        for y in range(int(min(ys)) - 1, int(max(ys)) + 2):
            for x in range(int(min(xs)) - 1, int(max(xs)) + 2):
                inside = sum(_inside(points, x + ox, y + oy) for ox in offsets for oy in offsets)
                self._blend(x, y, colour, inside / 4)

    def rect(self, x0, y0, x1, y1, colour):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)

    def write(self, path):
        rows = [bytes(int(round(max(0.0, min(1.0, c)) * 255)) for x in range(self.size)
                      for c in self.px[y * self.size + x]) for y in range(self.size)]
        write_png(path, self.size, rows)


def _inside(points, x, y):
    inside = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def shade(colour, amount):
    """Lighter (amount > 0) or darker (< 0) by mixing with white or black."""
    target = 255 if amount > 0 else 0
    return tuple(int(round(c + (target - c) * abs(amount))) for c in colour[:3]) + tuple(colour[3:])
