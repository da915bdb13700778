"""One-shot effects: dust, landing puffs, explosion, and the spinning coins.

Dust and landing puffs are nearly symmetric about their horizontal centre
line, because the game flips their y scale with the runner's facing.
"""
import math
import random

import raster as R
from raster import rgb
import style as S
import art_objects as O

DUST = rgb('#fff1d6')
DUST_SHADE = rgb('#d9c3a0')


def puff(c, cx, cy, r, alpha):
    """A round dust cloud made of a few overlapping balls."""
    balls = [R.Circle(cx, cy, r),
             R.Circle(cx - r * 0.75, cy + r * 0.15, r * 0.7),
             R.Circle(cx + r * 0.75, cy + r * 0.1, r * 0.72)]
    shape = R.Union(*balls)
    c.fill(shape, rgb('#6b5a4a', 0.8), grow=0.6, alpha=alpha)
    c.fill(shape, R.linear(0, cy - r, 0, cy + r, DUST, DUST_SHADE), alpha=alpha)
    c.fill(R.Circle(cx - r * 0.3, cy - r * 0.35, r * 0.3), rgb('#ffffff', 0.8), alpha=alpha)


def step_dust(i):
    t = i / 4.0
    def draw(c):
        r = 2.6 + t * 2.6
        puff(c, 8.0 - t * 1.5, 8.0, r, 1.0 - t * 0.75)
    return draw


def landing(i):
    t = i / 5.0
    def draw(c):
        r = 2.4 + t * 2.8
        a = 1.0 - t * 0.8
        spread = 5.0 + t * 9.0
        puff(c, 16.0 - spread, 8.0, r, a)
        puff(c, 16.0 + spread, 8.0, r, a)
        if i < 2:
            c.fill(R.Ellipse(16.0, 8.0, 6.0 - i * 2.0, 1.2), rgb('#ffffff', 0.7))
    return draw


def explosion(i):
    def draw(c):
        cx = cy = 24.0
        rnd = random.Random(7)
        if i == 0:
            c.fill(R.Circle(cx, cy, 9.0), rgb('#ffffff', 0.95))
            c.fill(R.Polygon(R.star_points(cx, cy, 16.0, 5.0, n=8, rot_deg=10)), rgb('#fff27a', 0.9))
            return
        if i <= 4:
            grow = (i - 1) / 3.0
            r = 9.0 + grow * 8.0
            balls = [R.Circle(cx, cy, r * 0.8)]
            for k in range(7):
                a = k * 2.0 * math.pi / 7 + rnd.random() * 0.4
                d = r * (0.55 + rnd.random() * 0.15)
                balls.append(R.Circle(cx + math.cos(a) * d, cy + math.sin(a) * d,
                                      r * (0.42 + rnd.random() * 0.12)))
            fire = R.Union(*balls)
            core = R.Union(*[R.Circle(b.cx + (cx - b.cx) * 0.45, b.cy + (cy - b.cy) * 0.45, b.r * 0.62)
                             for b in balls])
            c.fill(fire, S.INK, grow=S.LINE)
            c.fill(fire, R.radial(cx, cy, r * 1.2, rgb('#ff9a1f'), rgb('#e8281a')))
            c.fill(core, R.radial(cx, cy - 2, r, rgb('#fff7b0'), rgb('#ffc21f')), alpha=1.0 - grow * 0.4)
            c.fill(R.Circle(cx - r * 0.2, cy - r * 0.25, r * (0.3 - grow * 0.12)), rgb('#ffffff', 0.9))
            for k in range(8):
                a = k * math.pi / 4 + 0.2
                d0 = r + 1.5 + grow * 2.0
                d1 = d0 + 3.0 - grow * 1.5
                c.fill(R.Segment(cx + math.cos(a) * d0, cy + math.sin(a) * d0,
                                 cx + math.cos(a) * d1, cy + math.sin(a) * d1, 0.8), rgb('#ffd23a'))
            return
        t = (i - 4) / 3.0
        a = 1.0 - t * 0.85
        for k in range(5):
            ang = k * 2.0 * math.pi / 5 + 0.3
            d = 9.0 + t * 8.0
            r = 7.0 - t * 2.5
            ball = R.Circle(cx + math.cos(ang) * d, cy + math.sin(ang) * d - t * 3.0, r)
            c.fill(ball, rgb('#3a3550', 0.8), grow=0.7, alpha=a)
            c.fill(ball, R.radial(ball.cx - r * 0.3, ball.cy - r * 0.3, r * 1.6,
                                  rgb('#d8d4e2'), rgb('#8d879e')), alpha=a)
        if i == 5:
            c.fill(R.Circle(cx, cy, 6.0), rgb('#ff8a14', 0.8))
    return draw


def coin_normal(i):
    def draw(c):
        O.coin(c, 12.0, 12.0, 8.5, turn=i / 6.0)
        if i in (0, 3):
            O.sparkle(c, 18.5, 5.5, 3.0)
    return draw


def coin_extra(i):
    def draw(c):
        O.gem(c, 12.0, 12.5, 10.0, turn=i / 6.0)
        if i in (1, 4):
            O.sparkle(c, 19.5, 5.0, 3.2)
    return draw


def frames():
    out = []
    out += [('StepOnDust_%d' % i, 16, 16, step_dust(i)) for i in range(5)]
    out += [('Landing_%d' % i, 32, 16, landing(i)) for i in range(6)]
    out += [('Explosion_%d' % i, 48, 48, explosion(i)) for i in range(8)]
    out += [('CoinNormal_%d' % i, 24, 24, coin_normal(i)) for i in range(6)]
    out += [('CoinExtra_%d' % i, 24, 24, coin_extra(i)) for i in range(6)]
    return out
