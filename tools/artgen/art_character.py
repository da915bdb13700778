"""The runner: a round orange blob with blue shoes and a leaf sprout, facing right.

Every frame is 24 x 32 units; the feet rest on the bottom edge.
"""
import math

import raster as R
from raster import rgb
import style as S

W, H = 24, 32


class Pose:
    def __init__(self, **kw):
        self.cx, self.cy = 12.0, 19.5      # body centre
        self.rx, self.ry = 9.6, 9.6        # body radii
        self.rot = 0.0                     # whole-figure rotation, degrees clockwise
        self.eyes = 'open'                 # open, blink, wide, hurt, closed
        self.mouth = 'smile'               # smile, open, o, grit
        self.feet = [(8.5, 29.6), (15.5, 29.6)]   # back foot, front foot
        self.hands = [(4.2, 21.5), (20.6, 26.4)]  # back hand, front hand
        self.leaf = 0.0                    # sprout sway, degrees
        self.look = (0.9, 0.0)             # pupil shift
        self.curled = False
        self.stars = None                  # dizzy stars phase
        self.streaks = None                # speed lines below (tube)
        self.__dict__.update(kw)


def _place(shape, p):
    if p.rot == 0.0:
        return shape
    return R.Moved(shape, deg=p.rot, about=(p.cx, p.cy))


def _foot(x, y):
    return R.Ellipse(x, y, 3.5, 2.1)


def _sprout(c, p):
    top = p.cy - p.ry
    a = math.radians(p.leaf)
    bx, by = p.cx + 0.5, top + 0.8
    tx, ty = bx + math.sin(a) * 3.6, by - math.cos(a) * 3.6
    stem = R.Segment(bx, by, tx, ty, 0.7)
    l1 = R.Moved(R.Ellipse(tx + 2.4, ty - 0.3, 2.6, 1.3), deg=-20 + p.leaf, about=(tx, ty))
    l2 = R.Moved(R.Ellipse(tx - 2.0, ty + 0.2, 2.1, 1.1), deg=25 + p.leaf, about=(tx, ty))
    for s in (stem, l1, l2):
        c.fill(_place(s, p), S.INK, grow=S.LINE)
    c.fill(_place(stem, p), S.GRASS_DARK)
    for s in (l1, l2):
        c.fill(_place(s, p), R.shaded(s.bbox, S.LEAF, 0.3, 0.2))


def _eye(c, p, ex, ey, rx, ry):
    if p.eyes in ('blink', 'closed'):
        lid = R.Arc(ex, ey - 0.6, rx * 0.9, math.radians(20), math.radians(160), 0.55)
        c.fill(_place(lid, p), S.INK)
        return
    if p.eyes == 'hurt':
        d = rx * 0.8
        for s in (R.Segment(ex - d, ey - d, ex + d, ey + d, 0.6),
                  R.Segment(ex - d, ey + d, ex + d, ey - d, 0.6)):
            c.fill(_place(s, p), S.INK)
        return
    white = R.Ellipse(ex, ey, rx, ry)
    c.outlined(_place(white, p), S.WHITE, S.INK, S.LINE_THIN)
    pr = rx * (0.52 if p.eyes == 'wide' else 0.66)
    px = ex + p.look[0] * (rx - pr) / 1.2
    py = ey + p.look[1] * (ry - pr) / 1.2 + 0.3
    c.fill(_place(R.Ellipse(px, py, pr, pr * 1.25), p), S.INK)
    c.fill(_place(R.Circle(px + pr * 0.35, py - pr * 0.55, pr * 0.38), p), S.WHITE)


def _face(c, p):
    ex = p.cx + p.rx * 0.2
    ey = p.cy - p.ry * 0.22
    _eye(c, p, ex, ey, 2.2, 3.0)
    _eye(c, p, ex + 4.9, ey - 0.2, 2.4, 3.2)
    c.fill(_place(R.Ellipse(p.cx + p.rx * 0.78, p.cy + p.ry * 0.22, 1.7, 1.0), p), S.HERO_CHEEK)
    mx, my = p.cx + p.rx * 0.52, p.cy + p.ry * 0.3
    if p.mouth == 'smile':
        s = R.Arc(mx, my - 0.9, 1.5, math.radians(25), math.radians(155), 0.5)
        c.fill(_place(s, p), S.INK)
    elif p.mouth in ('open', 'o'):
        r = 1.3 if p.mouth == 'o' else 1.6
        m = R.Ellipse(mx, my + 0.3, r * 0.85, r)
        c.fill(_place(m, p), S.INK)
        c.fill(_place(R.Ellipse(mx, my + 0.3 + r * 0.45, r * 0.5, r * 0.4), p), rgb('#ff5d6e'))
    elif p.mouth == 'grit':
        m = R.RoundRect(mx - 1.8, my - 0.5, mx + 1.8, my + 1.2, 0.6)
        c.outlined(_place(m, p), S.WHITE, S.INK, 0.5)


def _streaks(c, p):
    for i, (dx, length) in enumerate(((-5.0, 5.0), (0.0, 7.0), (5.0, 5.0))):
        ln = length * (0.7 + 0.3 * math.sin(p.streaks + i * 2.1))
        y0 = p.cy + p.ry + 1.2
        c.fill(R.Segment(p.cx + dx, y0, p.cx + dx, y0 + ln, 0.8), rgb('#ffffff', 0.8))


def _stars(c, p):
    for i in range(3):
        a = p.stars + i * 2.0 * math.pi / 3
        x = p.cx + math.cos(a) * 8.0
        y = p.cy - p.ry - 1.0 + math.sin(a) * 2.2
        st = R.Polygon(R.star_points(x, y, 2.6, 1.1))
        c.outlined(st, S.GOLD, S.INK, 0.5)


def draw_hero(c, p):
    if p.streaks is not None:
        _streaks(c, p)
    back_foot, front_foot = p.feet
    back_hand, front_hand = p.hands
    if not p.curled:
        S.body(c, _place(_foot(*back_foot), p), S.darken(S.HERO_SHOE, 0.2))
        S.body(c, _place(R.Circle(back_hand[0], back_hand[1], 2.0), p), S.darken(S.HERO, 0.12))
    _sprout(c, p)
    torso = _place(R.Ellipse(p.cx, p.cy, p.rx, p.ry), p)
    S.body(c, torso, S.HERO, light=0.3, dark=0.18)
    belly = R.Ellipse(p.cx + p.rx * 0.28, p.cy + p.ry * 0.4, p.rx * 0.58, p.ry * 0.48)
    c.fill(_place(R.Intersect(belly, R.Offset(R.Ellipse(p.cx, p.cy, p.rx, p.ry), -0.6)), p),
           S.HERO_BELLY)
    c.fill(_place(R.Ellipse(p.cx - p.rx * 0.42, p.cy - p.ry * 0.55, p.rx * 0.3, p.ry * 0.18), p),
           rgb('#ffffff', 0.55))
    _face(c, p)
    if p.curled:
        S.body(c, _place(_foot(p.cx + 1.0, p.cy + p.ry - 1.2), p), S.HERO_SHOE, line=S.LINE_THIN)
        S.body(c, _place(_foot(p.cx - 4.5, p.cy + p.ry - 2.0), p), S.darken(S.HERO_SHOE, 0.15),
               line=S.LINE_THIN)
        S.body(c, _place(R.Circle(p.cx + p.rx - 1.5, p.cy + 1.5, 1.9), p), S.HERO, line=S.LINE_THIN)
    else:
        S.body(c, _place(_foot(*front_foot), p), S.HERO_SHOE)
        S.body(c, _place(R.Circle(front_hand[0], front_hand[1], 2.1), p), S.HERO, line=S.LINE_THIN)
    if p.stars is not None:
        _stars(c, p)


# ---------------------------------------------------------------- clips

def idle(i):
    squash = (0.0, 0.35, 0.6, 0.35)[i]
    return Pose(ry=9.6 - squash, rx=9.6 + squash * 0.5, cy=19.5 + squash,
                eyes='blink' if i == 2 else 'open',
                hands=[(3.9, 21.8 + squash * 0.6), (20.7, 26.6 + squash * 0.6)],
                leaf=(-4, 0, 4, 0)[i])


def run(i):
    phase = 2.0 * math.pi * (i + 1) / 8.0      # frame 3: the front foot strikes
    bob = -1.3 * abs(math.sin(phase))
    feet = []
    for ph in (phase + math.pi, phase):
        fx = 12.0 - 6.0 * math.cos(ph)
        fy = 29.6 - max(0.0, math.sin(ph)) * 3.2
        feet.append((fx, fy))
    swing = math.cos(phase)
    hands = [(4.6 - swing * 2.0, 21.0 + bob - swing * 1.0),
             (19.6 + swing * 1.8, 26.4 + bob + swing * 0.5)]
    return Pose(cy=19.0 + bob, rot=7.0, feet=feet, hands=hands,
                leaf=-14.0 - 6.0 * math.sin(phase * 2.0), look=(1.0, 0.1))


def fallen(i):
    return Pose(cy=17.5, ry=10.0, rx=9.2, eyes='wide', mouth='o',
                feet=[(8.0, 28.8 - i * 0.6), (16.0, 29.4 - (1 - i) * 0.6)],
                hands=[(3.0, 13.0 - i * 1.2), (20.5, 12.5 - (1 - i) * 1.2)],
                leaf=18.0 + i * 8.0, look=(0.6, 0.6))


def jump(i):
    if i == 0:
        return Pose(cy=18.0, rx=8.8, ry=10.4, feet=[(10.0, 29.6), (14.5, 29.8)],
                    hands=[(3.8, 24.0), (19.5, 25.0)], leaf=-10.0, mouth='open')
    if i == 1:
        return Pose(cy=16.5, rx=9.0, ry=10.2, feet=[(9.0, 27.0), (15.5, 28.2)],
                    hands=[(3.6, 11.5), (20.0, 12.0)], leaf=14.0, mouth='open', look=(0.8, -0.5))
    return Pose(cy=17.0, rx=9.8, ry=9.4, feet=[(8.0, 28.6), (16.5, 28.0)],
                hands=[(2.8, 16.5), (21.2, 17.5)], leaf=22.0, look=(0.8, 0.5))


def spin(i):
    return Pose(cy=17.0, curled=True, rot=90.0 * i, mouth='grit', rx=9.4, ry=9.4,
                leaf=-20.0)


def on_tube(i):
    # the ball looks up (the direction of travel); the engine turns the sprite
    return Pose(cy=15.5, curled=True, rot=-90.0, rx=9.0 - (i % 2) * 0.3, ry=9.0 + (i % 2) * 0.3,
                mouth='grit', leaf=-25.0 - i * 4.0, streaks=i * 1.6)


def injured(i):
    return Pose(cy=18.5, eyes='hurt', mouth='open', rx=9.9, ry=9.3,
                feet=[(7.5, 29.0), (16.5, 28.5)],
                hands=[(2.8, 15.0 + (i % 2)), (21.0, 14.0 + ((i + 1) % 2))],
                stars=i * math.pi / 6.0, leaf=(-15, 10, -15, 10)[i], look=(0, 0))


CLIPS = [
    ('Idle', 4, idle),
    ('Run', 8, run),
    ('Fallen', 2, fallen),
    ('Jump_00', 3, jump),
    ('Jump_01', 4, spin),
    ('OnTube', 4, on_tube),
    ('Injuried', 4, injured),
]


def frames():
    out = []
    for name, n, fn in CLIPS:
        for i in range(n):
            pose = fn(i)
            out.append(('%s_%d' % (name, i), W, H, lambda c, p=pose: draw_hero(c, p)))
    return out
