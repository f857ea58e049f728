"""Small raster toolkit for the game's pictures: an RGBA canvas, anti-aliased
shapes described by signed distance functions, text masks rasterised with the
game font through ImageMagick, and a PNG writer.

Everything is deterministic: the same inputs give the same bytes."""

import math
import shutil
import struct
import subprocess
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(c1, c2, t):
    """Blend two colours (tuples of 0..255 values, 3 or 4 long) by t in 0..1."""
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    if len(c1) == 3 and len(c2) == 3:
        return (c1[0] + (c2[0] - c1[0]) * t, c1[1] + (c2[1] - c1[1]) * t,
                c1[2] + (c2[2] - c1[2]) * t)
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(c, k):
    """Lighten (k > 0, towards white) or darken (k < 0, towards black)."""
    if k >= 0:
        return mix(c[:3], (255, 255, 255), k) + tuple(c[3:])
    return mix(c[:3], (0, 0, 0), -k) + tuple(c[3:])


def rgba(c, alpha=None):
    if len(c) == 4 and alpha is None:
        return c
    return (c[0], c[1], c[2], 255 if alpha is None else alpha)


# --- signed distance functions (negative inside, in pixels) ---------------


def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_ellipse(cx, cy, rx, ry):
    # Scaled circle: exact enough for the small radii ratios used here.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def sd_box(cx, cy, hw, hh, r=0.0):
    """Rounded rectangle centred on (cx, cy), half sizes hw, hh, corner radius r."""

    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        out = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return out + min(max(qx, qy), 0.0) - r

    return f


def sd_capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def f(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / ll)
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r

    return f


def sd_polygon(pts):
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
            wx, wy = x - pts[i][0], y - pts[i][1]
            t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
            bx, by = wx - ex * t, wy - ey * t
            d = min(d, bx * bx + by * by)
            c1 = y >= pts[i][1]
            c2 = y < pts[j][1]
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)

    return f


def sd_union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def sd_inter(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def sd_sub(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def sd_grow(f, w):
    return lambda x, y: f(x, y) - w


def sd_move(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


# --- canvas ----------------------------------------------------------------


class Canvas:
    """RGBA picture with premultiplied float channels (0..1)."""

    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        n = w * h
        a = colour[3] / 255.0 if len(colour) == 4 else 1.0
        self.r = [colour[0] / 255.0 * a] * n
        self.g = [colour[1] / 255.0 * a] * n
        self.b = [colour[2] / 255.0 * a] * n
        self.a = [a] * n

    def blend(self, i, c, cov):
        """Paint colour c (0..255, alpha optional) over pixel i with coverage cov."""
        sa = (c[3] / 255.0 if len(c) == 4 else 1.0) * cov
        if sa <= 0.0:
            return
        k = 1.0 - sa
        self.r[i] = c[0] / 255.0 * sa + self.r[i] * k
        self.g[i] = c[1] / 255.0 * sa + self.g[i] * k
        self.b[i] = c[2] / 255.0 * sa + self.b[i] * k
        self.a[i] = sa + self.a[i] * k

    def erase(self, i, cov):
        """Lower the opacity of pixel i, e.g. to carve transparent holes."""
        k = 1.0 - cov
        self.r[i] *= k
        self.g[i] *= k
        self.b[i] *= k
        self.a[i] *= k

    def shade_all(self, paint):
        """Set every pixel to the opaque colour paint(x, y)."""
        r, g, b, a = self.r, self.g, self.b, self.a
        for y in range(self.h):
            row = y * self.w
            for x in range(self.w):
                c = paint(x + 0.5, y + 0.5)
                i = row + x
                r[i], g[i], b[i], a[i] = c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0

    def fill(self, sdf, paint, bbox=None, soft=1.0):
        """Fill the shape sdf < 0 with paint (a colour or a function of x, y).

        bbox = (x0, y0, x1, y1) limits the pixels visited; soft widens the
        anti-aliased edge (1 is a crisp one-pixel edge)."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        fn = paint if callable(paint) else None
        for y in range(y0, y1):
            py = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                px = x + 0.5
                cov = clamp(0.5 - sdf(px, py) / soft)
                if cov > 0.0:
                    self.blend(row + x, fn(px, py) if fn else paint, cov)

    def fill_mask(self, mask, ox, oy, paint):
        """Paint a coverage mask (see Mask) with its top-left corner at (ox, oy)."""
        fn = paint if callable(paint) else None
        for my in range(mask.h):
            y = oy + my
            if y < 0 or y >= self.h:
                continue
            for mx in range(mask.w):
                cov = mask.v[my * mask.w + mx]
                x = ox + mx
                if cov > 0.0 and 0 <= x < self.w:
                    self.blend(y * self.w + x, fn(x + 0.5, y + 0.5) if fn else paint, cov)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            ty = oy + y
            if not 0 <= ty < self.h:
                continue
            for x in range(other.w):
                tx = ox + x
                i = y * other.w + x
                sa = other.a[i]
                if sa <= 0.0 or not 0 <= tx < self.w:
                    continue
                j = ty * self.w + tx
                k = 1.0 - sa
                self.r[j] = other.r[i] + self.r[j] * k
                self.g[j] = other.g[i] + self.g[j] * k
                self.b[j] = other.b[i] + self.b[j] * k
                self.a[j] = sa + self.a[j] * k

    def rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        for i in range(self.w * self.h):
            a = self.a[i]
            o = i * 4
            if a <= 0.0:
                continue  # fully transparent pixels are stored as 0, 0, 0, 0
            ai = int(a * 255.0 + 0.5)
            if ai == 0:
                continue
            out[o] = min(255, int(self.r[i] / a * 255.0 + 0.5))
            out[o + 1] = min(255, int(self.g[i] / a * 255.0 + 0.5))
            out[o + 2] = min(255, int(self.b[i] / a * 255.0 + 0.5))
            out[o + 3] = min(255, ai)
        return bytes(out)

    def save_png(self, path):
        write_png(path, self.w, self.h, self.rgba_bytes())


def write_png(path, w, h, data):
    """Write 8-bit RGBA rows; every row uses the 'up' filter, which suits the
    smooth gradients of the pictures."""
    stride = w * 4
    raw = bytearray()
    prev = bytes(stride)
    for y in range(h):
        row = data[y * stride : (y + 1) * stride]
        raw.append(2)
        raw.extend(bytes((a - b) & 255 for a, b in zip(row, prev)))
        prev = row

    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- text --------------------------------------------------------------------


class Mask:
    """Grey coverage values (0..1), w x h, row by row."""

    def __init__(self, w, h, v):
        self.w, self.h, self.v = w, h, v

    def crop(self, x0, y0, x1, y1):
        v = []
        for y in range(y0, y1):
            v.extend(self.v[y * self.w + x0 : y * self.w + x1])
        return Mask(x1 - x0, y1 - y0, v)


def convert_tool():
    tool = shutil.which("convert")
    if tool is None:
        raise SystemExit("ImageMagick's convert is needed to draw the texts")
    return tool


class Typesetter:
    """Rasterises text with one TrueType font at pixel sizes."""

    def __init__(self, font_path):
        self.font = font_path
        self.tool = convert_tool()
        self.cache = {}

    def mask(self, text, size, stroke=0.0):
        """Coverage of text at `size` pixels, grown by `stroke` pixels all round.

        Returns (mask, baseline): the mask is trimmed to the ink horizontally
        and spans a fixed band vertically; baseline is the row of the
        baseline within it."""
        key = (text, size, stroke)
        if key in self.cache:
            return self.cache[key]
        pad = int(stroke) + 4
        w = int(len(text) * size * 0.9) + 2 * pad + 8
        baseline = int(size * 1.1) + pad
        h = int(size * 1.5) + 2 * pad
        safe = text.replace("\\", "\\\\").replace("%", "%%")
        cmd = [self.tool, "-size", f"{w}x{h}", "xc:black", "-font", self.font]
        cmd += ["-pointsize", str(size), "-fill", "white"]
        if stroke > 0:
            cmd += ["-stroke", "white", "-strokewidth", str(2 * stroke)]
        cmd += ["-annotate", f"+{pad}+{baseline}", safe, "-depth", "8", "gray:-"]
        raw = subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout
        if len(raw) != w * h:
            raise SystemExit(f"unexpected text raster size for {text!r}")
        full = Mask(w, h, [b / 255.0 for b in raw])
        cols = [x for x in range(w) if any(raw[y * w + x] for y in range(h))]
        x0, x1 = (cols[0], cols[-1] + 1) if cols else (0, 1)
        result = (full.crop(x0, 0, x1, h), baseline)
        self.cache[key] = result
        return result

    def width(self, text, size):
        return self.mask(text, size)[0].w


def draw_text(canvas, ts, text, size, x, baseline, fill, outline=None, stroke=0.0, align="left",
              shadow=None):
    """Draw text whose baseline starts at (x, baseline).

    align: 'left' (x is the left edge of the ink), 'center' or 'right'.
    fill: colour or function of (x, y). outline: colour of a rim of `stroke`
    pixels. shadow: (dx, dy, colour) drawn under everything."""
    m, base = ts.mask(text, size)
    grown = None
    if outline is not None and stroke > 0:
        grown, gbase = ts.mask(text, size, stroke)
    ox = x if align == "left" else x - m.w / 2.0 if align == "center" else x - m.w
    ox = int(round(ox))
    oy = int(round(baseline - base))
    if grown is not None:
        gx = ox - (grown.w - m.w) // 2
        gy = int(round(baseline - gbase))
        if shadow:
            canvas.fill_mask(grown, gx + shadow[0], gy + shadow[1], shadow[2])
        canvas.fill_mask(grown, gx, gy, outline)
    elif shadow:
        canvas.fill_mask(m, ox + shadow[0], oy + shadow[1], shadow[2])
    canvas.fill_mask(m, ox, oy, fill)
    return ox, ox + m.w


# --- deterministic noise -------------------------------------------------------


def hash2(x, y, seed=0):
    """Integer lattice hash to 0..1."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, scale, seed=0):
    fx, fy = x / scale, y / scale
    ix, iy = math.floor(fx), math.floor(fy)
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    a = hash2(ix, iy, seed)
    b = hash2(ix + 1, iy, seed)
    c = hash2(ix, iy + 1, seed)
    d = hash2(ix + 1, iy + 1, seed)
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty
