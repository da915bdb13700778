"""Menus and HUD: panels, buttons, icons, the item slot and ring, the logo and
the full-edition advert.

The control hints carry no lettering: the HUD mirrors them with the runner's
facing, and mirrored words would read backwards.
"""
import math

import raster as R
from raster import rgb
import style as S
import art_objects as O
import art_backgrounds as B
import art_character as C


# ---------------------------------------------------------------- panels and buttons

def panel(w, h, r=12.0, fill=S.UI_CREAM, lip=S.UI_CREAM_DARK):
    def draw(c):
        outer = R.RoundRect(1.0, 1.0, w - 1.0, h - 1.0, r)
        c.fill(outer, S.INK, grow=1.0)
        c.fill(outer, lip)
        c.fill(R.RoundRect(1.0, 1.0, w - 1.0, h - 4.0, r), fill)
        c.fill(R.Subtract(R.RoundRect(2.5, 2.5, w - 2.5, h - 5.5, r - 1.5),
                          R.RoundRect(3.5, 3.5, w - 3.5, h - 6.5, r - 2.5)), rgb('#ffffff', 0.8))
    return draw


def button(w, h, base, dark, pressed=False, r=None):
    r = h * 0.32 if r is None else r
    lip = 4.0

    def draw(c):
        top = lip if pressed else 1.0
        outer = R.RoundRect(1.0, top, w - 1.0, h - 1.0, r)
        c.fill(outer, S.INK, grow=1.0)
        c.fill(outer, dark)
        face = R.RoundRect(1.0, top, w - 1.0, h - 1.0 - (1.0 if pressed else lip), r)
        colour = R.darken(base, 0.1) if pressed else base
        c.fill(face, R.linear(0, top, 0, h - lip, R.lighten(colour, 0.25), colour))
        gl = R.RoundRect(r * 0.6, top + 2.0, w - r * 0.6, top + (h - lip - top) * 0.42, r * 0.5)
        c.fill(gl, rgb('#ffffff', 0.3 if pressed else 0.45))
    return draw


def slot(c):
    box = R.RoundRect(2.0, 2.0, 38.0, 38.0, 9.0)
    c.fill(box, S.INK, grow=1.0, alpha=0.9)
    c.fill(box, rgb('#2b2250', 0.55))
    c.fill(R.Subtract(R.Offset(box, -1.5), R.Offset(box, -3.0)), rgb('#ffffff', 0.35))
    c.fill(R.Subtract(box, R.Offset(box, -1.0)), rgb('#ffffff', 0.9))


def ring(c):
    band = R.Subtract(R.Circle(22.0, 22.0, 20.5), R.Circle(22.0, 22.0, 16.5))
    c.fill(band, S.INK, grow=1.0)
    c.fill(band, R.linear(0, 2, 0, 42, rgb('#fff27a'), rgb('#ffb21f')))
    c.fill(R.Subtract(R.Circle(22.0, 22.0, 19.8), R.Circle(22.0, 22.0, 18.6)), rgb('#ffffff', 0.55))


# ---------------------------------------------------------------- control hints

def _hand(c, x, y, k=1.0):
    """A white glove tapping with its index finger; (x, y) is the finger tip."""
    c.place(x, y, k)
    finger = R.Segment(0.0, 0.0, 0.0, 12.0, 2.6)
    palm = R.RoundRect(-3.2, 8.5, 9.5, 22.0, 4.0)
    knuckles = [R.Circle(4.6, 10.5, 2.5), R.Circle(8.0, 11.8, 2.3)]
    thumb = R.Moved(R.Segment(-3.0, 15.0, -6.2, 11.5, 2.2), deg=0)
    cuff = R.RoundRect(-2.0, 20.0, 9.0, 25.0, 1.5)
    hand = R.Union(finger, palm, thumb, *knuckles)
    c.fill(R.Union(hand, cuff), S.INK, grow=S.LINE)
    c.fill(hand, R.shaded(hand.bbox, S.WHITE, 0.0, 0.12))
    c.fill(cuff, S.UI_BLUE)
    for kn in knuckles:
        c.fill(R.Subtract(R.Offset(kn, 0.0), R.Offset(kn, -0.5), R.RoundRect(-10, 11.0, 20, 30, 0)),
               rgb('#1c142e', 0.5))
    c.place()


def _ripple(c, x, y):
    for r, a in ((5.0, 0.9), (8.5, 0.5)):
        c.fill(R.Subtract(R.Circle(x, y, r), R.Circle(x, y, r - 1.3)), rgb('#ffffff', a))


def hint_jump(c):
    _ripple(c, 17.0, 22.0)
    # an arrow arcing up and forward
    arc = R.Arc(30.0, 26.0, 12.0, math.radians(185), math.radians(290), 2.0)
    c.fill(arc, S.INK, grow=S.LINE)
    c.fill(arc, S.UI_GREEN)
    ex, ey = 30.0 + 12.0 * math.cos(math.radians(290)), 26.0 + 12.0 * math.sin(math.radians(290))
    head = R.Polygon([(ex + 6.0, ey + 1.5), (ex - 2.0, ey - 4.5), (ex - 0.5, ey + 5.5)], round_r=0.5)
    c.fill(head, S.INK, grow=S.LINE)
    c.fill(head, S.UI_GREEN)
    c.fill(arc, S.UI_GREEN)
    _hand(c, 17.0, 22.0, 1.05)


def hint_turn(c):
    _ripple(c, 31.0, 22.0)
    # a U-turn arrow: out to the right, back to the left
    arc = R.Arc(24.0, 12.0, 7.0, math.radians(-90), math.radians(90), 2.0)
    top = R.Segment(12.0, 5.0, 24.0, 5.0, 2.0)
    stub = R.Segment(19.0, 19.0, 24.0, 19.0, 2.0)
    shaft = R.Union(arc, top, stub)
    head = R.Polygon([(6.0, 5.0), (13.0, -0.5), (13.0, 10.5)], round_r=0.5)
    c.fill(R.Union(shaft, head), S.INK, grow=S.LINE)
    c.fill(shaft, S.UI_ORANGE)
    c.fill(head, S.UI_ORANGE)
    _hand(c, 31.0, 22.0, 1.05)


# ---------------------------------------------------------------- icons

def _icon(shapes, colour=S.WHITE):
    def draw(c):
        u = R.Union(*shapes)
        c.fill(R.Moved(u, 0.0, 1.0), rgb('#1c142e', 0.35), grow=S.LINE)
        c.fill(u, S.INK, grow=S.LINE)
        c.fill(u, R.shaded(u.bbox, colour, 0.0, 0.12))
    return draw


def _speaker():
    return [R.RoundRect(4.0, 9.0, 9.0, 15.0, 1.0), R.Polygon([(7.0, 9.5), (13.0, 4.5), (13.0, 19.5), (7.0, 14.5)],
                                                             round_r=0.6)]


ICON_PAUSE = [R.RoundRect(6.0, 4.5, 10.0, 19.5, 1.6), R.RoundRect(14.0, 4.5, 18.0, 19.5, 1.6)]
ICON_SOUND_ON = _speaker() + [R.Arc(13.0, 12.0, 3.8, math.radians(-50), math.radians(50), 1.1),
                              R.Arc(13.0, 12.0, 7.3, math.radians(-50), math.radians(50), 1.1)]
ICON_SOUND_OFF = _speaker() + [R.Segment(15.0, 8.5, 21.0, 15.5, 1.3), R.Segment(15.0, 15.5, 21.0, 8.5, 1.3)]
ICON_MENU = [R.RoundRect(4.0, y, 20.0, y + 3.4, 1.7) for y in (5.0, 10.3, 15.6)]
ICON_PLAY = [R.Polygon([(7.0, 4.0), (19.5, 12.0), (7.0, 20.0)], round_r=1.2)]
ICON_REPLAY = [R.Arc(12.0, 12.5, 6.5, math.radians(-40), math.radians(220), 1.6),
               R.Polygon([(13.0, 1.5), (20.5, 5.5), (14.0, 10.5)], round_r=0.5)]
ICON_NEXT = [R.Polygon([(5.0, 4.5), (15.5, 12.0), (5.0, 19.5)], round_r=1.0), R.RoundRect(15.5, 4.5, 19.5, 19.5, 1.4)]


def icon_lock(c, cx=12.0, cy=12.0, k=1.0):
    c.place(cx - 12.0 * k, cy - 12.0 * k, k)
    shackle = R.Arc(12.0, 10.0, 4.5, math.radians(180), math.radians(360), 1.5)
    legs = R.Union(R.Segment(7.5, 10.0, 7.5, 12.0, 1.5), R.Segment(16.5, 10.0, 16.5, 12.0, 1.5))
    body = R.RoundRect(5.0, 11.0, 19.0, 21.0, 2.2)
    c.fill(R.Union(shackle, legs, body), S.INK, grow=S.LINE)
    c.fill(R.Union(shackle, legs), R.shaded(shackle.bbox, S.METAL, 0.3, 0.3))
    c.fill(body, R.shaded(body.bbox, S.GOLD, 0.4, 0.2))
    c.fill(R.Circle(12.0, 15.0, 1.6), S.INK)
    c.fill(R.RoundRect(11.3, 15.0, 12.7, 18.5, 0.6), S.INK)
    c.place()


def level_button(locked, finished=False):
    def draw(c):
        if locked:
            button(40, 40, S.UI_GREY, S.UI_GREY_DARK, r=9.0)(c)
            icon_lock(c, 20.0, 17.5, 0.85)
        elif finished:
            # green, not the orange of the level that is open next
            button(40, 40, S.UI_GREEN, S.UI_GREEN_DARK, r=9.0)(c)
        else:
            button(40, 40, S.UI_ORANGE, S.UI_ORANGE_DARK, r=9.0)(c)
    return draw


def clock_icon(c):
    face = R.Circle(8.0, 9.0, 6.2)
    knob = R.RoundRect(6.5, 0.8, 9.5, 3.2, 0.8)
    c.fill(R.Union(face, knob), S.INK, grow=S.LINE)
    c.fill(knob, S.DANGER)
    c.fill(face, R.shaded(face.bbox, S.WHITE, 0.0, 0.15))
    c.fill(R.Segment(8.0, 9.0, 8.0, 5.2, 0.6), S.INK)
    c.fill(R.Segment(8.0, 9.0, 10.8, 10.2, 0.6), S.INK)
    c.fill(R.Circle(8.0, 9.0, 0.9), S.DANGER)


def drawer(c):
    box = R.RoundRect(2.0, 2.0, 46.0, 158.0, 14.0)
    c.fill(box, S.INK, grow=1.0, alpha=0.85)
    c.fill(box, rgb('#2b2250', 0.6))
    c.fill(R.Subtract(R.Offset(box, -1.2), R.Offset(box, -2.4)), rgb('#ffffff', 0.3))


def logo(c, x=100.0, y=47.0, size=54.0, width=180.0):
    gs = O.lettering()
    import glyphs
    word = 'TAPWAY'
    t_all = glyphs.Text(gs, word, x, y, size, center=True, spacing=-1.5)
    if t_all.width > width:
        size *= width / t_all.width
        t_all = glyphs.Text(gs, word, x, y, size, center=True, spacing=-1.5)
    # letters bob and tilt a little, like they are running
    pen = t_all.x
    letters = []
    for i, ch in enumerate(word):
        g = gs.glyphs[ord(ch)]
        lt = glyphs.Text(gs, ch, pen, y, size)
        pen += g.advance * t_all.k - 1.5
        letters.append(R.Moved(lt, 0.0, (-2.0, 1.0, -1.5, 1.5, -2.0, 0.5)[i],
                               deg=(-6, 4, -3, 5, -5, 4)[i],
                               about=((lt.bbox[0] + lt.bbox[2]) / 2, y - size * 0.35)))
    word_shape = R.Union(*letters)
    c.fill(R.Moved(word_shape, 0.0, 3.0), rgb('#1c142e', 0.45), grow=3.0)
    c.fill(word_shape, S.INK, grow=3.0)
    c.fill(word_shape, rgb('#ffffff'), grow=1.6)
    c.fill(word_shape, S.INK, grow=0.6)
    palette = (S.HERO, S.GOLD, S.UI_GREEN, S.UI_BLUE, S.GEM, S.HERO)
    for lt, col in zip(letters, palette):
        c.fill(lt, R.linear(0, y - size * 0.75, 0, y, R.lighten(col, 0.35), R.darken(col, 0.1)))
        c.fill(R.Intersect(lt, R.RoundRect(0, y - size * 0.8, 400, y - size * 0.48, 0)),
               rgb('#ffffff', 0.35))
    # the runner's leaf sprouts from the A
    a = letters[1]
    lx, ly = (a.bbox[0] + a.bbox[2]) / 2 + 1.0, a.bbox[1] + 1.0
    for s in (R.Segment(lx, ly + 2, lx + 1.0, ly - 3, 1.0),):
        c.fill(s, S.INK, grow=S.LINE)
        c.fill(s, S.GRASS_DARK)
    leaf = R.Moved(R.Ellipse(lx + 5.0, ly - 4.0, 4.5, 2.2), deg=-25, about=(lx + 1, ly - 3))
    c.fill(leaf, S.INK, grow=S.LINE)
    c.fill(leaf, R.shaded(leaf.bbox, S.LEAF, 0.3, 0.2))


def _burst(c, x, y, r, text, colour):
    pts = R.star_points(x, y, r, r * 0.82, n=14, rot_deg=0)
    b = R.Polygon(pts, round_r=1.0)
    c.fill(R.Moved(b, 0, 3), rgb('#1c142e', 0.35), grow=1.5)
    c.fill(b, S.INK, grow=1.5)
    c.fill(b, R.radial(x, y - r * 0.3, r * 1.3, R.lighten(colour, 0.3), colour))
    lines = text.split('\n')
    for i, ln in enumerate(lines):
        O.text(c, ln, x, y + (i - (len(lines) - 1) / 2.0) * r * 0.55 + r * 0.18, r * 0.5,
               line=1.4, shadow=False)


def house_ad(c):
    B.sky(c, 320.0)
    c.place(0.0, 40.0)
    B.clouds(c)
    c.place()
    B.hills_far(c, top=118.0)
    B.hills_near(c, top=168.0)
    # a ground strip of the level tiles' look
    ground = R.RoundRect(-10.0, 268.0, 490.0, 340.0, 0.0)
    c.fill(ground, S.INK)
    c.fill(R.RoundRect(-10.0, 269.5, 490.0, 340.0, 0.0), S.DIRT)
    c.fill(R.Union(R.RoundRect(-10.0, 269.5, 490.0, 279.0, 0.0),
                   *[R.Circle(x, 279.0, 3.4) for x in range(-6, 492, 6)]), S.GRASS)
    for x in range(8, 480, 34):
        c.fill(R.Ellipse(x, 298.0 + (x * 7 % 13), 3.0, 2.0), S.DIRT_DARK)
    # coins in an arc and the runner mid-jump
    for i in range(7):
        a = math.pi * (0.15 + 0.7 * i / 6.0)
        O.coin(c, 300.0 - math.cos(a) * 120.0, 250.0 - math.sin(a) * 60.0, 9.0, turn=(i % 3) * 0.12)
    O.gem(c, 430.0, 170.0, 16.0)
    O.star(c, 58.0, 190.0, 18.0)
    c.place(150.0, 156.0, 3.5)
    C.draw_hero(c, C.jump(1))
    c.place()
    logo(c, 240.0, 92.0, 80.0, width=330.0)
    # ribbon with the offer
    rib = R.RoundRect(64.0, 116.0, 416.0, 152.0, 10.0)
    c.fill(R.Moved(rib, 0, 3), rgb('#1c142e', 0.35), grow=1.5)
    c.fill(rib, S.INK, grow=1.8)
    c.fill(rib, R.linear(0, 116, 0, 152, rgb('#ff5d6e'), rgb('#d8283a')))
    O.text(c, 'FULL EDITION - 64 levels!', 240.0, 143.0, 26.0, line=1.5, shadow=False)
    _burst(c, 392.0, 236.0, 40.0, 'GET\nIT!', S.UI_GREEN)


def frames():
    W = S.WHITE
    return [
        ('panel', 64, 64, panel(64, 64)),
        ('button', 96, 32, button(96, 32, S.UI_GREEN, S.UI_GREEN_DARK)),
        ('button_pressed', 96, 32, button(96, 32, S.UI_GREEN, S.UI_GREEN_DARK, pressed=True)),
        ('button_small', 32, 32, button(32, 32, S.UI_BLUE, R.darken(S.UI_BLUE, 0.35), r=8.0)),
        ('slot', 40, 40, slot),
        ('ring', 44, 44, ring),
        ('hint_left', 48, 48, hint_turn),
        ('hint_right', 48, 48, hint_jump),
        ('icon_pause', 24, 24, _icon(ICON_PAUSE, W)),
        ('icon_sound_on', 24, 24, _icon(ICON_SOUND_ON, W)),
        ('icon_sound_off', 24, 24, _icon(ICON_SOUND_OFF, W)),
        ('icon_menu', 24, 24, _icon(ICON_MENU, W)),
        ('icon_play', 24, 24, _icon(ICON_PLAY, W)),
        ('icon_replay', 24, 24, _icon(ICON_REPLAY, W)),
        ('icon_next', 24, 24, _icon(ICON_NEXT, W)),
        ('icon_lock', 24, 24, icon_lock),
        ('level_button', 40, 40, level_button(False)),
        ('level_button_locked', 40, 40, level_button(True)),
        ('level_button_done', 40, 40, level_button(False, finished=True)),
        ('star_small', 16, 16, lambda c: O.star(c, 8.0, 8.6, 7.2, face=False)),
        ('drawer', 48, 160, drawer),
        ('backdrop', 8, 8, lambda c: c.fill(R.RoundRect(-4, -4, 12, 12, 0), rgb('#0e0a1e', 0.6))),
        ('logo', 200, 60, logo),
        ('fade', 8, 8, lambda c: c.fill(R.RoundRect(-4, -4, 12, 12, 0), S.WHITE)),
        ('coin_icon', 16, 16, lambda c: O.coin(c, 8.0, 8.0, 6.5)),
        ('clock_icon', 16, 16, clock_icon),
    ]


def advert_frames():
    """Shown only by the full-edition panel and the advert break."""
    return [('house_ad', 480, 320, house_ad)]
