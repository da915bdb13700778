"""Scenery layers; every layer repeats seamlessly every 480 units across."""
import math
import random

import raster as R
from raster import rgb
import style as S

WIDE = 480.0

SKY_TOP = rgb('#3f8fe8')
SKY_MID = rgb('#74c0ff')
SKY_LOW = rgb('#d4f2ff')


def _periodic(terms):
    """Sum of sines whose periods divide the layer width, so it wraps."""
    def f(x):
        return sum(a * math.sin(2.0 * math.pi * n * x / WIDE + p) for n, a, p in terms)
    return f


def sky(c, h=320.0):
    def colour(x, y):
        t = y / h
        if t < 0.6:
            return R.mix(SKY_TOP, SKY_MID, t / 0.6)
        return R.mix(SKY_MID, SKY_LOW, (t - 0.6) / 0.4)
    c.paint_rows(colour)


def hills_far(c, top=40.0, h=160.0):
    wave = _periodic([(2, 16.0, 0.3), (3, 9.0, 1.7), (7, 4.0, 0.2), (13, 1.5, 2.0)])
    base = rgb('#8fcfe0')
    dark = rgb('#6fb3cf')
    c.heightfield(lambda x: top + 34.0 + wave(x), lambda x, y, d: R.mix(base, dark, d / 90.0))
    # a band of distant round trees, lighter than the near hills
    rnd = random.Random(480)
    ridge = _periodic([(1, 10.0, 0.9), (4, 6.0, 2.2), (9, 2.5, 0.5)])
    trees = []
    x = 0.0
    while x < WIDE:
        r = rnd.uniform(7.0, 13.0)
        trees.append((x, r))
        x += r * rnd.uniform(1.1, 1.7)
    tone = rgb('#6cbf9a')
    for tx, r in trees:
        for dx in (-WIDE, 0.0, WIDE):
            y = top + 78.0 + ridge(tx)
            c.fill(R.Circle(tx + dx, y, r), tone)
    c.heightfield(lambda x: top + 80.0 + ridge(x), lambda x, y, d: R.mix(tone, rgb('#55a98a'), d / 60.0))


def hills_near(c, top=30.0, h=160.0):
    wave = _periodic([(2, 20.0, 2.1), (3, 12.0, 0.4), (5, 6.0, 1.1), (11, 2.0, 0.7)])
    surface = lambda x: top + 60.0 + wave(x)   # noqa: E731
    c.heightfield(lambda x: surface(x) - 1.4, rgb('#2f6b3a', 0.9))
    light = rgb('#8ee07a')
    mid = rgb('#55c24e')
    deep = rgb('#3a9a48')

    def paint(x, y, d):
        if d < 3.0:
            return R.mix(light, mid, d / 3.0)
        return R.mix(mid, deep, (d - 3.0) / 70.0)
    c.heightfield(surface, paint)
    # rounded bushes and trees standing on the ridge
    rnd = random.Random(161)
    x = 12.0
    while x < WIDE - 8:
        kind = rnd.random()
        y = surface(x)
        r = rnd.uniform(6.0, 10.0) if kind < 0.45 else rnd.uniform(7.0, 11.0)
        for dx in (-WIDE, 0.0, WIDE):
            if kind < 0.45:
                b = R.Union(R.Circle(x + dx, y - r * 0.3, r), R.Circle(x + dx + r * 0.9, y, r * 0.7))
                c.fill(b, rgb('#2f6b3a', 0.9), grow=1.2)
                c.fill(b, R.shaded(b.bbox, rgb('#49b450'), 0.25, 0.15))
            else:
                trunk = R.RoundRect(x + dx - 1.6, y - r * 1.6, x + dx + 1.6, y + 4, 1.0)
                crown = R.Circle(x + dx, y - r * 1.9, r)
                c.fill(R.Union(trunk, crown), rgb('#2f6b3a', 0.9), grow=1.2)
                c.fill(trunk, rgb('#8a5a2e'))
                c.fill(crown, R.shaded(crown.bbox, rgb('#3fae4c'), 0.3, 0.2))
                c.fill(R.Circle(x + dx - r * 0.35, y - r * 2.25, r * 0.35), rgb('#b8f58a', 0.45))
        x += rnd.uniform(40.0, 90.0)
    # flowers dotted on the grass
    for i in range(18):
        fx = (i * 97.0 + 13.0) % WIDE
        fy = surface(fx) + 6.0 + (i * 37 % 40)
        col = (rgb('#ffffff'), rgb('#ffe24a'), rgb('#ff7a9a'))[i % 3]
        c.fill(R.Circle(fx, fy, 1.4), col)


def cloud(c, x, y, size, alpha=1.0):
    balls = [R.Circle(x, y, size * 0.55), R.Circle(x + size * 0.6, y + size * 0.12, size * 0.42),
             R.Circle(x - size * 0.6, y + size * 0.15, size * 0.38),
             R.RoundRect(x - size, y, x + size * 1.05, y + size * 0.5, size * 0.25)]
    u = R.Union(*balls)
    c.fill(u, rgb('#7d93c8', 0.55), grow=1.2, alpha=alpha)
    c.fill(u, R.linear(0, y - size * 0.55, 0, y + size * 0.5, S.WHITE, rgb('#dce9ff')), alpha=alpha)
    c.fill(R.Circle(x - size * 0.15, y - size * 0.2, size * 0.25), rgb('#ffffff', 0.8), alpha=alpha)


def clouds(c):
    for x, y, size in ((40.0, 40.0, 26.0), (150.0, 78.0, 18.0), (250.0, 36.0, 32.0),
                       (360.0, 70.0, 22.0), (440.0, 30.0, 16.0)):
        for dx in (-WIDE, 0.0, WIDE):
            if -60 < x + dx < WIDE + 60:
                cloud(c, x + dx, y, size)


# ---------------------------------------------------------------- the castle (stage 2)

DUSK_TOP = rgb('#1d1840')
DUSK_MID = rgb('#4a3578')
DUSK_LOW = rgb('#e88a62')


def castle_sky(c, h=320.0):
    def colour(x, y):
        t = y / h
        if t < 0.55:
            return R.mix(DUSK_TOP, DUSK_MID, t / 0.55)
        return R.mix(DUSK_MID, DUSK_LOW, (t - 0.55) / 0.45)
    c.paint_rows(colour)
    rnd = random.Random(320)
    for _ in range(40):
        x, y = rnd.uniform(4.0, WIDE - 4.0), rnd.uniform(6.0, 150.0)
        c.fill(R.Circle(x, y, rnd.uniform(0.35, 0.8)), rgb('#fff6d8', rnd.uniform(0.45, 0.9)))


def _towers(c, seed, base, tone, roof, lit, sizes):
    """Towers standing on y = base(x), drawn three times so the frame wraps."""
    rnd = random.Random(seed)
    x = rnd.uniform(0.0, 30.0)
    while x < WIDE:
        w = rnd.uniform(*sizes[0])
        h = rnd.uniform(*sizes[1])
        for dx in (-WIDE, 0.0, WIDE):
            x0, x1 = x + dx, x + dx + w
            y0 = base(x + w * 0.5) - h
            body = R.RoundRect(x0, y0, x1, base(x + w * 0.5) + 30.0, 0.5)
            c.fill(body, tone)
            if rnd.random() < 0.55 or dx != 0.0:
                c.fill(R.Polygon([(x0 - 2.0, y0 + 0.5), ((x0 + x1) * 0.5, y0 - w * 0.9), (x1 + 2.0, y0 + 0.5)]), roof)
            else:
                for k in range(int(w // 5.0) + 1):
                    mx = x0 + k * 5.0
                    c.fill(R.RoundRect(mx, y0 - 3.5, min(mx + 2.6, x1), y0 + 0.5), tone)
            for wy in (y0 + h * 0.3, y0 + h * 0.55):
                c.fill(R.RoundRect((x0 + x1) * 0.5 - 1.0, wy, (x0 + x1) * 0.5 + 1.0, wy + 3.0, 0.8), lit)
        x += w + rnd.uniform(25.0, 70.0)


def castle_far(c, top=40.0, h=160.0):
    ridge = _periodic([(2, 8.0, 0.6), (5, 3.0, 1.9)])
    base = lambda x: top + 70.0 + ridge(x)   # noqa: E731
    tone = rgb('#6a5a96')
    _towers(c, 48, base, tone, rgb('#5a4a86'), rgb('#ffd27a', 0.7), ((12.0, 22.0), (30.0, 60.0)))
    c.heightfield(base, lambda x, y, d: R.mix(tone, rgb('#51447a'), d / 80.0))


def castle_near(c, top=30.0, h=160.0):
    wall_top = top + 62.0
    stone = rgb('#3d3656')
    mortar = rgb('#2c2642')

    def merlons(x):
        # a crenellated rampart: merlons 10 wide every 18
        return wall_top - (9.0 if (x % 18.0) < 10.0 else 0.0)
    c.heightfield(lambda x: merlons(x) - 1.2, rgb('#1c142e', 0.9))

    def paint(x, y, d):
        row = int((y - wall_top + 40.0) // 8.0)
        brick_x = (x + (row % 2) * 9.0) % 18.0
        if (y - wall_top) % 8.0 < 1.0 or brick_x < 1.0:
            return mortar
        return R.mix(rgb('#4a4266'), stone, min(1.0, d / 40.0))
    c.heightfield(merlons, paint)
    # two towers with a torch each
    for tx, tw in ((70.0, 34.0), (310.0, 40.0)):
        for dx in (-WIDE, 0.0, WIDE):
            x0 = tx + dx
            y0 = wall_top - 34.0
            c.fill(R.RoundRect(x0 - 1.2, y0 - 1.2, x0 + tw + 1.2, h + 2.0), rgb('#1c142e', 0.9))
            c.fill(R.RoundRect(x0, y0, x0 + tw, h + 2.0), rgb('#443c60'))
            for k in range(int(tw // 8.0) + 1):
                mx = x0 + k * 8.0
                c.fill(R.RoundRect(mx, y0 - 7.0, min(mx + 4.5, x0 + tw), y0 + 0.5), rgb('#443c60'))
            door = R.RoundRect(x0 + tw * 0.5 - 5.0, y0 + 14.0, x0 + tw * 0.5 + 5.0, y0 + 30.0, 4.5)
            c.fill(door, rgb('#241d38'))
            for k in range(2):
                sx = x0 + tw * (0.3 + 0.4 * k)
                c.fill(R.RoundRect(sx - 0.9, y0 + 3.0, sx + 0.9, y0 + 9.0, 0.8), rgb('#241d38'))
            for side in (-1.0,):
                fx = x0 + tw * 0.5 + side * 10.0
                c.fill(R.Circle(fx, y0 + 19.0, 7.0), rgb("#ff9a3a", 0.18))
                c.fill(R.Ellipse(fx, y0 + 19.0, 1.6, 2.6), rgb("#ffd23a"))
                c.fill(R.RoundRect(fx - 0.7, y0 + 20.5, fx + 0.7, y0 + 25.0), rgb("#6a4a2e"))


def castle_clouds(c):
    for x, y, size in ((60.0, 30.0, 30.0), (200.0, 70.0, 20.0), (300.0, 36.0, 26.0), (420.0, 64.0, 18.0)):
        for dx in (-WIDE, 0.0, WIDE):
            if -80 < x + dx < WIDE + 80:
                band = R.Union(R.Ellipse(x + dx, y, size * 1.6, size * 0.28),
                               R.Ellipse(x + dx + size * 0.7, y - size * 0.18, size * 0.9, size * 0.25))
                c.fill(band, rgb('#2a2248', 0.55))
                c.fill(R.Moved(band, 0.0, -1.5), rgb('#f0a080', 0.22))


def frames():
    return [
        ('sky', 480, 320, sky),
        ('hills_far', 480, 160, hills_far),
        ('hills_near', 480, 160, hills_near),
        ('clouds', 480, 120, clouds),
    ]


def castle_frames():
    """The second stage's layers, frame for frame in place of the meadow's."""
    return [
        ('castle_sky', 480, 320, castle_sky),
        ('castle_far', 480, 160, castle_far),
        ('castle_near', 480, 160, castle_near),
        ('castle_clouds', 480, 120, castle_clouds),
    ]
