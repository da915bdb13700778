"""Pickups and hazards, drawn around a centre so tiles, items and effects share them."""
import math

import raster as R
from raster import rgb
import style as S

_big_glyphs = None


def lettering():
    """DejaVu Sans Bold as distance fields, large enough for any art text."""
    global _big_glyphs
    if _big_glyphs is None:
        import glyphs
        _big_glyphs = glyphs.GlyphSet(96, 14, 8)
    return _big_glyphs


def text(c, s, x, y, size, fill=S.WHITE, line=S.LINE, center=True, spacing=0.0, shadow=True):
    import glyphs
    t = glyphs.Text(lettering(), s, x, y, size, center=center, spacing=spacing)
    if shadow:
        c.fill(R.Moved(t, 0.0, size * 0.08), rgb('#1c142e', 0.35), grow=line)
    c.fill(t, S.INK, grow=line)
    c.fill(t, fill)
    return t


def sparkle(c, x, y, r, alpha=1.0):
    pts = R.star_points(x, y, r, r * 0.28, n=4, rot_deg=-90.0)
    c.fill(R.Polygon(pts), rgb('#ffffff', alpha))


def coin(c, cx, cy, r=8.0, turn=0.0, tint=None):
    """A gold coin; turn (0..1) spins it about the vertical axis."""
    k = abs(math.cos(turn * math.pi))
    k = max(k, 0.14)
    face = S.GOLD if tint is None else tint[0]
    rim = S.GOLD_DARK if tint is None else tint[1]
    outer = R.Ellipse(cx, cy, r * k, r)
    c.fill(outer, S.INK, grow=S.LINE)
    c.fill(outer, R.shaded(outer.bbox, rim, 0.3, 0.2))
    inner = R.Ellipse(cx - r * 0.06 * k, cy - r * 0.05, r * 0.74 * k, r * 0.78)
    c.fill(inner, R.shaded(inner.bbox, face, 0.45, 0.1))
    if k > 0.45:
        # embossed bar, like a slot in the coin
        bar = R.RoundRect(cx - r * 0.16 * k, cy - r * 0.42, cx + r * 0.16 * k, cy + r * 0.42, r * 0.16 * k)
        c.fill(bar, R.shaded(bar.bbox, rim, 0.0, 0.1))
        c.fill(R.Ellipse(cx - r * 0.38 * k, cy - r * 0.35, r * 0.16 * k, r * 0.28), rgb('#ffffff', 0.8))


def tube_coin(c, cx, cy, r=7.0, turn=0.0):
    coin(c, cx, cy, r, turn, tint=(rgb('#8ff0ff'), rgb('#1f9ad6')))


def gem(c, cx, cy, size=10.0, turn=0.0):
    """The extra coin: a faceted pink gem worth 100."""
    k = max(abs(math.cos(turn * math.pi)), 0.18)
    s = size
    top, mid, bot = cy - s * 0.62, cy - s * 0.18, cy + s * 0.86
    pts = [(cx - s * 0.55 * k, top), (cx + s * 0.55 * k, top), (cx + s * k, mid),
           (cx, bot), (cx - s * k, mid)]
    outer = R.Polygon(pts, round_r=0.4)
    c.fill(outer, S.INK, grow=S.LINE)
    c.fill(outer, R.shaded(outer.bbox, S.GEM, 0.25, 0.25))
    # facets
    crown = R.Polygon([(cx - s * 0.55 * k, top), (cx + s * 0.55 * k, top), (cx + s * k, mid),
                       (cx - s * k, mid)])
    c.fill(crown, rgb('#ffb3dc', 0.9))
    table = R.Polygon([(cx - s * 0.3 * k, top), (cx + s * 0.3 * k, top),
                       (cx + s * 0.45 * k, mid), (cx - s * 0.45 * k, mid)])
    c.fill(table, rgb('#ffe3f2', 0.9))
    c.fill(R.Polygon([(cx - s * 0.45 * k, mid), (cx + s * 0.45 * k, mid), (cx, bot)]),
           rgb('#ff7fc0', 0.7))
    for a, b in (((cx - s * k, mid), (cx + s * k, mid)), ((cx - s * 0.45 * k, mid), (cx, bot)),
                 ((cx + s * 0.45 * k, mid), (cx, bot))):
        c.fill(R.Segment(a[0], a[1], b[0], b[1], 0.25), rgb('#8a145a', 0.6))
    sparkle(c, cx - s * 0.35 * k, top + s * 0.15, s * 0.35)


def star(c, cx, cy, r=10.5, face=True, rot=0.0):
    pts = R.star_points(cx, cy, r, r * 0.5, rot_deg=-90.0 + rot)
    st = R.Polygon(pts, round_r=r * 0.08)
    c.fill(st, S.INK, grow=S.LINE)
    c.fill(st, R.shaded(st.bbox, S.GOLD, 0.45, 0.15))
    inner = R.Polygon(R.star_points(cx - r * 0.05, cy - r * 0.05, r * 0.62, r * 0.3, rot_deg=-90.0 + rot))
    c.fill(inner, rgb('#fff6b0', 0.7))
    if face:
        for ex in (-0.22, 0.22):
            c.fill(R.Ellipse(cx + r * ex, cy + r * 0.02, r * 0.08, r * 0.13), S.INK)
        c.fill(R.Arc(cx, cy + r * 0.12, r * 0.14, math.radians(20), math.radians(160), r * 0.045), S.INK)


def star_outline(c, cx, cy, r=10.0):
    pts = R.star_points(cx, cy, r, r * 0.5)
    st = R.Polygon(pts, round_r=r * 0.08)
    ring = R.Subtract(R.Offset(st, 0.6), R.Offset(st, -0.6))
    c.fill(ring, rgb('#ffffff', 0.45))
    c.fill(st, rgb('#ffffff', 0.1))


def badge_x2(c, cx, cy, r=10.5):
    disc = R.Circle(cx, cy, r)
    c.fill(disc, S.INK, grow=S.LINE)
    c.fill(disc, R.shaded(disc.bbox, rgb('#8a4dff'), 0.35, 0.2))
    c.fill(R.Circle(cx, cy, r - 1.6), R.shaded(disc.bbox, rgb('#b07dff'), 0.3, 0.1))
    c.fill(R.Ellipse(cx - r * 0.35, cy - r * 0.5, r * 0.4, r * 0.22), rgb('#ffffff', 0.5))
    text(c, 'x2', cx, cy + r * 0.42, r * 1.25, fill=S.GOLD, line=0.8, shadow=False)


def magnet(c, cx, cy, r=10.0, deg=-30.0):
    """A red horseshoe magnet with silver poles, tilted."""
    hw = r * 0.3
    rad = r * 0.5
    top = cy - r * 0.25
    leg = r * 0.62
    arc = R.Arc(cx, top, rad, math.pi, 2.0 * math.pi, hw)
    left = R.Segment(cx - rad, top, cx - rad, top + leg, hw)
    right = R.Segment(cx + rad, top, cx + rad, top + leg, hw)
    body = R.Moved(R.Union(arc, R.Intersect(R.Union(left, right),
                                            R.RoundRect(cx - r, top, cx + r, top + leg, 0))),
                   deg=deg, about=(cx, cy))
    tips = [R.Moved(R.RoundRect(x - hw, top + leg - 0.2, x + hw, top + leg + r * 0.4, 0.5),
                    deg=deg, about=(cx, cy)) for x in (cx - rad, cx + rad)]
    c.fill(body, S.INK, grow=S.LINE)
    for t in tips:
        c.fill(t, S.INK, grow=S.LINE)
    c.fill(body, R.shaded(body.bbox, S.DANGER, 0.35, 0.2))
    for t in tips:
        c.fill(t, R.shaded(t.bbox, S.METAL, 0.3, 0.25))
    hl = R.Moved(R.Arc(cx, top, rad, math.radians(200), math.radians(260), hw * 0.35),
                 deg=deg, about=(cx, cy))
    c.fill(hl, rgb('#ffffff', 0.6))
    for i, d in enumerate((1.0, 1.6)):
        a0, a1 = math.radians(-70), math.radians(-20)
        c.fill(R.Moved(R.Arc(cx + r * 0.05, cy - r * 0.05, r * 0.75 * d, a0, a1, 0.45), deg=deg + 180,
                       about=(cx, cy)), rgb('#ffffff', 0.75 - i * 0.25))


def bomb(c, cx, cy, r=7.6, spark=0.0):
    ball = R.Circle(cx, cy + 1.0, r)
    neck = R.Moved(R.RoundRect(cx - 2.6, cy - r - 1.0, cx + 2.6, cy - r + 2.6, 0.8),
                   deg=30, about=(cx, cy + 1.0))
    c.fill(R.Union(ball, neck), S.INK, grow=S.LINE)
    c.fill(neck, R.shaded(neck.bbox, S.METAL_DARK, 0.3, 0.2))
    c.fill(ball, R.radial(cx - r * 0.35, cy - r * 0.3, r * 1.6, rgb('#5b5677'), S.BOMB))
    c.fill(R.Ellipse(cx - r * 0.4, cy - r * 0.3, r * 0.28, r * 0.18), rgb('#ffffff', 0.65))
    c.fill(R.Arc(cx, cy + 1.0, r * 0.72, math.radians(20), math.radians(90), 0.7), rgb('#e8283a', 0.8))
    # fuse and spark
    fx, fy = cx + r * 0.55, cy - r * 0.85
    fuse = R.Arc(fx + 2.4, fy - 0.4, 2.6, math.radians(180), math.radians(300), 0.55)
    c.fill(fuse, S.INK, grow=0.5)
    c.fill(fuse, rgb('#e8c48a'))
    sx, sy = fx + 2.4 + 2.6 * math.cos(math.radians(300)), fy - 0.4 + 2.6 * math.sin(math.radians(300))
    pts = R.star_points(sx, sy, 3.6 + spark, 1.4, n=6, rot_deg=15)
    c.fill(R.Polygon(pts), rgb('#ff8a14'))
    c.fill(R.Polygon(R.star_points(sx, sy, 2.2, 0.9, n=6, rot_deg=45)), rgb('#fff27a'))


def spikes(c, x0, x1, base_y, height, n=3):
    """A row of dark steel spikes with red tips on a base plate."""
    w = (x1 - x0) / n
    plate = R.RoundRect(x0 + 0.5, base_y - 3.2, x1 - 0.5, base_y - 0.3, 1.0)
    tri = []
    for i in range(n):
        a = x0 + i * w + 0.3
        b = x0 + (i + 1) * w - 0.3
        tri.append(R.Polygon([(a, base_y - 2.4), ((a + b) / 2, base_y - height), (b, base_y - 2.4)],
                             round_r=0.25))
    for t in tri:
        c.fill(t, S.INK, grow=S.LINE)
    c.fill(plate, S.INK, grow=S.LINE)
    for i, t in enumerate(tri):
        x_mid = x0 + (i + 0.5) * w
        c.fill(t, R.linear(0, base_y - height, 0, base_y, rgb('#ff4452'), rgb('#2b2840')))
        half = R.Intersect(t, R.RoundRect(x_mid, base_y - height - 1, x1 + 2, base_y, 0))
        c.fill(half, rgb('#000000', 0.28))
        c.fill(R.Segment(x_mid - 0.6, base_y - height + 2.0, x_mid - w * 0.2, base_y - 4.0, 0.35),
               rgb('#ffffff', 0.55))
    c.fill(plate, R.shaded(plate.bbox, rgb('#4a4560'), 0.25, 0.2))


def saw(c, cx, cy, r=10.5, rot=0.0):
    teeth = 12
    pts = []
    for i in range(teeth):
        a = math.radians(rot) + i * 2.0 * math.pi / teeth
        pts.append((cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8))
        a2 = a + 2.0 * math.pi / teeth * 0.3
        pts.append((cx + math.cos(a2) * r, cy + math.sin(a2) * r))
    blade = R.Polygon(pts)
    c.fill(blade, S.INK, grow=S.LINE)
    # Red-hot teeth round a bright disc: a blade, never a rock.
    c.fill(blade, R.shaded(blade.bbox, S.DANGER, 0.3, 0.35))
    c.fill(R.Circle(cx, cy, r * 0.66), S.INK)
    c.fill(R.Circle(cx, cy, r * 0.62), R.shaded(R.Circle(cx, cy, r * 0.62).bbox, S.METAL, 0.35, 0.2))
    for k in range(3):
        a = math.radians(rot) + k * 2.0 * math.pi / 3
        c.fill(R.Circle(cx + math.cos(a) * r * 0.38, cy + math.sin(a) * r * 0.38, r * 0.1), S.METAL_DARK)
    hub = R.Circle(cx, cy, r * 0.24)
    c.outlined(hub, S.GOLD, S.INK, 0.5)
    c.fill(R.Arc(cx, cy, r * 0.5, math.radians(200), math.radians(250), 0.5), rgb('#ffffff', 0.7))
    # spin marks
    for a0 in (20.0, 200.0):
        c.fill(R.Arc(cx, cy, r * 1.08, math.radians(a0), math.radians(a0 + 55.0), 0.55), rgb('#ffffff', 0.85))


def skull(c, cx, cy, r=10.0):
    """Time over: a skull on a red alarm disc with clock ticks."""
    disc = R.Circle(cx, cy, r)
    c.fill(disc, S.INK, grow=S.LINE)
    c.fill(disc, R.radial(cx, cy - r * 0.3, r * 1.3, S.DANGER, S.DANGER_DARK))
    for i in range(12):
        a = i * math.pi / 6
        c.fill(R.Segment(cx + math.cos(a) * r * 0.78, cy + math.sin(a) * r * 0.78,
                         cx + math.cos(a) * r * 0.9, cy + math.sin(a) * r * 0.9, 0.35), rgb('#ffffff', 0.6))
    head = R.Union(R.Ellipse(cx, cy - r * 0.12, r * 0.52, r * 0.46),
                   R.RoundRect(cx - r * 0.3, cy + r * 0.1, cx + r * 0.3, cy + r * 0.5, r * 0.1))
    c.fill(head, S.INK, grow=0.6)
    c.fill(head, R.shaded(head.bbox, rgb('#fff6e6'), 0.1, 0.15))
    for ex in (-0.2, 0.2):
        c.fill(R.Ellipse(cx + r * ex, cy - r * 0.1, r * 0.14, r * 0.15), S.INK)
    c.fill(R.Polygon([(cx, cy + r * 0.05), (cx - r * 0.07, cy + r * 0.18), (cx + r * 0.07, cy + r * 0.18)]),
           S.INK)
    for tx in (-0.15, 0.0, 0.15):
        c.fill(R.Segment(cx + r * tx, cy + r * 0.3, cx + r * tx, cy + r * 0.46, 0.3), S.INK)


def flag(c, x, y_top, y_bottom, wave=0.0):
    """The goal: a chequered flag on a pole with a gold knob."""
    pole = R.RoundRect(x - 1.0, y_top + 1.5, x + 1.0, y_bottom, 0.8)
    knob = R.Circle(x, y_top + 1.4, 1.9)
    fx0, fx1 = x + 1.0, x + 16.5
    fy0, fy1 = y_top + 2.5, y_top + 12.5

    def wy(px):
        return math.sin((px - fx0) / (fx1 - fx0) * math.pi * 1.5 + wave) * 1.2

    cloth = R.Polygon([(fx0, fy0), (fx0 + 5, fy0 + wy(fx0 + 5)), (fx0 + 10, fy0 + wy(fx0 + 10)),
                       (fx1, fy0 + wy(fx1)), (fx1, fy1 + wy(fx1)), (fx0 + 10, fy1 + wy(fx0 + 10)),
                       (fx0 + 5, fy1 + wy(fx0 + 5)), (fx0, fy1)])
    c.fill(pole, S.INK, grow=S.LINE)
    c.fill(cloth, S.INK, grow=S.LINE)
    c.fill(pole, R.linear(x - 1, 0, x + 1, 0, S.METAL, S.METAL_DARK))
    c.fill(cloth, S.WHITE)
    cols, rows = 4, 3
    cw = (fx1 - fx0) / cols
    ch = (fy1 - fy0) / rows
    for i in range(cols):
        for j in range(rows):
            if (i + j) % 2:
                continue
            x0 = fx0 + i * cw
            off = wy(x0 + cw / 2)
            top = fy0 - 3 if j == 0 else fy0 + j * ch + off
            bottom = fy1 + 3 if j == rows - 1 else fy0 + (j + 1) * ch + off
            sq = R.Intersect(cloth, R.RoundRect(x0, top, x0 + cw, bottom, 0))
            c.fill(sq, rgb('#2b2840'))
    c.fill(R.Intersect(cloth, R.RoundRect(fx0, fy1 - 2.5, fx1, fy1 + 3, 0)), rgb('#000000', 0.12))
    c.fill(knob, S.INK, grow=S.LINE)
    c.fill(knob, R.shaded(knob.bbox, S.GOLD, 0.5, 0.1))
