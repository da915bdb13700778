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


def frames():
    return [
        ('sky', 480, 320, sky),
        ('hills_far', 480, 160, hills_far),
        ('hills_near', 480, 160, hills_near),
        ('clouds', 480, 120, clouds),
    ]
