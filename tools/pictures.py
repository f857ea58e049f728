"""The window pictures (title, game over, menus, statistics), the playfield,
the menu buttons and the desktop icon."""

import math

from gfx import Canvas, draw_text, mix, sd_box, sd_circle, sd_grow, sd_move, shade, value_noise
import sprites
from sprites import INK, WHITE

W, H = 800, 400

# Title lettering: warm yellow fading into the snake's green.
TITLE_TOP = (255, 238, 112)
TITLE_BOTTOM = (104, 204, 70)


class Placed:
    """Draws a 17 x 17 sprite design scaled by s with its corner at (ox, oy)."""

    def __init__(self, canvas, ox, oy, s):
        self.c, self.ox, self.oy, self.s = canvas, ox, oy, s

    def fill(self, sdf, paint, bbox=None, soft=1.0):
        ox, oy, s = self.ox, self.oy, self.s
        tsdf = lambda x, y: sdf((x - ox) / s, (y - oy) / s) * s
        tpaint = (lambda x, y: paint((x - ox) / s, (y - oy) / s)) if callable(paint) else paint
        self.c.fill(tsdf, tpaint, (ox - 3 * s, oy - 3 * s, ox + 20 * s, oy + 20 * s), soft)


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / (y1 - y0))


def scales(top, bottom, strength, size=26.0, seed=1):
    """Backdrop paint: a vertical gradient over a faint pattern of snake scales."""

    # the slow noise is sampled every 8 pixels and interpolated
    step = 8
    gw = W // step + 2
    grid = [value_noise(gx * step, gy * step, 90.0, seed) - 0.5
            for gy in range(H // step + 2) for gx in range(gw)]
    half = size * 0.5

    def paint(x, y):
        t = y / H
        base = (top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t,
                top[2] + (bottom[2] - top[2]) * t)
        row = math.floor(y / half)
        sx = x / size + (0.5 if row % 2 else 0.0)
        fx = sx - math.floor(sx) - 0.5
        fy = y / half - row - 0.5
        d = math.sqrt(fx * fx + fy * fy * 0.81)
        e = (d - 0.3) * 2.5
        k = -strength * (0.0 if e < 0.0 else 1.0 if e > 1.0 else e)
        if d < 0.25:
            k += strength * 2.4 * (0.25 - d)
        gx, gy = x / step, y / step
        ix, iy = int(gx), int(gy)
        tx, ty = gx - ix, gy - iy
        i = iy * gw + ix
        n0 = grid[i] + (grid[i + 1] - grid[i]) * tx
        n1 = grid[i + gw] + (grid[i + gw + 1] - grid[i + gw]) * tx
        k += (n0 + (n1 - n0) * ty) * strength
        if k >= 0.0:
            return (base[0] + (255 - base[0]) * k, base[1] + (255 - base[1]) * k,
                    base[2] + (255 - base[2]) * k)
        return (base[0] * (1 + k), base[1] * (1 + k), base[2] * (1 + k))

    return paint


def glow_title(c, ts, text, size, x, baseline, stroke, dark_backdrop, top=TITLE_TOP,
               bottom=TITLE_BOTTOM):
    m, base = ts.mask(text, size)
    y0 = baseline - size * 0.72
    fill = vertical(top, bottom, y0, baseline)
    if dark_backdrop:
        g, gbase = ts.mask(text, size, stroke + 7)
        gx = int(round(x - g.w / 2.0))
        c.fill_mask(g, gx, int(round(baseline - gbase)), top + (40,))
    draw_text(c, ts, text, size, x, baseline, fill, INK, stroke, "center",
              shadow=(0, int(stroke * 0.8), INK + (150,)))


def panel(c, x0, y0, x1, y1, colour, rim=INK, rim_w=3.0, r=18.0, shadow=True):
    box = sd_box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r)
    bbox = (x0 - 8, y0 - 8, x1 + 8, y1 + 12)
    if shadow:
        c.fill(sd_move(sd_grow(box, rim_w), 0, 5), INK + (70,), bbox, soft=3.0)
    c.fill(sd_grow(box, rim_w), rim, bbox)
    c.fill(box, colour, bbox)


# --- window pictures --------------------------------------------------------------


def intro(ts):
    c = Canvas(W, H)
    c.shade_all(scales((22, 52, 58), (8, 20, 28), 0.16))
    glow_title(c, ts, "ZORLANE", 132, 400, 190, 9, True)
    draw_text(c, ts, "le serpent qui change de peau", 24, 400, 240, (214, 236, 200), INK, 3,
              "center")
    pts = [(60, 360), (140, 318), (230, 352), (320, 312), (410, 350), (500, 312), (590, 340),
           (650, 312)]
    sprites.draw_snake_path(c, pts, 22, "normal")
    sprites.apple(Placed(c, 700, 276, 3.4))
    return c


def game_over(ts):
    c = Canvas(W, H)
    c.shade_all(scales((58, 18, 40), (14, 8, 22), 0.16, seed=2))
    glow_title(c, ts, "PARTIE TERMINÉE", 78, 400, 165, 7, True, (255, 196, 92), (226, 40, 44))
    draw_text(c, ts, "GAME OVER", 30, 400, 222, (236, 206, 214), INK, 3, "center")
    pts = [(150, 330), (240, 352), (330, 330), (420, 352), (510, 334), (600, 340)]
    sprites.draw_snake_path(c, pts, 22, "normal", dead=True)
    sprites.apple(Placed(c, 640, 300, 2.6))
    return c


def light_menu(ts, title, top, bottom, seed):
    c = Canvas(W, H)
    c.shade_all(scales(top, bottom, 0.06, seed=seed))
    glow_title(c, ts, title, 92, 400, 118, 7, False)
    # a frame around the two button places, (300, 150) and (300, 275), 200 x 80 each
    panel(c, 276, 136, 524, 372, (255, 255, 255, 110), INK + (50,), 2.0, 26, False)
    return c


def start_menu(ts):
    c = light_menu(ts, "ZORLANE", (252, 246, 218), (206, 232, 178), 3)
    pts = [(30, 398), (70, 350), (40, 300), (90, 256), (160, 280), (190, 330), (240, 300),
           (220, 240)]
    sprites.draw_snake_path(c, pts, 20, "normal")
    for maker, x, y, s in ((sprites.apple, 560, 170, 3.0), (sprites.orange, 650, 215, 3.0),
                           (sprites.banana, 565, 270, 3.0), (sprites.melon, 660, 305, 3.0)):
        maker(Placed(c, x, y, s))
    return c


def pause_menu(ts):
    c = light_menu(ts, "PAUSE", (240, 240, 252), (196, 210, 242), 4)
    # pause bars beside the title
    for x in (196, 222):
        sprites.sticker(c, sd_box(x, 86, 8, 28, 5), sprites.lit((98, 194, 74), x, 86, 20), 3,
                        (x - 14, 52, x + 14, 120))
    for x in (578, 604):
        sprites.sticker(c, sd_box(x, 86, 8, 28, 5), sprites.lit((98, 194, 74), x, 86, 20), 3,
                        (x - 14, 52, x + 14, 120))
    # a snake napping on the left
    pts = [(40, 395), (30, 340), (80, 300), (150, 320), (170, 370), (230, 380), (250, 320)]
    sprites.draw_snake_path(c, pts, 20, "normal", sleeping=True)
    for text, size, x, y in (("z", 22, 212, 262), ("z", 28, 232, 236), ("Z", 36, 258, 204)):
        draw_text(c, ts, text, size, x, y, WHITE, INK, 3, "center")
    for maker, x, y, s in ((sprites.cleaver, 560, 170, 3.0), (sprites.plaster, 660, 200, 3.0),
                           (sprites.brain, 565, 280, 3.0), (sprites.sale_tag, 662, 300, 3.0)):
        maker(Placed(c, x, y, s))
    return c


def stats(ts):
    c = Canvas(W, H)
    c.shade_all(scales((22, 52, 58), (8, 20, 28), 0.14))
    glow_title(c, ts, "RÉSULTATS", 50, 400, 72, 5, True)
    # The game writes the values: red ones from x = 390 on the light card,
    # white ones from x = 460 on the dark card. Captions end just before.
    panel(c, 50, 98, 750, 212, (252, 246, 226))
    for text, size, base in (("Score", 30, 140), ("Multiplicateur", 18, 173), ("Durée", 16, 199)):
        draw_text(c, ts, text, size, 374, base, INK, align="right")
    panel(c, 50, 228, 750, 338, (30, 58, 66), (120, 190, 110), 3.0)
    for text, base in (("Objets mangés", 258), ("Transformations", 290), ("Longueur", 323)):
        draw_text(c, ts, text, 18, 444, base, (232, 240, 214), align="right")
    draw_text(c, ts, "Appuie sur une touche pour continuer", 16, 400, 376, (176, 206, 190),
              align="center")
    # the four looks of the snake, as a reminder of the game's transformations
    for i, look in enumerate(("normal", "hardcore", "meat", "cortex")):
        sprites.draw_head(c, 96 + i * 56 if i < 2 else 592 + (i - 2) * 56, 40, 18, look)
    return c


def playfield():
    """Pale sand in faint 17-pixel squares, the size of the snake's step: calm
    under the snake and the pickups, and light enough everywhere (the top
    corners included) for the black score and frame-rate texts."""
    c = Canvas(W, H)
    light, dark = (244, 236, 206), (234, 224, 190)

    def paint(x, y):
        col = math.floor((x - 7) / 17)
        row = math.floor(y / 17)
        base = light if (col + row) % 2 == 0 else dark
        k = (value_noise(x, y, 60.0, 7) - 0.5) * 0.06
        edge = min(x, y, W - x, H - y)
        if edge < 4:
            k -= 0.12
        return shade(base, k)

    c.shade_all(paint)
    # a few pebbles and tufts, kept faint
    for i in range(26):
        x = 30 + (i * 131) % 740
        y = 40 + (i * 89 + (i * i) % 53) % 330
        if i % 2:
            c.fill(sd_circle(x, y, 2.2 + i % 3), (214, 202, 166), (x - 8, y - 8, x + 8, y + 8))
        else:
            for dx in (-3, 0, 3):
                blade = sprites.sd_capsule(x, y, x + dx * 1.3, y - 7, 1.0)
                c.fill(blade, (196, 214, 150), (x - 10, y - 10, x + 10, y + 2))
    return c


# --- buttons and icon --------------------------------------------------------------


BUTTONS = {
    "commencer": ("Commencer", (98, 194, 74)),
    "continuer": ("Continuer", (98, 194, 74)),
    "quitter": ("Quitter", (214, 58, 48)),
    "retourmenu": ("Retour au menu", (240, 146, 40)),
}


def button(ts, label, colour):
    """200 x 80 rounded button; the pixels outside the rounded shape are fully
    transparent, so a click there does not count."""
    c = Canvas(200, 80)
    shape = sd_box(100, 37, 95, 33, 24)
    c.fill(sd_move(sd_grow(shape, 3), 0, 4), INK + (110,))
    c.fill(sd_grow(shape, 3), INK)
    c.fill(shape, vertical(shade(colour, 0.25), shade(colour, -0.2), 4, 70))
    c.fill(sd_box(100, 22, 86, 12, 12), WHITE + (60,))
    size = 30
    while ts.width(label, size) > 168 and size > 12:
        size -= 1
    draw_text(c, ts, label, size, 100, 37 + size * 0.36, WHITE, INK, 3, "center")
    return c


# The desktop icon's sizes: the hicolor theme's usual ones. The game's window
# icon, data/icon.png, is the 128-pixel one.
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def icon(size=128):
    """The coiled snake, drawn for a size x size picture: the shapes are laid
    out on a 128-unit grid and scaled before they are rasterised, so each size
    gets crisp edges of its own rather than a resampled picture."""
    k = size / 128
    c = Canvas(size, size)
    pts = []
    for i in range(0, 46):
        a = -math.pi * 0.5 + i * 0.16
        r = 50 - i * 0.55
        pts.append(((64 + r * math.cos(a)) * k, (66 + r * math.sin(a)) * k))
    pts.append((64 * k, 66 * k))
    # Below 48 pixels a one-pixel ink rim would swallow the thin body: half a
    # pixel keeps the snake green.
    sprites.draw_snake_path(c, pts, 16 * k, "normal", min_ink=1.0 if size >= 48 else 0.5)
    return c
