#!/usr/bin/env python3
"""Generates every image of the game: atlases, tile set and bitmap font.

Run from the repository root:  python3 tools/artgen/make_art.py [--out DIR] [--only NAME ...]

--out DIR writes DIR/art/{1x,2x,4x}/ and DIR/tiles/tiles.tsx in place of the
repository's assets/ (scripts/check-content compares the two).

Each frame is drawn once at 4x with the vector rasteriser and box-filtered to
2x and 1x, so the three sets are the same picture at three pixel sizes.  The
output is byte-identical from run to run.
"""
import argparse
import os
import sys
from concurrent.futures import ProcessPoolExecutor

sys.dont_write_bytecode = True   # keep the tool folders free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import raster as R          # noqa: E402
from pngio import Image     # noqa: E402
import glyphs               # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, '..', '..'))
ASSETS = os.path.join(ROOT, 'assets')
SCALES = (1, 2, 4)
TOP = 4
PAD = 1          # transparent gap around each frame, in 1x pixels
TILE = 24
TILE_COLUMNS = 10


ATLASES = {
    # name: (module, its function listing the frames, atlas width in 1x pixels)
    'character': ('art_character', 'frames', 128),
    'effects': ('art_effects', 'frames', 256),
    'items': ('art_items', 'frames', 64),
    'ui': ('art_ui', 'frames', 512),
    # The menu's scenery only: the castle stage's layers and the house advert are atlases of their
    # own, so the first frame neither decodes nor uploads them.
    'backgrounds': ('art_backgrounds', 'frames', 482),
    'castle': ('art_backgrounds', 'castle_frames', 482),
    'advert': ('art_ui', 'advert_frames', 482),
}


def atlas_frames(name):
    module, listing, _ = ATLASES[name]
    return getattr(__import__(module), listing)()


def render(w, h, draw):
    """Returns {scale: Image} of one frame."""
    c = R.Canvas(w, h, TOP)
    draw(c)
    out = {TOP: Image(c.w, c.h, c.to_rgba8())}
    for s in SCALES:
        if s != TOP:
            d = c.downsample(TOP // s)
            out[s] = Image(d.w, d.h, d.to_rgba8())
    return out


def _render_job(args):
    atlas, index = args
    name, w, h, draw = atlas_frames(atlas)[index]
    return render(w, h, draw)


def pack(sizes, width):
    """Shelf packing in 1x units, tallest first; returns positions in input order."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = [None] * len(sizes)
    x = y = PAD
    shelf = 0
    for i in order:
        w, h = sizes[i]
        if x + w + PAD > width:
            x = PAD
            y += shelf + PAD
            shelf = 0
        pos[i] = (x, y)
        x += w + PAD
        shelf = max(shelf, h)
    return pos, y + shelf + PAD


def queue_atlas(pool, name):
    return [pool.submit(_render_job, (name, i)) for i in range(len(atlas_frames(name)))]


def build_atlas(jobs, name, assets):
    width = ATLASES[name][2]
    frames = atlas_frames(name)
    images = [job.result() for job in jobs]
    sizes = [(f[1], f[2]) for f in frames]
    pos, height = pack(sizes, width)
    for s in SCALES:
        sheet = Image(width * s, height * s)
        lines = []
        for (fname, w, h, _), (x, y), imgs in zip(frames, pos, images):
            sheet.blit(imgs[s], x * s, y * s)
            lines.append('%s %d %d %d %d' % (fname, x * s, y * s, w * s, h * s))
        out = os.path.join(assets, 'art', '%dx' % s)
        os.makedirs(out, exist_ok=True)
        sheet.save(os.path.join(out, name + '.png'))
        with open(os.path.join(out, name + '.atlas'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
    print('%-12s %3d frames, %dx%d at 1x' % (name, len(frames), width, height))


def _tile_job(tid):
    import art_tiles
    draw = art_tiles.TILES.get(tid)
    if draw is None:
        return None
    return render(TILE, TILE, draw)


def queue_tiles(pool):
    import art_tiles
    return [pool.submit(_tile_job, tid) for tid in range(art_tiles.TILE_COUNT)]


def build_tiles(jobs, assets):
    import art_tiles
    ids = list(range(art_tiles.TILE_COUNT))
    images = [job.result() for job in jobs]
    rows = (len(ids) + TILE_COLUMNS - 1) // TILE_COLUMNS
    for s in SCALES:
        sheet = Image(TILE_COLUMNS * TILE * s, rows * TILE * s)
        for tid, imgs in zip(ids, images):
            if imgs:
                sheet.blit(imgs[s], (tid % TILE_COLUMNS) * TILE * s, (tid // TILE_COLUMNS) * TILE * s)
        out = os.path.join(assets, 'art', '%dx' % s)
        os.makedirs(out, exist_ok=True)
        sheet.save(os.path.join(out, 'tiles.png'))
    art_tiles.write_tsx(os.path.join(assets, 'tiles', 'tiles.tsx'),
                        TILE_COLUMNS * TILE, rows * TILE)
    print('tiles        %3d cells, %d drawn' % (len(ids), sum(1 for i in images if i)))


def build_font(assets):
    for s in SCALES:
        out = os.path.join(assets, 'art', '%dx' % s)
        os.makedirs(out, exist_ok=True)
        glyphs.make_bmfont(s, out)
    print('font         DejaVu Sans Bold, ASCII 32..126')


PARTS = ['character', 'effects', 'items', 'ui', 'advert', 'backgrounds', 'castle', 'tiles', 'font']


def main(argv):
    ap = argparse.ArgumentParser(description='Generates the art atlases, tile set and font.')
    ap.add_argument('--out', metavar='DIR', default=ASSETS,
                    help='assets folder to write into (default: the repository\'s assets/)')
    ap.add_argument('--only', nargs='+', metavar='NAME', choices=PARTS, default=[],
                    help='only these parts: %s' % ', '.join(PARTS))
    args = ap.parse_args(argv)
    assets = os.path.abspath(args.out)
    parts = [n for n in PARTS if not args.only or n in args.only]
    # built once here so that the worker processes share the one binary
    glyphs.helper()
    with ProcessPoolExecutor(max_workers=min(8, len(os.sched_getaffinity(0)))) as pool:
        # Every frame is queued before the first sheet is put together: one large frame takes
        # longer than whole atlases, and the other workers go on with the next parts meanwhile.
        jobs = {n: queue_tiles(pool) if n == 'tiles' else queue_atlas(pool, n)
                for n in parts if n != 'font'}
        for n in parts:
            if n == 'tiles':
                build_tiles(jobs[n], assets)
            elif n == 'font':
                build_font(assets)
            else:
                build_atlas(jobs[n], n, assets)


if __name__ == '__main__':
    main(sys.argv[1:])
