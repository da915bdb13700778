#!/usr/bin/env python3
"""Draws the web app's icons from the game's own art: the runner standing on the hills under the
menu's sky.

    python3 tools/webicons.py --out build/web/icons

Writes icon-192.png and icon-512.png (rounded, outlined, transparent corners), maskable-512.png
(full bleed, the runner inside the safe circle), apple-touch-icon.png (180, full bleed) and
favicon-32.png. The output is the same bytes from run to run.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, 'artgen'))
from pngio import read_png, write_png  # noqa: E402

ART = os.path.join(HERE, '..', 'assets', 'art')
INK = (0x1c, 0x14, 0x2e)
SHADOW_ALPHA = 0.28


def load_frames(scale, atlas):
    """{frame name: Frame} of one atlas of one art set."""
    w, h, data = read_png(os.path.join(ART, '%dx' % scale, atlas + '.png'))
    frames = {}
    with open(os.path.join(ART, '%dx' % scale, atlas + '.atlas')) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 5:
                frames[parts[0]] = Frame(w, data, *map(int, parts[1:]))
    return frames


class Frame:
    """A rectangle of an atlas, sampled bilinearly in premultiplied alpha."""

    def __init__(self, stride_px, data, x, y, w, h):
        self.w, self.h = w, h
        self.px = []
        for row in range(h):
            base = ((y + row) * stride_px + x) * 4
            for col in range(w):
                r, g, b, a = data[base + col * 4:base + col * 4 + 4]
                k = a / 255.0
                self.px.append((r * k, g * k, b * k, float(a)))

    def sample(self, u, v):
        """u, v in frame pixels (centre of the top-left pixel at 0.5, 0.5); clamped at the edges."""
        fx = min(max(u - 0.5, 0.0), self.w - 1.0)
        fy = min(max(v - 0.5, 0.0), self.h - 1.0)
        x0, y0 = int(fx), int(fy)
        x1, y1 = min(x0 + 1, self.w - 1), min(y0 + 1, self.h - 1)
        tx, ty = fx - x0, fy - y0
        p = self.px
        a, b = p[y0 * self.w + x0], p[y0 * self.w + x1]
        c, d = p[y1 * self.w + x0], p[y1 * self.w + x1]
        return tuple((a[i] * (1 - tx) + b[i] * tx) * (1 - ty) + (c[i] * (1 - tx) + d[i] * tx) * ty
                     for i in range(4))

    def inside(self, u, v):
        return 0.0 <= u < self.w and 0.0 <= v < self.h


def over(dst, src):
    k = 1.0 - src[3] / 255.0
    return tuple(src[i] + dst[i] * k for i in range(4))


def draw(size, art, rounded, hero_height):
    sky, hills, hero = art['sky'], art['hills_near'], art['hero']
    # A square of the sky as tall as the sky, the hills along its bottom at the same scale.
    k = sky.h / size                      # art pixels per icon pixel
    sx0 = (sky.w - sky.h) / 2.0
    hills_top = size - hills.h / k * 0.85
    hero_h = hero_height * size
    hero_w = hero_h * hero.w / hero.h
    hero_x0 = (size - hero_w) / 2.0
    hero_y0 = size * 0.86 - hero_h
    outline = size / 40.0
    radius = size * 0.22
    ink = (float(INK[0]), float(INK[1]), float(INK[2]), 255.0)
    # The game's drop shadow under the runner's feet, so it stands on the hill.
    shadow_cx, shadow_cy = size / 2.0, hero_y0 + hero_h
    shadow_rx, shadow_ry = hero_w * 0.42, size * 0.035
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            u = sx0 + (x + 0.5) * k
            px = sky.sample(u, (y + 0.5) * k)
            if y + 0.5 >= hills_top:
                px = over(px, hills.sample(u, (y + 0.5 - hills_top) * k))
            d = ((x + 0.5 - shadow_cx) / shadow_rx) ** 2 + ((y + 0.5 - shadow_cy) / shadow_ry) ** 2
            if d < 1.0:
                a = SHADOW_ALPHA * min(1.0, (1.0 - d) * shadow_ry)
                px = over(px, (ink[0] * a, ink[1] * a, ink[2] * a, 255.0 * a))
            hu = (x + 0.5 - hero_x0) / hero_w * hero.w
            hv = (y + 0.5 - hero_y0) / hero_h * hero.h
            if hero.inside(hu, hv):
                px = over(px, hero.sample(hu, hv))
            cover = 1.0
            if rounded:
                cover = rounded_cover(x, y, size, radius, 0.0)
                inner = rounded_cover(x, y, size, radius, outline)
                px = tuple(px[i] * inner + ink[i] * (1.0 - inner) for i in range(4))
            a = px[3] * cover
            if a <= 0.0:
                continue
            o = (y * size + x) * 4
            for i in range(3):
                out[o + i] = min(255, int(px[i] / px[3] * 255.0 + 0.5))
            out[o + 3] = min(255, int(a + 0.5))
    return out


def rounded_cover(x, y, size, radius, inset):
    """How much of pixel (x, y) lies inside the rounded square shrunk by inset on every side, 0..1
    (one pixel of smoothing)."""
    r = max(radius - inset, 0.0)
    lo, hi = inset + r, size - inset - r
    cx = min(max(x + 0.5, lo), hi)
    cy = min(max(y + 0.5, lo), hi)
    dist = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
    return min(max(r - dist + 0.5, 0.0), 1.0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', required=True, help='folder for the icons')
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    backgrounds = load_frames(2, 'backgrounds')
    art = {'sky': backgrounds['sky'], 'hills_near': backgrounds['hills_near'],
           'hero': load_frames(4, 'character')['Idle_0']}
    icons = [
        ('icon-192.png', 192, True, 0.56),
        ('icon-512.png', 512, True, 0.56),
        # Maskable: launchers cut anything outside the middle 80 %; the runner stays inside.
        ('maskable-512.png', 512, False, 0.5),
        ('apple-touch-icon.png', 180, False, 0.56),
        ('favicon-32.png', 32, True, 0.62),
    ]
    for name, size, rounded, hero in icons:
        write_png(os.path.join(args.out, name), size, size, draw(size, art, rounded, hero))
    return 0


if __name__ == '__main__':
    sys.exit(main())
