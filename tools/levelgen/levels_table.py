#!/usr/bin/env python3
"""Prints the per-level table of docs/LEVELS.md from levels.py and the replays' headers (timing
windows in frames at 60 per second, as tools/solver measures them).

  levels_table.py            the markdown table
  levels_table.py --limits   the time limit each level should get from its replay's time
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from levels import LEVELS  # noqa: E402

REPLAYS = os.path.normpath(os.path.join(HERE, '..', '..', 'assets', 'replays'))


def headers(n):
    out = {}
    path = os.path.join(REPLAYS, 'TileMap_%d.replay' % n)
    if not os.path.exists(path):
        return out
    with open(path) as f:
        for line in f:
            if line.startswith('#') and '=' in line:
                key, _, value = line[1:].strip().partition('=')
                out[key.strip()] = value.strip()
    return out


def required_window(n):
    """The narrowest timing window (frames at 60 per second) any tap of level n may have."""
    if n <= 4:
        return 12
    if n <= 16:
        return 9
    return 6


def fair_limit(n, seconds):
    """Room for a first try over the replay's run, less of it as the game goes on, and little on
    the level that is about the clock."""
    if n == 18:
        factor, spare = 1.3, 6
    elif n <= 16:
        factor, spare = 1.6, 15
    else:
        factor, spare = 1.45, 12
    return int(math.ceil((seconds * factor + spare) / 5.0) * 5)


def main(argv):
    if argv and argv[0] == '--limits':
        for n in sorted(LEVELS):
            h = headers(n)
            if 'seconds' in h:
                print(n, fair_limit(n, float(h['seconds'])))
        return 0
    print('| Level | Stage | Title | Size (tiles) | Time limit | Replay time | Taps | Tightest window | '
          'Median window | Total | Introduces |')
    print('|---:|---:|---|---|---:|---:|---:|---:|---:|---:|---|')
    for n in sorted(LEVELS):
        L = LEVELS[n]()
        h = headers(n)
        taps = int(h.get('taps', '0'))
        # Level 1's first tap is the instructions' GO button, not a move.
        moves = taps - 1 if n == 1 else taps
        print('| %d | %d | %s | %d x %d | %d s | %s s | %d | %s | %s | %s | %s |' % (
            n, 1 if n <= 16 else 2, L.title, L.width, L.height, L.duration, h.get('seconds', '?'),
            moves, h.get('tightest', '?'), h.get('median', '?'), h.get('total', '?'), ', '.join(L.introduces)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
