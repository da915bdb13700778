"""The level tile set: 24 x 24 cells, 10 columns, id = row * 10 + column.

Ground textures repeat every 24 units in both directions so neighbouring
cells join without seams.  Tubes are glass, because the tube course layer is
drawn over the coins and the runner travelling inside.
"""
import math
import random

import raster as R
from raster import rgb
import style as S
import art_objects as O

T = 24.0
TILE_COUNT = 100
EVERYWHERE = (-20.0, -20.0, 44.0, 44.0)


def _big(x0=EVERYWHERE[0], y0=EVERYWHERE[1], x1=EVERYWHERE[2], y1=EVERYWHERE[3], r=0.0):
    return R.RoundRect(x0, y0, x1, y1, r)


def _wrapped(make):
    """Copies of a texture element shifted by one tile so the pattern wraps."""
    return [make(dx, dy) for dx in (-T, 0.0, T) for dy in (-T, 0.0, T)]


# ---------------------------------------------------------------- ground

def _dirt_texture(c, inner):
    c.fill(inner, R.linear(0, 0, 0, T, S.DIRT, R.darken(S.DIRT, 0.06)))
    rnd = random.Random(24)
    specks = [(rnd.uniform(0, T), rnd.uniform(0, T), rnd.uniform(1.0, 2.2), rnd.random() < 0.35)
              for _ in range(7)]
    for x, y, r, light in specks:
        for peb in _wrapped(lambda dx, dy: R.Ellipse(x + dx, y + dy, r * 1.3, r)):
            if peb.bbox[2] < -1 or peb.bbox[0] > T + 1 or peb.bbox[3] < -1 or peb.bbox[1] > T + 1:
                continue
            shape = R.Intersect(peb, inner)
            if light:
                c.fill(shape, S.DIRT_SPECK)
            else:
                c.fill(shape, S.DIRT_DARK)
                c.fill(R.Intersect(R.Moved(peb, -0.4, -0.4, k=0.6, about=(peb.cx, peb.cy)), inner),
                       R.lighten(S.DIRT_DARK, 0.15))


def _grass(c, inner, solid_top):
    band = R.Union(_big(y0=-20, y1=solid_top + 5.5),
                   *[R.Circle(x, solid_top + 5.6, 2.3) for x in range(-2, 28, 4)])
    c.fill(R.Intersect(R.Offset(band, 0.9), inner), S.GRASS_DARK)
    c.fill(R.Intersect(band, inner), R.linear(0, solid_top, 0, solid_top + 7,
                                              R.lighten(S.GRASS, 0.2), S.GRASS))
    for x in (3.0, 9.5, 15.0, 20.5):
        c.fill(R.Intersect(R.Segment(x, solid_top + 2.0, x + 1.2, solid_top + 4.0, 0.45), inner),
               rgb('#b8f58a', 0.9))


def ground(solid, grass=True, top=0.0):
    def draw(c):
        c.fill(solid, S.INK)
        inner = R.Offset(solid, -S.LINE)
        _dirt_texture(c, inner)
        if grass:
            _grass(c, inner, top + S.LINE)
    return draw


def stone(cap=False):
    def draw(c):
        region = _big(y0=0.0 if cap else -20.0)
        c.fill(region, S.INK)
        inner = R.Offset(region, -S.LINE) if cap else region
        c.fill(inner, S.STONE_DARK)
        rows = 4
        for row in range(rows):
            y0 = row * 6.0
            off = 0.0 if row % 2 == 0 else 6.0
            for k in range(-1, 3):
                x0 = k * 12.0 + off
                brick = R.RoundRect(x0 + 0.5, y0 + 0.5, x0 + 11.5, y0 + 5.5, 1.0)
                shape = R.Intersect(brick, inner)
                c.fill(shape, R.linear(0, y0, 0, y0 + 6, R.lighten(S.STONE, 0.15), S.STONE))
                c.fill(R.Intersect(R.RoundRect(x0 + 1.2, y0 + 0.9, x0 + 10.8, y0 + 1.7, 0.4), inner),
                       rgb('#ffffff', 0.35))
        if cap:
            slab = R.Intersect(_big(y0=0, y1=6.5), inner)
            c.fill(R.Offset(slab, 0.0), R.linear(0, 0, 0, 6.5, R.lighten(S.STONE, 0.4),
                                                 R.lighten(S.STONE, 0.1)))
            c.fill(R.Intersect(_big(y0=6.5, y1=7.4), inner), S.STONE_DARK)
    return draw


def crate(c):
    box = R.RoundRect(0.0, 0.0, T, T, 2.0)
    c.fill(box, S.INK)
    inner = R.Offset(box, -S.LINE)
    c.fill(inner, R.shaded(inner.bbox, S.WOOD, 0.15, 0.2))
    for y in (8.0, 16.0):
        c.fill(R.Intersect(R.RoundRect(-1, y - 0.35, 25, y + 0.35, 0), inner), rgb('#8a5a2e', 0.6))
    brace = R.Intersect(R.Segment(3.5, 20.5, 20.5, 3.5, 2.0), inner)
    c.fill(brace, S.INK, grow=0.6)
    c.fill(brace, R.shaded(brace.bbox, R.lighten(S.WOOD, 0.15), 0.2, 0.2))
    frame = R.Subtract(inner, R.RoundRect(4.0, 4.0, 20.0, 20.0, 0.5))
    c.fill(R.Subtract(R.RoundRect(3.2, 3.2, 20.8, 20.8, 0.8), R.RoundRect(4.0, 4.0, 20.0, 20.0, 0.5)),
           S.INK)
    c.fill(frame, R.shaded(frame.bbox, R.lighten(S.WOOD, 0.2), 0.25, 0.15))
    for x, y in ((2.5, 2.5), (21.5, 2.5), (2.5, 21.5), (21.5, 21.5)):
        c.fill(R.Circle(x, y, 0.8), S.WOOD_DARK)


# ---------------------------------------------------------------- pass-through platform

def plank(c):
    board = _big(y0=1.5, y1=8.5)
    c.fill(board, S.INK)
    inner = R.Offset(board, -S.LINE)
    c.fill(inner, R.linear(0, 2.5, 0, 7.5, R.lighten(S.WOOD, 0.3), S.WOOD))
    c.fill(R.Intersect(_big(y0=6.0, y1=8.0), inner), R.darken(S.WOOD, 0.15))
    for x0 in (0.0, 24.0):
        c.fill(R.RoundRect(x0 - 0.5, 2.0, x0 + 0.5, 8.0, 0.3), S.INK)
    for x in (2.5, 21.5):
        c.fill(R.Circle(x, 4.5, 0.75), S.METAL_DARK)
    c.fill(R.Segment(6.0, 4.0, 13.0, 4.0, 0.3), rgb('#8a5a2e', 0.55))
    c.fill(R.Segment(11.0, 6.0, 18.0, 6.0, 0.3), rgb('#8a5a2e', 0.45))
    # little up arrows say "you can jump through"
    for x in (8.0, 16.0):
        c.fill(R.Polygon([(x - 2.0, 13.5), (x, 11.3), (x + 2.0, 13.5)]), rgb('#ffffff', 0.6))


# ---------------------------------------------------------------- tubes

TUBE_R = 10.0     # outer radius of the tube
WALL = 2.2        # coloured wall band inside the outer rim


def _tube_paint(c, outer, inner):
    """Glass body, blue walls, ink rims."""
    c.fill(R.Subtract(outer, R.Offset(outer, -S.LINE)), S.INK)
    walls = R.Subtract(R.Offset(outer, -S.LINE), inner)
    c.fill(walls, S.TUBE)
    c.fill(R.Subtract(R.Offset(inner, 0.5), inner), S.INK)
    c.fill(inner, S.TUBE_GLASS)


def tube_straight(vertical):
    def draw(c):
        if vertical:
            outer = R.RoundRect(12 - TUBE_R, -2, 12 + TUBE_R, 26, 0)
            inner = R.RoundRect(12 - TUBE_R + S.LINE + WALL, -2, 12 + TUBE_R - S.LINE - WALL, 26, 0)
            hl = R.RoundRect(6.0, -2, 7.4, 26, 0)
        else:
            outer = R.RoundRect(-2, 12 - TUBE_R, 26, 12 + TUBE_R, 0)
            inner = R.RoundRect(-2, 12 - TUBE_R + S.LINE + WALL, 26, 12 + TUBE_R - S.LINE - WALL, 0)
            hl = R.RoundRect(-2, 6.0, 26, 7.4, 0)
        _tube_paint(c, outer, inner)
        c.fill(hl, rgb('#ffffff', 0.55))
    return draw


def _corner_shapes(corner):
    cx, cy = corner
    inset = TUBE_R - S.LINE - WALL
    box = R.RoundRect(-3.0, -3.0, 27.0, 27.0, 0)
    outer = R.Subtract(R.Circle(cx, cy, 12.0 + TUBE_R), R.Circle(cx, cy, 12.0 - TUBE_R))
    inner = R.Subtract(R.Circle(cx, cy, 12.0 + inset), R.Circle(cx, cy, 12.0 - inset))
    return R.Intersect(outer, box), R.Intersect(inner, box)


def tube_corner(corner, arrow=None):
    """A quarter bend around the tile corner `corner`; optional arrow shows the new way."""
    def draw(c):
        outer, inner = _corner_shapes(corner)
        _tube_paint(c, outer, inner)
        cx, cy = corner
        a0 = math.atan2(12 - cy, 12 - cx)
        c.fill(R.Intersect(R.Arc(cx, cy, 12.0 + 5.6, a0 - 0.6, a0 + 0.6, 0.7), inner),
               rgb('#ffffff', 0.5))
        if arrow:
            k = 12.0 / math.hypot(12 - cx, 12 - cy)
            _arrow(c, cx + (12 - cx) * k, cy + (12 - cy) * k, arrow, 3.4, rgb('#ffffff', 0.85))
    return draw


def _arrow(c, x, y, direction, size, colour, outline=True):
    dx, dy = direction
    px, py = -dy, dx
    tip = (x + dx * size, y + dy * size)
    pts = [tip, (x + px * size - dx * size * 0.2, y + py * size - dy * size * 0.2),
           (x + px * size * 0.4, y + py * size * 0.4),
           (x + px * size * 0.4 - dx * size, y + py * size * 0.4 - dy * size),
           (x - px * size * 0.4 - dx * size, y - py * size * 0.4 - dy * size),
           (x - px * size * 0.4, y - py * size * 0.4),
           (x - px * size - dx * size * 0.2, y - py * size - dy * size * 0.2)]
    shape = R.Polygon(pts, round_r=0.3)
    if outline:
        c.fill(shape, S.INK, grow=0.6)
    c.fill(shape, colour)


def tube_mouth(direction):
    """The end of a tube with a wide lip, open towards `direction`."""
    dx, dy = direction

    def draw(c):
        def rect(a0, b0, a1, b1, r=0.0):
            # a = along the tube axis (0 at the closed side, 24 at the mouth), b = across
            if dx == 1:
                return R.RoundRect(a0, b0, a1, b1, r)
            if dx == -1:
                return R.RoundRect(24 - a1, b0, 24 - a0, b1, r)
            if dy == -1:
                return R.RoundRect(b0, 24 - a1, b1, 24 - a0, r)
            return R.RoundRect(b0, a0, b1, a1, r)
        outer = rect(-2, 12 - TUBE_R, 18, 12 + TUBE_R)
        inset = TUBE_R - S.LINE - WALL
        inner = rect(-2, 12 - inset, 18, 12 + inset)
        _tube_paint(c, outer, inner)
        lip = rect(14.5, 0.5, 23.5, 23.5, 2.5)
        c.fill(lip, S.INK, grow=0.0)
        lip_in = R.Offset(lip, -S.LINE)
        c.fill(lip_in, R.shaded(lip_in.bbox, S.TUBE, 0.35, 0.25))
        hole = rect(17.5, 4.5, 23.0, 19.5, 2.0)
        c.fill(hole, R.shaded(hole.bbox, rgb('#0f3d73'), 0.2, 0.1))
        c.fill(rect(15.8, 2.0, 16.9, 22.0, 0.5), rgb('#ffffff', 0.6))
    return draw


def tube_exit(vertical):
    """Exit marker: a glowing green ring with arrows pointing out of the tube."""
    def draw(c):
        glow = R.Circle(12, 12, 11.0)
        c.fill(glow, R.radial(12, 12, 11.0, rgb('#b6ff9a', 0.55), rgb('#b6ff9a', 0.0)))
        ring = R.Subtract(R.Circle(12, 12, 8.5), R.Circle(12, 12, 5.8))
        c.fill(ring, S.INK, grow=S.LINE_THIN)
        c.fill(ring, R.shaded(ring.bbox, rgb('#62e24a'), 0.35, 0.2))
        dirs = ((0, -1), (0, 1)) if vertical else ((1, 0), (-1, 0))
        for d in dirs:
            _arrow(c, 12 + d[0] * 4.0, 12 + d[1] * 4.0, d, 3.0, rgb('#ffffff'))
    return draw


# ---------------------------------------------------------------- liquids

def _wave_top(y0, amp, phase=0.0):
    return lambda x: y0 + math.sin(x / T * 2.0 * math.pi * 2.0 + phase) * amp


def water_surface(c):
    top = _wave_top(6.0, 1.2)
    c.heightfield(top, lambda x, y, d: R.mix(S.WATER_TOP, S.WATER, d / 4.0))
    c.heightfield(lambda x: top(x) - 0.9, rgb('#ffffff', 0.95))
    c.heightfield(lambda x: top(x) + 0.5, lambda x, y, d: R.mix(S.WATER_TOP, S.WATER, d / 3.0))
    for x in (5.0, 17.0):
        c.fill(R.Ellipse(x, 13.0, 2.5, 0.6), rgb('#ffffff', 0.45))


def water_fill(c):
    c.fill(_big(), S.WATER)
    for x, y in ((4.0, 5.0), (15.0, 14.0), (21.0, 3.0)):
        for sh in _wrapped(lambda dx, dy: R.Ellipse(x + dx, y + dy, 3.0, 0.55)):
            c.fill(sh, rgb('#ffffff', 0.22))


def lava_surface(c):
    top = _wave_top(8.0, 1.3, 1.0)
    for k in range(4):
        c.heightfield(lambda x, k=k: top(x) - 5.0 + k * 1.2, rgb('#ff7a1f', 0.10))
    c.heightfield(lambda x: top(x) - 0.9, S.INK)
    c.heightfield(top, lambda x, y, d: R.mix(S.LAVA_HOT, S.LAVA, d / 4.0))
    c.heightfield(lambda x: top(x) + 4.0, lambda x, y, d: R.mix(S.LAVA, S.LAVA_DEEP, d / 12.0))
    for x, y, r in ((6.0, 14.0, 1.6), (17.0, 18.0, 1.1), (20.0, 12.0, 0.9)):
        b = R.Circle(x, y, r)
        c.fill(b, S.LAVA_HOT)
        c.fill(R.Circle(x - r * 0.3, y - r * 0.3, r * 0.35), rgb('#ffffff', 0.8))
    bubble = R.Circle(12.0, top(12.0) - 1.2, 1.8)
    c.fill(bubble, S.INK, grow=0.5)
    c.fill(bubble, S.LAVA_HOT)


def lava_fill(c):
    c.fill(_big(), R.linear(0, 0, 0, T, S.LAVA, R.mix(S.LAVA, S.LAVA_DEEP, 0.5)))
    rnd = random.Random(73)
    for _ in range(5):
        x, y, r = rnd.uniform(0, T), rnd.uniform(0, T), rnd.uniform(1.5, 3.5)
        for sh in _wrapped(lambda dx, dy: R.Ellipse(x + dx, y + dy, r * 1.4, r)):
            c.fill(sh, rgb('#c2180f', 0.55))
    for x, y in ((5.0, 6.0), (16.0, 17.0)):
        for sh in _wrapped(lambda dx, dy: R.Circle(x + dx, y + dy, 1.0)):
            c.fill(sh, S.LAVA_HOT)


def pit_top(c):
    """The top of a pit's shaft: the backdrop fades into the dark, so a pit reads as a drop."""
    c.fill(_big(), R.linear(0, 0, 0, T, rgb('#1c142e', 0.15), S.PIT))


def pit_fill(c):
    c.fill(_big(), S.PIT)
    for x, y in ((6.0, 7.0), (17.0, 16.0)):
        for sh in _wrapped(lambda dx, dy: R.Circle(x + dx, y + dy, 0.7)):
            c.fill(sh, rgb('#ffffff', 0.08))


# ---------------------------------------------------------------- decoration

def bush(big):
    def draw(c):
        if big:
            balls = [R.Circle(6.5, 17.5, 5.8), R.Circle(12.5, 13.0, 7.2), R.Circle(18.0, 17.0, 5.8),
                     R.RoundRect(1.5, 17.0, 22.5, 24.0, 2.0)]
        else:
            balls = [R.Circle(8.0, 19.0, 4.5), R.Circle(12.5, 16.5, 5.5), R.Circle(16.5, 19.5, 4.2),
                     R.RoundRect(4.0, 19.0, 20.0, 24.0, 2.0)]
        b = R.Union(*balls)
        c.fill(b, S.INK, grow=S.LINE)
        c.fill(b, R.shaded(b.bbox, S.GRASS, 0.3, 0.3))
        for ball in balls[:3]:
            c.fill(R.Circle(ball.cx - ball.r * 0.3, ball.cy - ball.r * 0.4, ball.r * 0.35),
                   rgb('#b8f58a', 0.55))
        if big:
            for x, y in ((9.0, 15.0), (16.0, 19.0)):
                c.fill(R.Circle(x, y, 1.2), rgb('#ff5d6e'))
    return draw


def flower(petal, centre):
    def draw(c):
        stem = R.Segment(12.0, 24.0, 12.0, 13.0, 0.7)
        leaf = R.Moved(R.Ellipse(14.8, 19.5, 2.8, 1.2), deg=-30, about=(12.0, 20.0))
        for s in (stem, leaf):
            c.fill(s, S.INK, grow=0.6)
        c.fill(stem, S.GRASS_DARK)
        c.fill(leaf, S.GRASS)
        petals = [R.Circle(12 + math.cos(a) * 3.0, 10.5 + math.sin(a) * 3.0, 2.3)
                  for a in (i * 2 * math.pi / 5 - math.pi / 2 for i in range(5))]
        p = R.Union(*petals)
        c.fill(p, S.INK, grow=0.7)
        c.fill(p, R.shaded(p.bbox, petal, 0.3, 0.15))
        ctr = R.Circle(12, 10.5, 1.9)
        c.fill(ctr, S.INK, grow=0.5)
        c.fill(ctr, centre)
    return draw


def tuft(c):
    blades = [R.Polygon([(x - 1.4, 24.0), (x + lean, 24.0 - h), (x + 1.4, 24.0)], round_r=0.2)
              for x, h, lean in ((6.0, 9.0, -2.0), (10.0, 12.0, -0.5), (14.0, 10.0, 1.0), (18.0, 7.0, 2.5))]
    u = R.Union(*blades)
    c.fill(u, S.INK, grow=0.7)
    c.fill(u, R.linear(0, 12, 0, 24, R.lighten(S.GRASS, 0.3), S.GRASS_DARK))


def x0_crack(pts):
    """Where a rock's crack starts: a little right of its left foot."""
    return pts[0][0] + (pts[-1][0] - pts[0][0]) * 0.55


def rock(big):
    def draw(c):
        if big:
            pts = [(2.5, 24), (4.0, 15.0), (9.0, 10.0), (16.0, 10.5), (21.0, 15.5), (22.0, 24)]
        else:
            pts = [(6.0, 24), (7.5, 19.0), (11.5, 16.5), (16.0, 17.5), (18.5, 24)]
        r = R.Polygon(pts, round_r=1.0)
        c.fill(r, S.INK, grow=S.LINE)
        # Warm sandstone: nothing grey and round on the ground may look like a saw blade.
        c.fill(r, R.shaded(r.bbox, S.SANDSTONE, 0.35, 0.3))
        c.fill(R.Segment(x0_crack(pts), 22.0, x0_crack(pts) + 2.5, 18.5, 0.45), S.SANDSTONE_DARK)
        x0, y0, x1, y1 = r.bbox
        c.fill(R.Ellipse(x0 + (x1 - x0) * 0.38, y0 + (y1 - y0) * 0.3, (x1 - x0) * 0.16, (y1 - y0) * 0.1),
               rgb('#ffffff', 0.5))
    return draw


def sign(direction):
    def draw(c):
        post = R.RoundRect(10.8, 12.0, 13.2, 24.0, 0.5)
        board = R.RoundRect(3.0, 3.0, 21.0, 14.5, 2.0)
        for s in (post, board):
            c.fill(s, S.INK, grow=S.LINE)
        c.fill(post, R.shaded(post.bbox, S.WOOD_DARK, 0.2, 0.2))
        c.fill(board, R.shaded(board.bbox, S.WOOD, 0.3, 0.2))
        c.fill(R.Segment(4.5, 11.8, 19.5, 11.8, 0.3), rgb('#8a5a2e', 0.6))
        _arrow(c, 12.0 - direction[0] * 1.0, 8.75 - direction[1] * 0.5, direction, 4.2, S.WHITE)
    return draw


def warning_sign(c):
    post = R.RoundRect(10.8, 14.0, 13.2, 24.0, 0.5)
    tri = R.Polygon([(12.0, 1.5), (22.0, 17.0), (2.0, 17.0)], round_r=1.5)
    for s in (post, tri):
        c.fill(s, S.INK, grow=S.LINE)
    c.fill(post, R.shaded(post.bbox, S.METAL_DARK, 0.3, 0.2))
    c.fill(tri, R.shaded(tri.bbox, S.GOLD, 0.35, 0.15))
    c.fill(R.RoundRect(11.0, 6.0, 13.0, 12.0, 1.0), S.INK)
    c.fill(R.Circle(12.0, 14.2, 1.1), S.INK)


def fence(end):
    def draw(c):
        parts = [R.RoundRect(-2.0 if not end else 4.0, 12.0, 26.0, 15.0, 0.8),
                 R.RoundRect(-2.0 if not end else 4.0, 18.5, 26.0, 21.5, 0.8)]
        posts = [R.Polygon([(3.0, 24.0), (3.0, 10.0), (5.0, 8.0), (7.0, 10.0), (7.0, 24.0)], round_r=0.4),
                 R.Polygon([(15.0, 24.0), (15.0, 10.0), (17.0, 8.0), (19.0, 10.0), (19.0, 24.0)], round_r=0.4)]
        for s in parts + posts:
            c.fill(s, S.INK, grow=0.8)
        for s in parts:
            c.fill(s, R.shaded(s.bbox, S.WOOD, 0.25, 0.2))
        for s in posts:
            c.fill(s, R.shaded(s.bbox, R.lighten(S.WOOD, 0.15), 0.3, 0.2))
    return draw


def mushroom(c):
    stem = R.RoundRect(9.5, 14.0, 14.5, 24.0, 2.0)
    cap = R.Intersect(R.Ellipse(12.0, 15.0, 8.0, 7.0), R.RoundRect(0, 0, 24, 15.5, 0))
    for s in (stem, cap):
        c.fill(s, S.INK, grow=S.LINE)
    c.fill(stem, R.shaded(stem.bbox, rgb('#fff4dc'), 0.2, 0.2))
    c.fill(cap, R.shaded(cap.bbox, S.DANGER, 0.35, 0.2))
    for x, y, r in ((9.0, 11.0, 1.6), (14.5, 10.0, 1.3), (17.0, 13.5, 1.0), (6.5, 14.0, 0.9)):
        c.fill(R.Circle(x, y, r), rgb('#ffffff', 0.95))


def cloud_bit(part):
    def draw(c):
        if part == 'left':
            balls = [R.Circle(14.0, 14.0, 6.0), R.Circle(22.0, 11.0, 7.0), R.Circle(8.0, 17.0, 4.0),
                     R.RoundRect(8.0, 14.0, 30.0, 21.0, 3.5)]
        elif part == 'middle':
            balls = [R.Circle(6.0, 10.0, 7.0), R.Circle(17.0, 9.0, 7.5),
                     R.RoundRect(-6.0, 12.0, 30.0, 21.0, 0)]
        elif part == 'right':
            balls = [R.Circle(10.0, 14.0, 6.0), R.Circle(2.0, 11.0, 7.0), R.Circle(16.0, 17.0, 4.0),
                     R.RoundRect(-6.0, 14.0, 16.0, 21.0, 3.5)]
        else:
            balls = [R.Circle(8.0, 15.0, 4.5), R.Circle(13.0, 12.0, 5.5), R.Circle(17.5, 15.5, 4.0),
                     R.RoundRect(4.0, 14.0, 21.0, 19.5, 2.5)]
        u = R.Union(*balls)
        c.fill(u, rgb('#6d7fb8', 0.9), grow=S.LINE)
        c.fill(u, R.linear(0, 3, 0, 21, S.WHITE, rgb('#dde8ff')))
    return draw


def pine(c):
    trunk = R.RoundRect(10.5, 18.0, 13.5, 24.0, 0.5)
    tiers = [R.Polygon([(12.0, y - h), (12.0 + w, y), (12.0 - w, y)], round_r=0.8)
             for y, h, w in ((19.5, 8.0, 8.5), (14.5, 7.5, 7.0), (9.5, 7.0, 5.5))]
    c.fill(trunk, S.INK, grow=S.LINE)
    c.fill(trunk, S.WOOD_DARK)
    for t in tiers:
        c.fill(t, S.INK, grow=S.LINE)
        c.fill(t, R.shaded(t.bbox, rgb('#3fb04a'), 0.3, 0.25))


def floor_arrow(direction):
    def draw(c):
        _arrow(c, 12.0 - direction[0] * 2.0, 12.0 - direction[1] * 2.0, direction, 8.0, S.GOLD)
    return draw


def collected_star(c):
    O.star_outline(c, 12.0, 12.6, 10.0)


# ---------------------------------------------------------------- table

TILES = {
    0: ground(_big(y0=0.0)),
    1: ground(_big(), grass=False),
    2: ground(_big(x0=0.0, y0=0.0, r=5.0)),
    3: ground(_big(x1=24.0, y0=0.0, r=5.0)),
    4: ground(_big(x0=0.0), grass=False),
    5: ground(_big(x1=24.0), grass=False),
    6: ground(R.RoundRect(0.0, 0.0, 24.0, 24.0, 5.0)),
    7: stone(),
    8: stone(cap=True),
    9: crate,
    10: lambda c: O.coin(c, 12.0, 12.0, 7.5),
    11: lambda c: O.tube_coin(c, 12.0, 12.0, 6.5),
    12: lambda c: O.gem(c, 12.0, 12.5, 10.0),
    20: tube_mouth((1, 0)),
    21: tube_mouth((-1, 0)),
    22: tube_mouth((0, -1)),
    23: tube_mouth((0, 1)),
    24: tube_corner((0.0, 0.0), arrow=(0, -1)),     # from the left, turning up
    25: tube_corner((0.0, 24.0), arrow=(0, 1)),     # from the left, turning down
    26: tube_corner((24.0, 0.0), arrow=(0, -1)),    # from the right, turning up
    27: tube_corner((24.0, 24.0), arrow=(0, 1)),    # from the right, turning down
    28: tube_exit(False),
    29: tube_exit(True),
    30: tube_straight(False),
    31: tube_straight(True),
    32: tube_corner((24.0, 24.0)),    # joins right and bottom
    33: tube_corner((0.0, 24.0)),     # joins left and bottom
    34: tube_corner((24.0, 0.0)),     # joins right and top
    35: tube_corner((0.0, 0.0)),      # joins left and top
    40: plank,
    41: ground(_big(y1=24.0), grass=False),                   # dirt bottom edge
    42: ground(_big(x0=0.0, y1=24.0, r=5.0), grass=False),    # bottom-left corner
    43: ground(_big(x1=24.0, y1=24.0, r=5.0), grass=False),   # bottom-right corner
    44: ground(_big(x0=0.0, x1=24.0, y0=0.0, r=5.0)),         # grass top of a one-wide column
    45: ground(_big(x0=0.0, x1=24.0), grass=False),           # one-wide column
    50: lambda c: O.bomb(c, 12.0, 13.0),
    51: lambda c: O.spikes(c, 0.5, 23.5, 24.0, 16.0),
    52: lambda c: O.saw(c, 12.0, 12.0, 11.0, rot=8.0),
    53: lambda c: O.skull(c, 12.0, 12.0, 10.5),
    60: lambda c: O.star(c, 12.0, 12.6, 11.0),
    61: lambda c: O.badge_x2(c, 12.0, 12.0, 10.5),
    62: lambda c: O.magnet(c, 12.0, 12.5, 10.0),
    63: lambda c: O.flag(c, 5.0, 0.5, 24.0),
    70: water_surface,
    71: lava_surface,
    72: water_fill,
    73: lava_fill,
    74: pit_top,
    75: pit_fill,
    76: collected_star,
    80: bush(False),
    81: bush(True),
    82: flower(rgb('#ff5d6e'), S.GOLD),
    83: flower(rgb('#ffffff'), rgb('#ffb21f')),
    84: tuft,
    85: rock(False),
    86: rock(True),
    87: sign((1, 0)),
    88: sign((0, -1)),
    89: fence(False),
    90: fence(True),
    91: mushroom,
    92: cloud_bit('left'),
    93: cloud_bit('middle'),
    94: cloud_bit('right'),
    95: pine,
    96: floor_arrow((1, 0)),
    97: floor_arrow((0, -1)),
    98: warning_sign,
    99: cloud_bit('small'),
}

TYPES = {10: 'CoinNormal', 11: 'CoinTube', 12: 'CoinExtra',
         20: 'TubeInOut', 21: 'TubeInOut', 22: 'TubeInOut', 23: 'TubeInOut',
         24: 'TubeChangeDirection', 25: 'TubeChangeDirection', 26: 'TubeChangeDirection',
         27: 'TubeChangeDirection', 28: 'TubeExit', 29: 'TubeExit',
         40: 'PassThroughPlatform',
         50: 'ItemDead_00', 51: 'ItemDead_01', 52: 'ItemDead_02', 53: 'ItemDeadByTimeOver',
         60: 'ItemStar', 61: 'ItemX2', 62: 'ItemMagnet', 63: 'Goal',
         70: 'Wave', 71: 'Lava'}


def write_tsx(path, width, height):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<tileset version="1.8" tiledversion="1.8.2" name="tiles" tilewidth="24" '
             'tileheight="24" tilecount="%d" columns="10">' % TILE_COUNT,
             ' <image source="../art/1x/tiles.png" width="%d" height="%d"/>' % (width, height)]
    for tid in sorted(TYPES):
        lines.append(' <tile id="%d" type="%s"/>' % (tid, TYPES[tid]))
    lines.append('</tileset>')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
