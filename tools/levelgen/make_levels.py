#!/usr/bin/env python3
"""Writes assets/levels/TileMap_N.tmx for the levels of levels.py and checks that together they use
every tile class of the tile set.

  make_levels.py            all levels
  make_levels.py 3 7        only these
  make_levels.py --list     one line per level: number, size, time limit, title, what it introduces
  --out DIR                 write DIR/levels/ in place of the repository's assets/levels/
"""
import os
import sys

sys.dont_write_bytecode = True   # keep the tool folders free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from levels import LEVELS  # noqa: E402
from tmxlevel import CLASS, COLLECTED_STAR, TILE_IDS, LevelError  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, '..', '..', 'assets'))


def main(argv):
    assets = ASSETS
    if '--out' in argv:
        i = argv.index('--out')
        if i + 1 >= len(argv):
            print('usage: make_levels.py [--out DIR] [--list | N ...]', file=sys.stderr)
            return 2
        assets = os.path.abspath(argv[i + 1])
        argv = argv[:i] + argv[i + 2:]
    out_dir = os.path.join(assets, 'levels')
    if argv and argv[0] == '--list':
        for n in sorted(LEVELS):
            L = LEVELS[n]()
            print('%2d  %3dx%-2d  %3ds  %-22s %s' % (n, L.width, L.height, L.duration, L.title,
                                                   ', '.join(L.introduces)))
        return 0
    numbers = [int(a) for a in argv] or sorted(LEVELS)
    os.makedirs(out_dir, exist_ok=True)
    used = set()
    for n in numbers:
        try:
            L = LEVELS[n]()
            text = L.tmx()
        except LevelError as e:
            print('error: %s' % e, file=sys.stderr)
            return 1
        used |= L.kinds()
        with open(os.path.join(out_dir, 'TileMap_%d.tmx' % n), 'w') as f:
            f.write(text)
    if not argv:
        missing = sorted({name for tid, name in CLASS.items()} -
                         {CLASS[t] for t in used if t in CLASS})
        if missing:
            print('error: no level uses the tile classes %s' % ', '.join(missing), file=sys.stderr)
            return 1
        unused = sorted(set(TILE_IDS) - used - {COLLECTED_STAR})
        if unused:
            print('note: no level places the tiles %s' % ', '.join(map(str, unused)))
    print('wrote %d level(s) to %s' % (len(numbers), out_dir))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))


def ascii_map(L, x0=0, x1=None):
    """Rows top first: # ground, = plank, letters for items, - tube course."""
    marks = {COIN: 'o', GEM: '*', TUBE_COIN: 't', GOAL: 'G', SPIKES: '^', BOMB: 'b', SAW: 's',
             STAR: 'S', X2: 'x', MAGNET: 'm', WAVE: '~', LAVA: '~', SKULL: 'k', PLANK: '='}
    x1 = L.width if x1 is None else x1
    lines = []
    for y in range(L.height - 1, -1, -1):
        row = ''
        for x in range(x0, x1):
            c = (x, y)
            if c in L.items:
                t = L.items[c]
                row += marks.get(t, 'I' if 20 <= t <= 23 else 'B' if 24 <= t <= 27 else 'E' if t in (28, 29) else '?')
            elif c in L.tubes:
                row += '-'
            elif c in L.solid:
                row += '#'
            elif c == L.spawn_cell:
                row += '@'
            else:
                row += '.'
        lines.append('%2d %s' % (y, row))
    return '\n'.join(lines)
