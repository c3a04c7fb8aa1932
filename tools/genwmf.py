#!/usr/bin/env python3
"""Draws the farewell picture, a sitting cartoon dog, as a Windows Metafile.

Rerun from the repository root after changing the drawing:

    python3 tools/genwmf.py                  # writes data/Beeld/hond.wmf
    python3 tools/genwmf.py /tmp/test.wmf    # or any other path

To look at the result (Debian: apt-get install libwmf-bin librsvg2-bin):

    wmf2svg -o /tmp/hond.svg data/Beeld/hond.wmf
    rsvg-convert -o /tmp/hond.png /tmp/hond.svg
    wmf2gd -t png -o /tmp/hond-gd.png data/Beeld/hond.wmf

Only the Python standard library is used. The file is an Aldus placeable
metafile whose logical window is 5655 x 4695 units at 1440 units to the inch,
the same proportions as the box the farewell screen stretches it into. Only a
small set of records is written (window origin and extent, background mode,
pens, brushes, polygons, polylines, ellipses and rounded rectangles), so that a
simple metafile player can show it as well as a full one.
"""

import math
import os
import struct
import sys

WIDTH = 5655
HEIGHT = 4695
UNITS_PER_INCH = 1440

# Record function numbers.
META_EOF = 0x0000
META_SETBKMODE = 0x0102
META_SETWINDOWORG = 0x020B
META_SETWINDOWEXT = 0x020C
META_SELECTOBJECT = 0x012D
META_DELETEOBJECT = 0x01F0
META_CREATEPENINDIRECT = 0x02FA
META_CREATEBRUSHINDIRECT = 0x02FC
META_POLYGON = 0x0324
META_POLYLINE = 0x0325
META_ELLIPSE = 0x0418
META_ROUNDRECT = 0x061C

OPAQUE = 2
PS_SOLID = 0
PS_NULL = 5
BS_SOLID = 0
BS_NULL = 1

PLACEABLE_KEY = 0x9AC6CDD7


def colorref(rgb):
    """'#RRGGBB' -> COLORREF (0x00BBGGRR)."""
    r = int(rgb[1:3], 16)
    g = int(rgb[3:5], 16)
    b = int(rgb[5:7], 16)
    return r | (g << 8) | (b << 16)


class WmfWriter:
    """Collects records and keeps the object table the way a player fills it:
    a new object takes the lowest free index."""

    def __init__(self, width, height, inch):
        self.width = width
        self.height = height
        self.inch = inch
        self.records = []
        self.slots = []  # True where an object index is in use
        self.max_objects = 0
        self.pen = None  # (index, key) of the selected pen
        self.brush = None

    # -- raw records -------------------------------------------------------

    def record(self, function, words):
        body = b"".join(struct.pack("<h" if w < 0 else "<H", w) for w in words)
        size = 3 + len(words)
        self.records.append(struct.pack("<IH", size, function) + body)

    def _new_slot(self):
        for i, used in enumerate(self.slots):
            if not used:
                self.slots[i] = True
                return i
        self.slots.append(True)
        self.max_objects = max(self.max_objects, len(self.slots))
        return len(self.slots) - 1

    def _delete(self, index):
        self.record(META_DELETEOBJECT, [index])
        self.slots[index] = False

    # -- state -------------------------------------------------------------

    def set_window(self, x, y, w, h):
        self.record(META_SETWINDOWORG, [y, x])
        self.record(META_SETWINDOWEXT, [h, w])

    def set_bk_mode(self, mode):
        self.record(META_SETBKMODE, [mode])

    def use_pen(self, color, width):
        """color None gives no outline."""
        key = (color, width)
        if self.pen and self.pen[1] == key:
            return
        index = self._new_slot()
        style = PS_NULL if color is None else PS_SOLID
        cref = 0 if color is None else colorref(color)
        self.record(META_CREATEPENINDIRECT,
                    [style, width, 0, cref & 0xFFFF, cref >> 16])
        self.record(META_SELECTOBJECT, [index])
        # The old pen is deleted only once the new one is selected: deleting a
        # selected object is undefined for some players.
        if self.pen:
            self._delete(self.pen[0])
        self.pen = (index, key)

    def use_brush(self, color):
        """color None gives a hollow brush."""
        key = color
        if self.brush and self.brush[1] == key:
            return
        index = self._new_slot()
        style = BS_NULL if color is None else BS_SOLID
        cref = 0 if color is None else colorref(color)
        self.record(META_CREATEBRUSHINDIRECT,
                    [style, cref & 0xFFFF, cref >> 16, 0])
        self.record(META_SELECTOBJECT, [index])
        if self.brush:
            self._delete(self.brush[0])
        self.brush = (index, key)

    # -- shapes ------------------------------------------------------------

    def polygon(self, points):
        words = [len(points)]
        for x, y in points:
            words += [round(x), round(y)]
        self.record(META_POLYGON, words)

    def polyline(self, points):
        words = [len(points)]
        for x, y in points:
            words += [round(x), round(y)]
        self.record(META_POLYLINE, words)

    def ellipse(self, left, top, right, bottom):
        # libwmf's gd renderer (wmf2gd) strokes an ellipse but never fills
        # it, so the same shape goes down first as a polygon. Every other
        # player paints the smooth ellipse exactly over it.
        cx, cy = (left + right) / 2, (top + bottom) / 2
        self.polygon(ellipse_points(cx, cy, (right - left) / 2,
                                    (bottom - top) / 2, steps=64))
        self.record(META_ELLIPSE,
                    [round(bottom), round(right), round(top), round(left)])

    def round_rect(self, left, top, right, bottom, corner_w, corner_h):
        self.record(META_ROUNDRECT,
                    [round(corner_h), round(corner_w), round(bottom),
                     round(right), round(top), round(left)])

    # -- output ------------------------------------------------------------

    def finish(self):
        if self.pen:
            self._delete(self.pen[0])
            self.pen = None
        if self.brush:
            self._delete(self.brush[0])
            self.brush = None
        self.record(META_EOF, [])

        body = b"".join(self.records)
        max_record = max(len(r) // 2 for r in self.records)
        total_words = 9 + len(body) // 2
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, total_words,
                             self.max_objects, max_record, 0)

        placeable = struct.pack("<IHhhhhHI", PLACEABLE_KEY, 0, 0, 0,
                                self.width, self.height, self.inch, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", placeable):
            checksum ^= word
        return placeable + struct.pack("<H", checksum) + header + body


def check_wmf(data):
    """Walks the file as a player would; raises ValueError on any mismatch."""
    key, = struct.unpack_from("<I", data, 0)
    if key != PLACEABLE_KEY:
        raise ValueError("no placeable key")
    checksum = 0
    for (word,) in struct.iter_unpack("<H", data[:20]):
        checksum ^= word
    if checksum != struct.unpack_from("<H", data, 20)[0]:
        raise ValueError("placeable checksum")
    (mtype, hsize, version, total, nobj, maxrec,
     _members) = struct.unpack_from("<HHHIHIH", data, 22)
    if (mtype, hsize, version) != (1, 9, 0x0300):
        raise ValueError("metaheader")
    if total * 2 != len(data) - 22:
        raise ValueError("file size in header")
    pos = 22 + 18
    biggest = 0
    live = set()
    most = 0
    while True:
        size, function = struct.unpack_from("<IH", data, pos)
        if size < 3 or pos + size * 2 > len(data):
            raise ValueError("record size at %d" % pos)
        biggest = max(biggest, size)
        if function in (META_CREATEPENINDIRECT, META_CREATEBRUSHINDIRECT):
            index = next(i for i in range(len(live) + 1) if i not in live)
            live.add(index)
            most = max(most, len(live))
        elif function == META_DELETEOBJECT:
            live.discard(struct.unpack_from("<H", data, pos + 6)[0])
        pos += size * 2
        if function == META_EOF:
            break
    if pos != len(data):
        raise ValueError("data after EOF")
    if biggest != maxrec:
        raise ValueError("maximum record size")
    if most != nobj:
        raise ValueError("number of objects")


# -- drawing helpers -------------------------------------------------------

def ellipse_points(cx, cy, rx, ry, angle_deg=0.0, start=0.0, end=360.0,
                   steps=48):
    """Points on an ellipse turned by angle_deg (clockwise on screen)."""
    a = math.radians(angle_deg)
    ca, sa = math.cos(a), math.sin(a)
    pts = []
    for i in range(steps + 1):
        t = math.radians(start + (end - start) * i / steps)
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    if end - start >= 360:
        pts.pop()
    return pts


def box(cx, cy, rx, ry):
    return (cx - rx, cy - ry, cx + rx, cy + ry)


def tail_points(p0, p1, p2, p3, base_width, tip_width, steps=20):
    """Outline of a tapering tube along a cubic Bezier curve, closed by a
    half circle at the tip."""
    def at(t):
        u = 1 - t
        a, b, c, d = u ** 3, 3 * u * u * t, 3 * u * t * t, t ** 3
        return (a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1])

    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        x, y = at(t)
        x2, y2 = at(min(1.0, t + 0.01))
        x1, y1 = at(max(0.0, t - 0.01))
        dx, dy = x2 - x1, y2 - y1
        n = math.hypot(dx, dy)
        nx, ny = -dy / n, dx / n
        r = base_width + (tip_width - base_width) * t
        left.append((x + nx * r, y + ny * r))
        right.append((x - nx * r, y - ny * r))
    # Half circle from the left edge round the tip to the right edge.
    x, y = at(1.0)
    x1, y1 = at(0.99)
    heading = math.atan2(y - y1, x - x1)
    cap = []
    for i in range(1, 10):
        a = heading + math.pi / 2 - math.pi * i / 10
        cap.append((x + tip_width * math.cos(a), y + tip_width * math.sin(a)))
    return left + cap + right[::-1]


OUTLINE = "#4A2A12"
FUR = "#E0A464"
FUR_DARK = "#9A5B2B"
CREAM = "#FFEBCB"
WHITE = "#FFFFFF"
BLACK = "#1E1410"
PINK = "#FF7A95"
PINK_DARK = "#C8405E"
MOUTH = "#8C1C2C"
BLUSH = "#FFB0A8"
COLLAR = "#E0322E"
GOLD = "#FFD23C"
SHADOW = "#E6E6E6"

LINE = 36  # outline width in logical units (about 2.5 pixels on screen)


def draw_dog(w):
    cx = WIDTH / 2

    w.set_window(0, 0, WIDTH, HEIGHT)
    w.set_bk_mode(OPAQUE)

    # White card behind everything.
    w.use_pen(None, 0)
    w.use_brush(WHITE)
    w.polygon([(0, 0), (WIDTH, 0), (WIDTH, HEIGHT), (0, HEIGHT)])

    # Shadow on the floor.
    w.use_brush(SHADOW)
    w.ellipse(*box(cx, 4440, 1500, 170))

    w.use_pen(OUTLINE, LINE)

    # Tail, wagging up behind the body on the right: a thick curve with a
    # round tip, built around a Bezier centre line.
    w.use_brush(FUR)
    w.polygon(tail_points((3500, 3980), (4350, 3950), (4450, 3250),
                          (4150, 2900), 125, 80))

    # Body, sitting.
    w.ellipse(*box(cx, 3420, 980, 1020))
    # Back legs (haunches) on both sides.
    w.ellipse(*box(cx - 760, 3950, 470, 420))
    w.ellipse(*box(cx + 760, 3950, 470, 420))
    # Back paws.
    w.use_brush(CREAM)
    w.ellipse(*box(cx - 980, 4330, 300, 130))
    w.ellipse(*box(cx + 980, 4330, 300, 130))

    # Cream belly.
    w.use_pen(None, 0)
    w.ellipse(*box(cx, 3500, 560, 780))

    # Front legs with round paws.
    w.use_pen(OUTLINE, LINE)
    w.use_brush(FUR)
    w.round_rect(cx - 470, 3050, cx - 130, 4350, 300, 300)
    w.round_rect(cx + 130, 3050, cx + 470, 4350, 300, 300)
    w.use_brush(CREAM)
    w.ellipse(*box(cx - 320, 4330, 250, 140))
    w.ellipse(*box(cx + 320, 4330, 250, 140))
    # Toes.
    for side in (-1, 1):
        px = cx + side * 320
        w.polyline([(px - 80, 4260), (px - 80, 4400)])
        w.polyline([(px + 80, 4260), (px + 80, 4400)])

    # Collar with a golden tag.
    w.use_brush(COLLAR)
    w.round_rect(cx - 720, 2360, cx + 720, 2620, 200, 200)
    w.use_brush(GOLD)
    w.ellipse(*box(cx, 2750, 150, 150))
    w.use_brush(WHITE)
    w.use_pen(None, 0)
    w.ellipse(*box(cx - 45, 2700, 40, 35))

    # Head.
    w.use_pen(OUTLINE, LINE)
    w.use_brush(FUR)
    w.ellipse(*box(cx, 1500, 1080, 900))

    # Dark patch around the left eye.
    w.use_pen(None, 0)
    w.use_brush(FUR_DARK)
    w.polygon(ellipse_points(cx - 390, 1280, 330, 290, -20))

    # Floppy ears hanging down the sides of the head.
    w.use_pen(OUTLINE, LINE)
    w.use_brush(FUR_DARK)
    w.polygon(ellipse_points(cx - 1000, 1450, 330, 720, 22))
    w.polygon(ellipse_points(cx + 1000, 1450, 330, 720, -22))
    w.use_pen(None, 0)
    w.use_brush("#B8743E")
    w.polygon(ellipse_points(cx - 985, 1520, 170, 500, 22))
    w.polygon(ellipse_points(cx + 985, 1520, 170, 500, -22))

    # Muzzle.
    w.use_pen(OUTLINE, LINE)
    w.use_brush(CREAM)
    w.ellipse(*box(cx, 1930, 560, 400))

    # Rosy cheeks.
    w.use_pen(None, 0)
    w.use_brush(BLUSH)
    w.ellipse(*box(cx - 700, 1820, 170, 110))
    w.ellipse(*box(cx + 700, 1820, 170, 110))

    # Eyes: white, a big pupil and two glints.
    for side in (-1, 1):
        ex = cx + side * 380
        w.use_pen(OUTLINE, LINE)
        w.use_brush(WHITE)
        w.ellipse(*box(ex, 1280, 190, 220))
        w.use_pen(None, 0)
        w.use_brush(BLACK)
        w.ellipse(*box(ex + side * 15, 1320, 130, 155))
        w.use_brush(WHITE)
        w.ellipse(*box(ex + side * 15 - 50, 1250, 50, 55))
        w.ellipse(*box(ex + side * 15 + 55, 1395, 22, 22))

    # Eyebrows, lifted a little: a happy face.
    w.use_pen(OUTLINE, LINE)
    w.polyline(ellipse_points(cx - 400, 1060, 170, 70, 0, 200, 340, 10))
    w.polyline(ellipse_points(cx + 400, 1060, 170, 70, 0, 200, 340, 10))

    # Open, laughing mouth with the tongue in it.
    top = [(cx - 330, 1850), (cx - 160, 1880), (cx, 1860), (cx + 160, 1880),
           (cx + 330, 1850)]
    w.use_brush(MOUTH)
    w.polygon(top + ellipse_points(cx, 1850, 330, 310, 0, 0, 180, 24))
    w.use_pen(None, 0)
    w.use_brush(PINK)
    w.polygon(ellipse_points(cx, 2040, 245, 85, 0, 180, 360, 16)
              + ellipse_points(cx, 1850, 315, 295, 0, 37, 143, 16))
    w.use_pen(PINK_DARK, 24)
    w.polyline([(cx, 2000), (cx, 2090)])
    # The line from the nose down to the mouth.
    w.use_pen(OUTLINE, LINE)
    w.polyline([(cx, 1760), (cx, 1860)])

    # Nose: a rounded black triangle with a shine.
    w.use_brush(BLACK)
    nose = (ellipse_points(cx, 1640, 210, 150, 0, 180, 360, 16)
            + ellipse_points(cx, 1650, 210, 140, 0, 0, 180, 16))
    w.polygon(nose)
    w.use_pen(None, 0)
    w.use_brush(WHITE)
    w.ellipse(*box(cx - 70, 1580, 60, 35))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, os.pardir, "data", "Beeld", "hond.wmf")
    out = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)

    w = WmfWriter(WIDTH, HEIGHT, UNITS_PER_INCH)
    draw_dog(w)
    data = w.finish()
    check_wmf(data)
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "wb") as f:
        f.write(data)
    print("%s: %d bytes, %d records" % (out, len(data), len(w.records)))


if __name__ == "__main__":
    main()
