#!/usr/bin/env python3
"""Draws the difficulty curve of the 32 levels into docs/levels_difficulty.png: per level the
tightest timing window of its replay (bars, with the median as a dot and the required minimum as
a step line), the taps per second of play, and the time margin (time limit over replay time,
with the fairness floor of 1.25).

  plot_levels.py [OUT.png]

The figures come from the replays' headers (tools/solver writes them) and levels.py; the drawing
uses the art tools' own rasteriser, font and PNG writer.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, 'tools', 'artgen'))
sys.dont_write_bytecode = True

import raster as R  # noqa: E402
from raster import rgb  # noqa: E402
import glyphs  # noqa: E402
from pngio import write_png  # noqa: E402
from levels import LEVELS  # noqa: E402
from levels_table import headers, required_window  # noqa: E402

OUT = os.path.join(ROOT, 'docs', 'levels_difficulty.png')
W, H = 960, 660
LEFT, RIGHT = 70, 20
PANELS = [  # (title, top, height)
    ('Tightest timing window (frames; dot: median, line: required)', 64, 230),
    ('Taps per second of play', 350, 110),
    ('Time margin (time limit / replay time; line: 1.25)', 515, 110),
]
INK = rgb('#1c142e')
GRID = rgb('#1c142e', 0.12)
STAGE1 = rgb('#4fa34a')
STAGE2 = rgb('#7a5cc4')
ACCENT = rgb('#e8283a')
DOT = rgb('#ffb21f')


def figures():
    rows = []
    for n in sorted(LEVELS):
        L = LEVELS[n]()
        h = headers(n)
        taps = int(h.get('taps', '0')) - (1 if n == 1 else 0)  # level 1's GO button
        seconds = float(h.get('seconds', '0') or 0)
        rows.append({
            'level': n,
            'tightest': int(h.get('tightest', '0')),
            'median': float(h.get('median', '0')),
            'tps': taps / seconds if seconds else 0.0,
            'margin': L.duration / seconds if seconds else 0.0,
            'required': required_window(n),
        })
    return rows


class Plot:
    def __init__(self):
        self.c = R.Canvas(W, H, 1)
        self.c.paint_rows(lambda x, y: (1.0, 1.0, 1.0, 1.0))
        self.font = glyphs.GlyphSet(32, 4, 8.0)

    def text(self, s, x, y, size=12.0, center=False, colour=INK):
        self.c.fill(glyphs.Text(self.font, s, x, y, size, center=center), colour)

    def x_of(self, level):
        step = (W - LEFT - RIGHT) / 32.0
        return LEFT + (level - 0.5) * step

    def panel(self, title, top, height, values, vmax, ticks, kind, extra=None):
        bottom = top + height
        self.text(title, LEFT, top - 8, 13.0)
        for t in ticks:
            y = bottom - height * t / vmax
            self.c.fill(R.RoundRect(LEFT, y - 0.5, W - RIGHT, y + 0.5), GRID)
            self.text(('%g' % t), LEFT - 8 - 7.0 * len('%g' % t), y + 4, 11.0)
        self.c.fill(R.RoundRect(LEFT - 1, top, LEFT, bottom), INK)
        self.c.fill(R.RoundRect(LEFT - 1, bottom, W - RIGHT, bottom + 1), INK)
        sx = self.x_of(16.5)
        self.c.fill(R.RoundRect(sx - 0.5, top, sx + 0.5, bottom), rgb('#1c142e', 0.35))
        step = (W - LEFT - RIGHT) / 32.0
        points = []
        for row, v in zip(figures_cache, values):
            n = row['level']
            x = self.x_of(n)
            y = bottom - height * min(v, vmax) / vmax
            colour = STAGE1 if n <= 16 else STAGE2
            if kind == 'bars':
                self.c.fill(R.RoundRect(x - step * 0.34, y, x + step * 0.34, bottom, 1.5), colour)
            points.append((x, y, colour))
        if kind == 'line':
            for (x0, y0, _), (x1, y1, _) in zip(points, points[1:]):
                self.c.fill(R.Segment(x0, y0, x1, y1, 1.2), rgb('#1c142e', 0.6))
            for x, y, colour in points:
                self.c.fill(R.Circle(x, y, 3.2), colour)
        if extra:
            extra(top, bottom, height, vmax)
        for row in figures_cache:
            if row['level'] % 2 == 1 or row['level'] == 32:
                self.text(str(row['level']), self.x_of(row['level']), bottom + 15, 10.0, center=True)


figures_cache = []


def main(argv):
    out = argv[0] if argv else OUT
    figures_cache.extend(figures())
    p = Plot()
    p.text('Tapway: difficulty across the 32 levels (stage 1 green, stage 2 purple)', LEFT, 20, 15.0)
    step = (W - LEFT - RIGHT) / 32.0

    def windows_extra(top, bottom, height, vmax):
        for row in figures_cache:
            x = p.x_of(row['level'])
            y = bottom - height * min(row['median'], vmax) / vmax
            p.c.fill(R.Circle(x, y, 2.6), INK, grow=0.8)
            p.c.fill(R.Circle(x, y, 2.6), DOT)
            ry = bottom - height * row['required'] / vmax
            p.c.fill(R.RoundRect(x - step * 0.5, ry - 0.9, x + step * 0.5, ry + 0.9), ACCENT)
            p.text(str(row['tightest']), x, min(bottom - height * min(row['tightest'], vmax) / vmax - 4, bottom - 4),
                   9.0, center=True)

    def margin_extra(top, bottom, height, vmax):
        y = bottom - height * 1.25 / vmax
        for k in range(int((W - LEFT - RIGHT) / 12)):
            x = LEFT + k * 12
            p.c.fill(R.RoundRect(x, y - 0.8, x + 6, y + 0.8), ACCENT)

    vmax = max(61, max(r['median'] for r in figures_cache))
    (t0, top0, h0), (t1, top1, h1), (t2, top2, h2) = PANELS
    p.panel(t0, top0, h0, [r['tightest'] for r in figures_cache], vmax, [0, 10, 20, 30, 40, 50, 60], 'bars',
            windows_extra)
    tmax = max(1.5, max(r['tps'] for r in figures_cache) * 1.15)
    p.panel(t1, top1, h1, [r['tps'] for r in figures_cache], tmax, [0, 0.5, 1.0, 1.5], 'line')
    mmax = max(4.0, max(r['margin'] for r in figures_cache) * 1.1)
    every = 1 if mmax <= 6 else 2
    p.panel(t2, top2, h2, [r['margin'] for r in figures_cache], mmax, list(range(0, int(mmax) + 1, every)), 'line',
            margin_extra)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    write_png(out, p.c.w, p.c.h, bytes(p.c.to_rgba8()))
    print('wrote %s' % out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
