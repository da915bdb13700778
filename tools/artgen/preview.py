#!/usr/bin/env python3
"""Flattens PNGs onto a backdrop and zooms them, for looking at the art.

usage: preview.py OUT.png ZOOM IN.png [IN.png ...]   (images stacked vertically)
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import read_png, write_png  # noqa: E402


def main(argv):
    out, zoom, paths = argv[0], int(argv[1]), argv[2:]
    imgs = [read_png(p) for p in paths]
    gap = 4
    W = max(w for w, _, _ in imgs) * zoom
    H = sum(h * zoom + gap for _, h, _ in imgs)
    buf = bytearray(W * H * 4)
    y0 = 0
    for w, h, d in imgs:
        for y in range(h * zoom):
            for x in range(W):
                checker = ((x // 8) + ((y + y0) // 8)) % 2
                bg = (150, 190, 225) if checker else (120, 160, 200)
                sx, sy = x // zoom, y // zoom
                if sx < w:
                    i = (sy * w + sx) * 4
                    a = d[i + 3] / 255.0
                    px = [int(d[i + k] * a + bg[k] * (1 - a)) for k in range(3)]
                else:
                    px = [60, 60, 60]
                j = ((y0 + y) * W + x) * 4
                buf[j:j + 4] = bytes(px + [255])
        y0 += h * zoom + gap
    write_png(out, W, H, buf)


if __name__ == '__main__':
    main(sys.argv[1:])
