"""Glyphs of DejaVu Sans Bold through the small C helper fontgen.c.

fontgen (stb_truetype) gives signed-distance bitmaps; from them this module
makes the BMFont atlases and a Text shape that the art uses for lettering.
"""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

import raster
from pngio import Image

FONT_PATH = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, 'fontgen.c')
HELPER_ENV = 'TAPWAY_FONTGEN'
FIRST, LAST = 32, 126


def helper():
    """Path of the fontgen binary, compiled from this checkout's source once per run into a
    private folder: a binary shared between checkouts or runs could be another source's build."""
    path = os.environ.get(HELPER_ENV)
    if path and os.access(path, os.X_OK):
        return path
    if not os.path.exists('/usr/include/stb/stb_truetype.h'):
        sys.exit('fontgen: /usr/include/stb/stb_truetype.h missing: apt-get install -y libstb-dev')
    folder = tempfile.mkdtemp(prefix='fontgen.')
    owner = os.getpid()
    # forked workers inherit the handler; only the process that made the folder removes it
    atexit.register(lambda: os.getpid() == owner and shutil.rmtree(folder, ignore_errors=True))
    path = os.path.join(folder, 'fontgen')
    if subprocess.call(['gcc', '-O2', SOURCE, '-o', path, '-lm']) != 0:
        sys.exit('fontgen: compiling %s failed' % SOURCE)
    os.environ[HELPER_ENV] = path
    return path


class Glyph:
    def __init__(self, code, w, h, xoff, yoff, advance, sdf):
        self.code, self.w, self.h = code, w, h
        self.xoff, self.yoff, self.advance = xoff, yoff, advance
        self.sdf = sdf


class GlyphSet:
    """All glyphs at one pixel height; distances decoded to pixels (+ outside)."""

    def __init__(self, pixel_height, padding, dist_scale):
        if not os.path.exists(FONT_PATH):
            sys.exit('fontgen: %s missing: apt-get install -y fonts-dejavu-core' % FONT_PATH)
        out = subprocess.run([helper(), FONT_PATH, str(pixel_height), str(padding),
                              str(dist_scale), str(FIRST), str(LAST)],
                             check=True, capture_output=True, text=True).stdout
        lines = out.split('\n')
        head = lines[0].split()
        self.ascent, self.descent, self.line_gap = (float(v) for v in head[1:4])
        self.pixel_height = pixel_height
        self.dist_scale = dist_scale
        self.glyphs = {}
        i = 1
        while i < len(lines) and lines[i].startswith('glyph'):
            f = lines[i].split()
            code, w, h, xoff, yoff = (int(v) for v in f[1:6])
            adv = float(f[6])
            hexdata = lines[i + 1]
            raw = bytes.fromhex(hexdata) if hexdata else b''
            sdf = [(128 - v) / dist_scale for v in raw]
            self.glyphs[code] = Glyph(code, w, h, xoff, yoff, adv, sdf)
            i += 2
        self.kerning = {}
        for line in lines[i:]:
            if line.startswith('kern'):
                _, a, b, amount = line.split()
                self.kerning[(int(a), int(b))] = float(amount)

    def distance(self, g, gx, gy):
        """Bilinear distance (pixels) at a point in the glyph's bitmap pixels."""
        if g.w == 0:
            return 1e9
        fx = gx - 0.5
        fy = gy - 0.5
        out = 0.0
        if fx < 0.0:
            out += -fx
            fx = 0.0
        elif fx > g.w - 1:
            out += fx - (g.w - 1)
            fx = float(g.w - 1)
        if fy < 0.0:
            out += -fy
            fy = 0.0
        elif fy > g.h - 1:
            out += fy - (g.h - 1)
            fy = float(g.h - 1)
        x0 = int(fx)
        y0 = int(fy)
        x1 = min(x0 + 1, g.w - 1)
        y1 = min(y0 + 1, g.h - 1)
        tx = fx - x0
        ty = fy - y0
        s = g.sdf
        w = g.w
        a = s[y0 * w + x0] + (s[y0 * w + x1] - s[y0 * w + x0]) * tx
        b = s[y1 * w + x0] + (s[y1 * w + x1] - s[y1 * w + x0]) * tx
        return a + (b - a) * ty + out


class Text(raster.Shape):
    """A line of text as a shape: x, y is the left end of the baseline unless
    centred; size is the cap-to-descender height in units."""

    def __init__(self, gs, text, x, y, size, center=False, spacing=0.0):
        self.gs = gs
        self.k = size / gs.pixel_height
        pen = 0.0
        self.items = []
        for ch in text:
            g = gs.glyphs[ord(ch)]
            self.items.append((g, pen))
            pen += g.advance + spacing / self.k
        self.width = pen * self.k
        if center:
            x -= self.width * 0.5
        self.x, self.y = x, y
        boxes = []
        for g, p in self.items:
            if g.w:
                boxes.append((x + (p + g.xoff) * self.k, y + g.yoff * self.k,
                              x + (p + g.xoff + g.w) * self.k, y + (g.yoff + g.h) * self.k))
        self.boxes = boxes
        self.bbox = (min(b[0] for b in boxes), min(b[1] for b in boxes),
                     max(b[2] for b in boxes), max(b[3] for b in boxes))

    def sd(self, x, y):
        k = self.k
        gx_base = (x - self.x) / k
        gy = (y - self.y) / k
        best = 1e9
        for g, p in self.items:
            if not g.w:
                continue
            lx = gx_base - p - g.xoff
            if lx < -6 or lx > g.w + 6:
                continue
            d = self.gs.distance(g, lx, gy - g.yoff)
            if d < best:
                best = d
        return best * k


# ---------------------------------------------------------------- BMFont

def _glyph_image(gs, g, outline_px, fill, rim):
    img = Image(g.w, g.h)
    d = img.data
    fr, fg, fb = fill
    rr, rg, rb = rim
    for i, dist in enumerate(g.sdf):
        a_fill = min(1.0, max(0.0, 0.5 - dist))
        a_rim = min(1.0, max(0.0, 0.5 - (dist - outline_px)))
        a = a_fill + a_rim * (1.0 - a_fill)
        if a <= 0.002:
            continue
        t = a_fill / a
        j = i * 4
        d[j] = int((rr + (fr - rr) * t) * 255 + 0.5)
        d[j + 1] = int((rg + (fg - rg) * t) * 255 + 0.5)
        d[j + 2] = int((rb + (fb - rb) * t) * 255 + 0.5)
        d[j + 3] = int(a * 255 + 0.5)
    return img


def _trim(img):
    """Crops fully transparent border rows/columns; returns (image, dx, dy)."""
    w, h, d = img.w, img.h, img.data
    cols = [x for x in range(w) if any(d[(y * w + x) * 4 + 3] for y in range(h))]
    rows = [y for y in range(h) if any(d[(y * w + x) * 4 + 3] for x in range(w))]
    if not cols:
        return Image(0, 0), 0, 0
    x0, x1, y0, y1 = cols[0], cols[-1] + 1, rows[0], rows[-1] + 1
    out = Image(x1 - x0, y1 - y0)
    for y in range(y0, y1):
        s = (y * w + x0) * 4
        out.data[(y - y0) * out.w * 4:(y - y0 + 1) * out.w * 4] = d[s:s + out.w * 4]
    return out, x0, y0


def make_bmfont(scale, out_dir):
    line_height = 16 * scale
    outline = 1 * scale
    gs = GlyphSet(line_height, outline + 2, 24)
    fill = (1.0, 1.0, 1.0)
    rim = (0x1c / 255.0, 0x14 / 255.0, 0x2e / 255.0)
    base = int(round(gs.ascent))
    entries = []
    for code in range(FIRST, LAST + 1):
        g = gs.glyphs[code]
        if g.w:
            img, dx, dy = _trim(_glyph_image(gs, g, outline, fill, rim))
        else:
            img, dx, dy = Image(0, 0), 0, 0
        # the outline would touch the next letter, so the advance makes room for it
        entries.append((code, img, g.xoff + dx, base + g.yoff + dy, int(round(g.advance)) + outline))
    # shelf packing, tallest first, 1 px gaps
    width = 256 * scale
    order = sorted(entries, key=lambda e: (-e[1].h, e[0]))
    pos = {}
    x = y = 1
    shelf = 0
    for code, img, _, _, _ in order:
        if x + img.w + 1 > width:
            x = 1
            y += shelf + 1
            shelf = 0
        pos[code] = (x, y)
        x += img.w + 1
        shelf = max(shelf, img.h)
    height = y + shelf + 1
    h2 = 1
    while h2 < height:
        h2 *= 2
    atlas = Image(width, h2)
    for code, img, _, _, _ in entries:
        if img.w:
            atlas.blit(img, *pos[code])
    atlas.save(os.path.join(out_dir, 'font.png'))
    lines = [
        'info face="DejaVu Sans Bold" size=%d bold=1 italic=0 charset="" unicode=1 '
        'stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=%d' % (line_height, outline),
        'common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 '
        'alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0' % (line_height, base, width, h2),
        'page id=0 file="font.png"',
        'chars count=%d' % len(entries),
    ]
    for code, img, xo, yo, adv in entries:
        px, py = pos[code]
        lines.append('char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d '
                     'xadvance=%d page=0 chnl=15' % (code, px, py, img.w, img.h, xo, yo, adv))
    kerns = [(a, b, int(round(k))) for (a, b), k in sorted(gs.kerning.items()) if int(round(k))]
    lines.append('kernings count=%d' % len(kerns))
    for a, b, k in kerns:
        lines.append('kerning first=%d second=%d amount=%d' % (a, b, k))
    with open(os.path.join(out_dir, 'font.fnt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
