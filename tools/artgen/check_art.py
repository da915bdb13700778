#!/usr/bin/env python3
"""Checks the generated art against what the game looks up by name.

Run from the repository root:  python3 tools/artgen/check_art.py
Every frame the game names must exist in all three sets, at exactly 1x, 2x
and 4x the 1x size, inside its image, without touching another frame.
"""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import read_png  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ART = os.path.join(ROOT, 'assets', 'art')


def clip(name, n):
    return ['%s_%d' % (name, i) for i in range(n)]


REQUIRED = {
    'character': clip('Idle', 4) + clip('Run', 8) + clip('Fallen', 2) + clip('Jump_00', 3) +
                 clip('Jump_01', 4) + clip('OnTube', 4) + clip('Injuried', 4),
    'effects': clip('StepOnDust', 5) + clip('Landing', 6) + clip('Explosion', 8) +
               clip('CoinNormal', 6) + clip('CoinExtra', 6),
    'items': ['ItemX2', 'ItemMagnet', 'ItemStar'],
    'ui': ['panel', 'button', 'button_pressed', 'button_small', 'slot', 'ring', 'hint_left',
           'hint_right', 'icon_pause', 'icon_sound_on', 'icon_sound_off', 'icon_menu', 'icon_play',
           'icon_replay', 'icon_next', 'icon_lock', 'level_button', 'level_button_locked',
           'star_small', 'drawer', 'backdrop', 'logo', 'fade', 'coin_icon', 'clock_icon'],
    'advert': ['house_ad'],
    'backgrounds': ['sky', 'hills_far', 'hills_near', 'clouds'],
    'castle': ['castle_sky', 'castle_far', 'castle_near', 'castle_clouds'],
}
TYPES = {10: 'CoinNormal', 11: 'CoinTube', 12: 'CoinExtra', 40: 'PassThroughPlatform',
         50: 'ItemDead_00', 51: 'ItemDead_01', 52: 'ItemDead_02', 53: 'ItemDeadByTimeOver',
         60: 'ItemStar', 61: 'ItemX2', 62: 'ItemMagnet', 63: 'Goal', 70: 'Wave', 71: 'Lava'}
TYPES.update({i: 'TubeInOut' for i in range(20, 24)})
TYPES.update({i: 'TubeChangeDirection' for i in range(24, 28)})
TYPES.update({i: 'TubeExit' for i in range(28, 30)})


def read_atlas(path):
    frames = {}
    for line in open(path):
        name, x, y, w, h = line.split()
        frames[name] = tuple(int(v) for v in (x, y, w, h))
    return frames


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def main():
    errors = []
    for atlas, names in REQUIRED.items():
        base = None
        for s in (1, 2, 4):
            path = os.path.join(ART, '%dx' % s, atlas)
            frames = read_atlas(path + '.atlas')
            w, h, _ = read_png(path + '.png')
            for n in names:
                if n not in frames:
                    errors.append('%dx/%s: frame %s missing' % (s, atlas, n))
            for n, (x, y, fw, fh) in frames.items():
                if x < 1 or y < 1 or x + fw > w - 1 or y + fh > h - 1:
                    errors.append('%dx/%s: %s touches the image border' % (s, atlas, n))
                if base and (fw, fh) != (base[n][2] * s, base[n][3] * s):
                    errors.append('%dx/%s: %s is not %d times the 1x size' % (s, atlas, n, s))
            items = sorted(frames.items())
            for i, (n1, r1) in enumerate(items):
                grown = (r1[0] - 1, r1[1] - 1, r1[2] + 2, r1[3] + 2)
                for n2, r2 in items[i + 1:]:
                    if overlaps(grown, r2):
                        errors.append('%dx/%s: %s and %s have no gap' % (s, atlas, n1, n2))
            if s == 1:
                base = frames
    for s in (1, 2, 4):
        w, h, _ = read_png(os.path.join(ART, '%dx' % s, 'tiles.png'))
        if w != 240 * s or h % (24 * s):
            errors.append('%dx/tiles.png is %dx%d, not 10 columns of %d px cells' % (s, w, h, 24 * s))
        fnt = open(os.path.join(ART, '%dx' % s, 'font.fnt')).read()
        ids = set(int(v) for v in re.findall(r'^char id=(\d+)', fnt, re.M))
        if ids != set(range(32, 127)):
            errors.append('%dx/font.fnt lacks characters %s' % (s, sorted(set(range(32, 127)) - ids)))
        if 'lineHeight=%d ' % (16 * s) not in fnt:
            errors.append('%dx/font.fnt: line height is not %d' % (s, 16 * s))
    tsx = open(os.path.join(ROOT, 'assets', 'tiles', 'tiles.tsx')).read()
    found = {int(a): b for a, b in re.findall(r'<tile id="(\d+)" type="([^"]+)"/>', tsx)}
    if found != TYPES:
        errors.append('tiles.tsx types differ: %s' % sorted(set(found.items()) ^ set(TYPES.items())))
    for e in errors:
        print(e)
    print('art check: %d problem(s)' % len(errors))
    sys.exit(1 if errors else 0)


if __name__ == '__main__':
    main()
