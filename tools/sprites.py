"""The snake, its four looks and the pickups: 17 x 17 sprites in the game's
sticker style (dark ink outline, light from the top left), and the same
drawing code at any size for the big pictures and the icon."""

import math

from gfx import (Canvas, clamp, sd_box, sd_capsule, sd_circle, sd_ellipse, sd_grow,
                 sd_inter, sd_polygon, sd_sub, sd_union, shade)

# The palette shared by every picture of the game.
INK = (38, 30, 58)
WHITE = (252, 250, 242)
GOLD = (255, 214, 72)

LOOKS = {
    "normal": {"skin": (98, 194, 74), "belly": (222, 232, 120), "mark": (60, 142, 56)},
    "hardcore": {"skin": (214, 46, 42), "belly": (255, 170, 60), "mark": (64, 22, 34)},
    "meat": {"skin": (236, 124, 122), "belly": (252, 226, 212), "mark": (166, 50, 64)},
    "cortex": {"skin": (162, 108, 222), "belly": (240, 168, 214), "mark": (94, 52, 160)},
}
CORTEX_GLOW = (104, 246, 232)


def lit(base, cx, cy, r, strength=0.32):
    """Paint that is lighter towards the top left of a shape centred on (cx, cy)."""

    def paint(x, y):
        k = ((cx - x) + (cy - y)) / (2.0 * r) * strength
        return shade(base, clamp(k, -0.45, 0.45))

    return paint


def sticker(c, sdf, paint, ink_w, bbox=None):
    """A shape with its ink rim."""
    c.fill(sd_grow(sdf, ink_w), INK, bbox)
    c.fill(sdf, paint, bbox)


def gloss(c, cx, cy, rx, ry, alpha=150, bbox=None):
    c.fill(sd_ellipse(cx, cy, rx, ry), WHITE + (alpha,), bbox)


# --- snake -------------------------------------------------------------------------


def draw_eye(c, x, y, r, look, bbox, dead=False, sleeping=False):
    ink_w = max(0.8, r * 0.3)
    if sleeping:
        w = max(0.7, r * 0.25)
        c.fill(sd_capsule(x - r, y, x, y + r * 0.45, w), INK, bbox)
        c.fill(sd_capsule(x, y + r * 0.45, x + r, y, w), INK, bbox)
        return
    if dead:
        w = max(0.7, r * 0.32)
        c.fill(sd_capsule(x - r, y - r, x + r, y + r, w), INK, bbox)
        c.fill(sd_capsule(x - r, y + r, x + r, y - r, w), INK, bbox)
        return
    if look == "cortex":
        c.fill(sd_circle(x, y, r + ink_w), INK, bbox)
        c.fill(sd_circle(x, y, r), CORTEX_GLOW, bbox)
        c.fill(sd_circle(x - r * 0.25, y - r * 0.25, r * 0.45), WHITE, bbox)
        return
    white = (255, 222, 70) if look == "hardcore" else WHITE
    c.fill(sd_circle(x, y, r + ink_w), INK, bbox)
    c.fill(sd_circle(x, y, r), white, bbox)
    if look == "hardcore":
        c.fill(sd_ellipse(x, y + r * 0.1, r * 0.32, r * 0.8), INK, bbox)
    else:
        c.fill(sd_circle(x + r * 0.1, y + r * 0.2, r * 0.55), INK, bbox)
        c.fill(sd_circle(x - r * 0.12, y - r * 0.05, r * 0.22), WHITE, bbox)


def draw_head(c, cx, cy, R, look, dead=False, sleeping=False, min_ink=1.0):
    """Face-on head of radius R (ink rim included) centred on (cx, cy); the rim
    is never thinner than min_ink pixels."""
    col = LOOKS[look]
    ink_w = max(min_ink, R * 0.12)
    bbox = (cx - R - 2, cy - R - 2, cx + R + 2, cy + R + 2)
    r = R - ink_w
    head = sd_union(sd_circle(cx, cy - r * 0.08, r * 0.97), sd_ellipse(cx, cy + r * 0.1, r, r * 0.9))
    sticker(c, head, lit(col["skin"], cx, cy, r), ink_w, bbox)
    if look == "cortex":
        # the brain shows through the top of the skull
        brain = sd_inter(head, sd_ellipse(cx, cy - r * 0.75, r * 0.95, r * 0.55))
        c.fill(brain, lit(col["belly"], cx, cy - r * 0.6, r * 0.6), bbox)
        w = max(0.45, r * 0.06)
        for a, b in (((-0.55, -0.55), (-0.2, -0.78)), ((0.1, -0.8), (0.5, -0.6)),
                     ((-0.1, -0.55), (0.15, -0.45))):
            c.fill(sd_capsule(cx + a[0] * r, cy + a[1] * r, cx + b[0] * r, cy + b[1] * r, w),
                   col["mark"], bbox)
    elif look == "normal":
        # a darker crown scale
        c.fill(sd_ellipse(cx, cy - r * 0.72, r * 0.38, r * 0.2), col["mark"], bbox)
    gloss(c, cx - r * 0.45, cy - r * 0.55, r * 0.3, r * 0.18, 120, bbox)
    # snout with nostrils
    snout = sd_ellipse(cx, cy + r * 0.52, r * 0.62, r * 0.36)
    c.fill(snout, lit(col["belly"], cx, cy + r * 0.5, r * 0.5, 0.2), bbox)
    nr = max(0.55, r * 0.09)
    c.fill(sd_circle(cx - r * 0.22, cy + r * 0.46, nr), INK, bbox)
    c.fill(sd_circle(cx + r * 0.22, cy + r * 0.46, nr), INK, bbox)
    if look == "hardcore":
        # fangs under the snout
        for s in (-1, 1):
            x = cx + s * r * 0.3
            fang = sd_polygon([(x - r * 0.13, cy + r * 0.75), (x + r * 0.13, cy + r * 0.75),
                               (x, cy + r * 1.02)])
            c.fill(fang, WHITE, bbox)
    # eyes
    er = r * 0.26
    ey = cy - r * 0.1
    for s in (-1, 1):
        draw_eye(c, cx + s * r * 0.47, ey, er, look, bbox, dead=dead, sleeping=sleeping)
    if look == "hardcore" and not dead and not sleeping:
        w = max(0.6, r * 0.1)
        for s in (-1, 1):
            c.fill(sd_capsule(cx + s * r * 0.78, ey - er * 1.6, cx + s * r * 0.12, ey - er * 0.8, w),
                   INK, bbox)
    if look == "meat":
        # a plaster across the forehead
        p = sd_capsule(cx - r * 0.75, cy - r * 0.62, cx - r * 0.05, cy - r * 0.88, max(0.9, r * 0.14))
        c.fill(sd_grow(p, max(0.5, r * 0.05)), INK, bbox)
        c.fill(p, (244, 206, 150), bbox)


def _cell_normal(c, cx, cy, h, w, col, body, inside, bbox):
    dia = sd_polygon([(cx, cy - h * 0.62), (cx + h * 0.55, cy), (cx, cy + h * 0.62),
                      (cx - h * 0.55, cy)])
    c.fill(dia, lit(col["belly"], cx, cy, h * 0.6, 0.25), bbox)
    c.fill(sd_circle(cx, cy, h * 0.16), col["mark"], bbox)


def _cell_hardcore_bands(c, cx, cy, h, w, col, body, inside, bbox):
    for off in (-0.55, 0.35):
        band = sd_inter(inside, sd_capsule(cx - h + off * h, cy + h, cx + h + off * h, cy - h,
                                           h * 0.17))
        c.fill(band, col["mark"], bbox)


def _cell_hardcore_spikes(c, cx, cy, h, w, col, body, inside, bbox):
    spike = sd_polygon([(cx, cy - h * 0.8), (cx + h * 0.32, cy), (cx, cy + h * 0.8),
                        (cx - h * 0.32, cy)])
    c.fill(spike, (236, 40, 40), bbox)
    c.fill(sd_polygon([(cx - h * 0.8, cy), (cx, cy - h * 0.3), (cx + h * 0.8, cy),
                       (cx, cy + h * 0.3)]), (236, 40, 40), bbox)


def _cell_hardcore_flame(c, cx, cy, h, w, col, body, inside, bbox):
    flame = sd_union(sd_circle(cx, cy + h * 0.25, h * 0.42),
                     sd_polygon([(cx - h * 0.42, cy + h * 0.2), (cx, cy - h * 0.75),
                                 (cx + h * 0.42, cy + h * 0.2)]))
    c.fill(flame, (255, 224, 70), bbox)
    c.fill(sd_circle(cx, cy + h * 0.3, h * 0.2), WHITE, bbox)


def _cell_hardcore_stitches(c, cx, cy, h, w, col, body, inside, bbox):
    c.fill(sd_capsule(cx - h * 0.65, cy, cx + h * 0.65, cy, w), WHITE, bbox)
    for k in (-0.4, 0.0, 0.4):
        c.fill(sd_capsule(cx + k * h, cy - h * 0.35, cx + k * h, cy + h * 0.35, w * 0.9),
               WHITE, bbox)


def _cell_meat(c, cx, cy, h, w, col, body, inside, bbox):
    c.fill(sd_sub(inside, sd_grow(body, -h * 0.28)), col["belly"] + (200,), bbox)
    c.fill(sd_capsule(cx - h * 0.5, cy - h * 0.25, cx + h * 0.1, cy - h * 0.45, w),
           col["belly"], bbox)
    c.fill(sd_circle(cx + h * 0.15, cy + h * 0.2, h * 0.34 + w), INK, bbox)
    c.fill(sd_circle(cx + h * 0.15, cy + h * 0.2, h * 0.34), WHITE, bbox)
    c.fill(sd_circle(cx + h * 0.15, cy + h * 0.2, h * 0.13), (200, 170, 170), bbox)


def _cell_cortex(c, cx, cy, h, w, col, body, inside, bbox):
    for a, b in (((-0.6, -0.35), (0.0, -0.55)), ((-0.1, -0.05), (0.6, -0.25)),
                 ((-0.55, 0.4), (0.25, 0.5))):
        c.fill(sd_capsule(cx + a[0] * h, cy + a[1] * h, cx + b[0] * h, cy + b[1] * h, w),
               col["mark"], bbox)
    c.fill(sd_circle(cx + h * 0.45, cy + h * 0.35, h * 0.16), CORTEX_GLOW, bbox)


# (look, variant) -> the cell's skin (None: the look's own) and its markings.
# The hardcore look has four variants, each with a skin of its own.
CELL_STYLES = {
    ("normal", 0): (None, _cell_normal),
    ("hardcore", 0): ((214, 46, 42), _cell_hardcore_bands),
    ("hardcore", 1): ((58, 40, 52), _cell_hardcore_spikes),
    ("hardcore", 2): ((240, 124, 34), _cell_hardcore_flame),
    ("hardcore", 3): ((164, 22, 46), _cell_hardcore_stitches),
    ("meat", 0): (None, _cell_meat),
    ("cortex", 0): (None, _cell_cortex),
}


def draw_cell(c, cx, cy, R, look, variant=0):
    """One body cell: a rounded square of half size R (ink rim included)."""
    col = LOOKS[look]
    skin, markings = CELL_STYLES[(look, variant)]
    ink_w = max(1.0, R * 0.12)
    h = R - ink_w
    bbox = (cx - R - 1, cy - R - 1, cx + R + 1, cy + R + 1)
    body = sd_box(cx, cy, h, h, h * 0.55)
    sticker(c, body, lit(skin or col["skin"], cx, cy, h), ink_w, bbox)
    inside = sd_grow(body, -0.2)
    markings(c, cx, cy, h, max(0.55, h * 0.1), col, body, inside, bbox)
    gloss(c, cx - h * 0.5, cy - h * 0.6, h * 0.28, h * 0.14, 130, bbox)


# A body picture shows its 17 x 17 cell in its top-left corner, in a larger
# transparent box. The game finds the snake running into itself by testing a
# point 3 px left of and 7 px above the cell the head moves into against the
# body's box pulled in by 15 px on every side: with a bare 17 x 17 box that
# point can never be close enough, while a 20 x 23 box catches exactly the cell
# the head enters and none of its neighbours.
BODY_BOX = (20, 23)


def snake_sprites():
    """File name -> canvas, for data/graphics/character/: 17 x 17 heads and
    BODY_BOX bodies."""
    out = {}
    heads = {"normal": "tete", "hardcore": "tetehardcore", "meat": "tetemeat",
             "cortex": "tetecortex"}
    bodies = {"corps": ("normal", 0), "corpshardcore": ("hardcore", 0),
              "corpshardcore2": ("hardcore", 1), "corpshardcore3": ("hardcore", 2),
              "corpshardcore4": ("hardcore", 3), "corpsmeat": ("meat", 0),
              "corpscortex": ("cortex", 0)}
    for look, name in heads.items():
        c = Canvas(17, 17)
        draw_head(c, 8.5, 8.5, 8.5, look)
        out[name] = c
    for name, (look, variant) in bodies.items():
        cell = Canvas(17, 17)
        draw_cell(cell, 8.5, 8.5, 8.5, look, variant)
        c = Canvas(*BODY_BOX)
        c.paste(cell, 0, 0)
        out[name] = c
    return out


# --- pickups -------------------------------------------------------------------------


def halo(c, sdf):
    """The glow that marks the pickups which do more than feed the snake."""
    c.fill(sd_grow(sdf, 2.6), GOLD + (110,), soft=1.6)
    c.fill(sd_grow(sdf, 1.7), GOLD + (230,))


def apple(c):
    body = sd_union(sd_circle(6.6, 10.4, 5.4), sd_circle(10.4, 10.4, 5.4))
    stem = sd_capsule(8.5, 5.5, 9.4, 2.2, 0.7)
    leaf = sd_ellipse(12.0, 3.4, 2.5, 1.3)
    sticker(c, sd_union(body, leaf), lit((224, 44, 48), 8.5, 10.4, 6), 1.0)
    c.fill(leaf, (94, 190, 70))
    c.fill(stem, (118, 74, 40))
    gloss(c, 5.6, 8.0, 1.6, 1.1, 190)


def orange(c):
    body = sd_circle(8.5, 9.6, 6.6)
    leaf = sd_ellipse(10.6, 2.8, 2.6, 1.3)
    sticker(c, sd_union(body, leaf), lit((250, 150, 30), 8.5, 9.6, 6.6), 1.0)
    c.fill(leaf, (94, 190, 70))
    for x, y in ((11.5, 12.0), (6.0, 13.2), (12.2, 8.0), (9.0, 13.8)):
        c.fill(sd_circle(x, y, 0.55), (214, 110, 20))
    c.fill(sd_circle(8.5, 3.6, 0.9), (96, 120, 40))
    gloss(c, 6.0, 7.0, 1.7, 1.1, 190)


def banana(c):
    crescent = sd_sub(sd_circle(7.0, 5.5, 9.6), sd_circle(4.6, 1.8, 8.6))
    crescent = sd_inter(crescent, sd_box(8.5, 8.5, 6.9, 6.9, 1.0))
    sticker(c, crescent, lit((255, 222, 62), 9, 10, 6), 1.0)
    c.fill(sd_circle(15.0, 7.6, 1.1), (118, 84, 40))
    c.fill(sd_circle(2.6, 14.2, 1.0), (118, 84, 40))
    c.fill(sd_capsule(6.0, 13.4, 11.8, 11.0, 0.55), (255, 246, 170))


def melon(c):
    cx, cy = 8.5, 4.6
    slice_ = sd_inter(sd_circle(cx, cy, 7.6), sd_box(cx, cy + 5, 9, 5))
    sticker(c, slice_, (62, 160, 66), 1.0)
    c.fill(sd_inter(sd_circle(cx, cy, 6.4), sd_box(cx, cy + 5, 9, 5)), (184, 236, 150))
    flesh = sd_inter(sd_circle(cx, cy, 5.6), sd_box(cx, cy + 5, 9, 5))
    c.fill(flesh, lit((238, 58, 78), cx, cy + 2, 5))
    for x, y in ((6.0, 7.2), (8.5, 8.8), (11.0, 7.2), (8.5, 6.2)):
        c.fill(sd_ellipse(x, y, 0.6, 0.9), INK)


def cleaver(c):
    blade = sd_polygon([(7.4, 11.6), (5.4, 9.6), (13.2, 2.4), (15.4, 1.6), (14.8, 4.0)])
    handle = sd_capsule(2.6, 14.4, 5.6, 11.4, 1.7)
    guard = sd_capsule(4.6, 12.6, 8.0, 9.2, 0.0)
    shape = sd_union(blade, handle)
    halo(c, shape)
    c.fill(sd_grow(sd_union(shape, guard), 1.0), INK)
    c.fill(blade, lambda x, y: shade((200, 208, 222), clamp((x - y - 8) * 0.05, -0.3, 0.45)))
    c.fill(sd_capsule(7.0, 9.2, 13.6, 3.2, 0.45), (250, 252, 255))
    c.fill(handle, lit((170, 40, 44), 4, 13, 2))
    c.fill(sd_circle(3.6, 13.4, 0.5), (250, 220, 200))


def plaster(c):
    strip = sd_capsule(4.2, 12.8, 12.8, 4.2, 3.2)
    halo(c, strip)
    sticker(c, strip, lit((240, 194, 140), 8.5, 8.5, 6), 1.0)
    c.fill(sd_capsule(7.3, 9.7, 9.7, 7.3, 2.2), (255, 240, 226))
    for x, y in ((4.4, 11.0), (5.8, 12.4), (11.2, 4.6), (12.6, 6.0)):
        c.fill(sd_circle(x, y, 0.5), (184, 132, 90))


def brain(c):
    lobes = sd_union(sd_ellipse(5.9, 8.6, 4.5, 5.0), sd_ellipse(11.1, 8.6, 4.5, 5.0),
                     sd_ellipse(8.5, 11.2, 5.2, 3.2))
    halo(c, lobes)
    sticker(c, lobes, lit((246, 150, 196), 8.5, 8.5, 5.5), 1.0)
    fold = (186, 70, 132)
    c.fill(sd_capsule(8.5, 4.4, 8.5, 12.6, 0.5), fold)
    for a, b in (((3.2, 8.0), (6.0, 6.6)), ((4.4, 11.0), (7.0, 10.0)),
                 ((10.6, 6.8), (13.6, 8.2)), ((10.2, 10.4), (13.0, 11.4))):
        c.fill(sd_capsule(a[0], a[1], b[0], b[1], 0.5), fold)
    gloss(c, 4.8, 6.0, 1.4, 0.8, 170)


PIXEL_GLYPHS = {
    "-": ["000", "000", "111", "000", "000"],
    "5": ["111", "100", "110", "001", "110"],
    "%": ["101", "001", "010", "100", "101"],
}


def sale_tag(c):
    tag = sd_polygon([(1.2, 8.5), (5.2, 3.0), (15.8, 3.0), (15.8, 14.0), (5.2, 14.0)])
    tag = sd_grow(tag, 0.2)
    halo(c, tag)
    sticker(c, tag, lit((44, 124, 226), 9, 8.5, 6), 0.9)
    c.fill(sd_circle(3.9, 8.5, 1.0), INK)
    x = 5
    for ch in "-5%":
        rows = PIXEL_GLYPHS[ch]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "1":
                    c.fill(sd_box(x + gx + 0.5, 6 + gy + 0.5, 0.5, 0.5), WHITE)
        x += 3 if ch == "-" else 4


def pickup_sprites():
    """File name -> 17 x 17 canvas, for data/graphics/map/entity/."""
    makers = {"test": apple, "test2": orange, "test3": banana, "test4": melon, "cut": cleaver,
              "pansement": plaster, "cortex": brain, "soldes5": sale_tag}
    out = {}
    for name, maker in makers.items():
        c = Canvas(17, 17)
        maker(c)
        out[name] = c
    return out


# --- bigger drawings ---------------------------------------------------------------


def draw_snake_path(c, pts, R, look="normal", dead=False, sleeping=False, min_ink=1.0):
    """A snake seen from above, along pts, with a face-on head at the end; the
    ink rims are never thinner than min_ink pixels."""
    col = LOOKS[look]
    ink_w = max(min_ink, R * 0.12)
    # resample so that the beads overlap evenly
    path = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / (R * 0.55)))
        for k in range(n):
            t = k / n
            path.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    path.append(pts[-1])
    n = len(path)
    body = path[:-1]
    for i, (x, y) in enumerate(body):
        r = R * (0.45 + 0.55 * math.sqrt((i + 1) / n))
        bbox = (x - r - 2, y - r - 2, x + r + 2, y + r + 2)
        c.fill(sd_circle(x, y, r), INK, bbox)
    for i, (x, y) in enumerate(body):
        r = R * (0.45 + 0.55 * math.sqrt((i + 1) / n)) - ink_w
        bbox = (x - r - 2, y - r - 2, x + r + 2, y + r + 2)
        c.fill(sd_circle(x, y, r), lit(col["skin"], x, y, r), bbox)
        if i % 3 == 1:
            c.fill(sd_circle(x, y, r * 0.38), col["belly"], bbox)
            c.fill(sd_circle(x, y, r * 0.14), col["mark"], bbox)
    hx, hy = path[-1]
    draw_head(c, hx, hy, R * 1.35, look, dead=dead, sleeping=sleeping, min_ink=min_ink)
