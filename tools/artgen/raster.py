"""Tiny anti-aliased vector rasteriser built on signed distance functions.

Everything is drawn in 1x units (one unit = one pixel of the 1x art) onto a
canvas with `scale` pixels per unit.  Each pixel takes the shape's signed
distance at its centre; coverage falls off over one pixel, which gives clean
edges at any scale.  Colours are stored premultiplied so that the box filter
used to make the smaller sets stays correct at transparent edges.
"""
import math

BIG = 1.0e9


def rgb(hexstr, a=1.0):
    h = hexstr.lstrip('#')
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0,
            int(h[4:6], 16) / 255.0, a)


def mix(c0, c1, t):
    if t <= 0.0:
        return c0
    if t >= 1.0:
        return c1
    return (c0[0] + (c1[0] - c0[0]) * t, c0[1] + (c1[1] - c0[1]) * t,
            c0[2] + (c1[2] - c0[2]) * t, c0[3] + (c1[3] - c0[3]) * t)


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def lighten(c, t):
    return mix(c, (1.0, 1.0, 1.0, c[3]), t)


def darken(c, t):
    return mix(c, (0.0, 0.0, 0.0, c[3]), t)


def smoothstep(e0, e1, x):
    t = (x - e0) / (e1 - e0)
    if t <= 0.0:
        return 0.0
    if t >= 1.0:
        return 1.0
    return t * t * (3.0 - 2.0 * t)


# ---------------------------------------------------------------- shapes

class Shape:
    bbox = (0.0, 0.0, 0.0, 0.0)

    def sd(self, x, y):
        raise NotImplementedError


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r
        self.bbox = (cx - r, cy - r, cx + r, cy + r)

    def sd(self, x, y):
        dx = x - self.cx
        dy = y - self.cy
        return math.sqrt(dx * dx + dy * dy) - self.r


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.bbox = (cx - rx, cy - ry, cx + rx, cy + ry)

    def sd(self, x, y):
        px = (x - self.cx)
        py = (y - self.cy)
        rx, ry = self.rx, self.ry
        k0 = math.sqrt((px / rx) ** 2 + (py / ry) ** 2)
        k1 = math.sqrt((px / (rx * rx)) ** 2 + (py / (ry * ry)) ** 2)
        if k1 < 1e-9:
            return -min(rx, ry)
        return k0 * (k0 - 1.0) / k1


class RoundRect(Shape):
    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.cx = (x0 + x1) * 0.5
        self.cy = (y0 + y1) * 0.5
        self.hx = (x1 - x0) * 0.5
        self.hy = (y1 - y0) * 0.5
        self.r = min(r, self.hx, self.hy)
        self.bbox = (x0, y0, x1, y1)

    def sd(self, x, y):
        r = self.r
        qx = abs(x - self.cx) - self.hx + r
        qy = abs(y - self.cy) - self.hy + r
        ox = qx if qx > 0.0 else 0.0
        oy = qy if qy > 0.0 else 0.0
        inside = qx if qx > qy else qy
        if inside > 0.0:
            inside = 0.0
        return math.sqrt(ox * ox + oy * oy) + inside - r


class Segment(Shape):
    """A thick line with round caps (a capsule)."""

    def __init__(self, ax, ay, bx, by, r):
        self.ax, self.ay, self.bx, self.by, self.r = ax, ay, bx, by, r
        self.dx = bx - ax
        self.dy = by - ay
        self.ll = self.dx * self.dx + self.dy * self.dy or 1e-9
        self.bbox = (min(ax, bx) - r, min(ay, by) - r,
                     max(ax, bx) + r, max(ay, by) + r)

    def sd(self, x, y):
        px = x - self.ax
        py = y - self.ay
        h = (px * self.dx + py * self.dy) / self.ll
        if h < 0.0:
            h = 0.0
        elif h > 1.0:
            h = 1.0
        qx = px - self.dx * h
        qy = py - self.dy * h
        return math.sqrt(qx * qx + qy * qy) - self.r


class Polygon(Shape):
    """Exact distance to a simple polygon (points in order, either winding)."""

    def __init__(self, pts, round_r=0.0):
        self.pts = [(float(a), float(b)) for a, b in pts]
        self.r = round_r
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        self.bbox = (min(xs) - round_r, min(ys) - round_r,
                     max(xs) + round_r, max(ys) + round_r)
        self.edges = []
        n = len(self.pts)
        for i in range(n):
            ax, ay = self.pts[i - 1]
            bx, by = self.pts[i]
            ex, ey = bx - ax, by - ay
            self.edges.append((ax, ay, ex, ey, ex * ex + ey * ey or 1e-9))

    def sd(self, x, y):
        best = BIG
        inside = False
        for ax, ay, ex, ey, ll in self.edges:
            wx = x - ax
            wy = y - ay
            h = (wx * ex + wy * ey) / ll
            if h < 0.0:
                h = 0.0
            elif h > 1.0:
                h = 1.0
            qx = wx - ex * h
            qy = wy - ey * h
            d = qx * qx + qy * qy
            if d < best:
                best = d
            by = ay + ey
            if (ay > y) != (by > y):
                if x < ax + ex * (y - ay) / ey:
                    inside = not inside
        d = math.sqrt(best)
        return (-d if inside else d) - self.r


class Arc(Shape):
    """A stroked circular arc from angle a0 to a1 (radians, y down, clockwise)."""

    def __init__(self, cx, cy, radius, a0, a1, half_width):
        self.cx, self.cy, self.rad, self.w = cx, cy, radius, half_width
        self.a0 = a0
        self.span = a1 - a0
        self.p0 = (cx + math.cos(a0) * radius, cy + math.sin(a0) * radius)
        self.p1 = (cx + math.cos(a1) * radius, cy + math.sin(a1) * radius)
        e = radius + half_width
        self.bbox = (cx - e, cy - e, cx + e, cy + e)

    def sd(self, x, y):
        dx = x - self.cx
        dy = y - self.cy
        a = math.atan2(dy, dx) - self.a0
        a %= 2.0 * math.pi
        if a <= self.span:
            return abs(math.sqrt(dx * dx + dy * dy) - self.rad) - self.w
        d0 = math.hypot(x - self.p0[0], y - self.p0[1])
        d1 = math.hypot(x - self.p1[0], y - self.p1[1])
        return min(d0, d1) - self.w


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = shapes
        self.bbox = (min(s.bbox[0] for s in shapes), min(s.bbox[1] for s in shapes),
                     max(s.bbox[2] for s in shapes), max(s.bbox[3] for s in shapes))

    def sd(self, x, y):
        best = BIG
        for s in self.shapes:
            d = s.sd(x, y)
            if d < best:
                best = d
        return best


class Subtract(Shape):
    def __init__(self, a, *cut):
        self.a = a
        self.cut = cut
        self.bbox = a.bbox

    def sd(self, x, y):
        d = self.a.sd(x, y)
        for c in self.cut:
            e = -c.sd(x, y)
            if e > d:
                d = e
        return d


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.bbox = (max(a.bbox[0], b.bbox[0]), max(a.bbox[1], b.bbox[1]),
                     min(a.bbox[2], b.bbox[2]), min(a.bbox[3], b.bbox[3]))

    def sd(self, x, y):
        return max(self.a.sd(x, y), self.b.sd(x, y))


class Offset(Shape):
    """Grow (positive) or shrink a shape."""

    def __init__(self, a, amount):
        self.a, self.k = a, amount
        b = a.bbox
        self.bbox = (b[0] - amount, b[1] - amount, b[2] + amount, b[3] + amount)

    def sd(self, x, y):
        return self.a.sd(x, y) - self.k


class Moved(Shape):
    """A shape placed with rotation (degrees, clockwise on screen) and uniform scale."""

    def __init__(self, a, dx=0.0, dy=0.0, deg=0.0, k=1.0, about=(0.0, 0.0)):
        self.a = a
        self.ox, self.oy = about
        self.dx, self.dy, self.k = dx, dy, k
        r = math.radians(deg)
        self.c, self.s = math.cos(r), math.sin(r)
        b = a.bbox
        corners = [self._fwd(px, py) for px in (b[0], b[2]) for py in (b[1], b[3])]
        self.bbox = (min(p[0] for p in corners), min(p[1] for p in corners),
                     max(p[0] for p in corners), max(p[1] for p in corners))

    def _fwd(self, x, y):
        x -= self.ox
        y -= self.oy
        return (self.ox + self.dx + (x * self.c - y * self.s) * self.k,
                self.oy + self.dy + (x * self.s + y * self.c) * self.k)

    def sd(self, x, y):
        x = (x - self.ox - self.dx) / self.k
        y = (y - self.oy - self.dy) / self.k
        lx = x * self.c + y * self.s
        ly = -x * self.s + y * self.c
        return self.a.sd(lx + self.ox, ly + self.oy) * self.k


def star_points(cx, cy, r_out, r_in, n=5, rot_deg=-90.0):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot_deg) + i * math.pi / n
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


# ---------------------------------------------------------------- paints

def linear(x0, y0, x1, y1, c0, c1):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy or 1e-9

    def paint(x, y):
        return mix(c0, c1, ((x - x0) * dx + (y - y0) * dy) / ll)
    return paint


def radial(cx, cy, r, c0, c1):
    def paint(x, y):
        return mix(c0, c1, math.hypot(x - cx, y - cy) / r)
    return paint


def shaded(shape_bbox, base, light=0.35, dark=0.25):
    """Top-left light, bottom-right shade: the house lighting of every object."""
    x0, y0, x1, y1 = shape_bbox
    top = lighten(base, light)
    bottom = darken(base, dark)
    h = (y1 - y0) or 1.0

    def paint(x, y):
        t = (y - y0) / h
        return mix(top, bottom, t * 1.15 - 0.1)
    return paint


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, w_units, h_units, scale):
        self.wu, self.hu, self.scale = w_units, h_units, scale
        self.w = int(round(w_units * scale))
        self.h = int(round(h_units * scale))
        self.px = [0.0] * (self.w * self.h * 4)
        self.xf = None      # (dx, dy, k): draw later shapes moved and scaled

    def place(self, dx=0.0, dy=0.0, k=1.0):
        self.xf = None if (dx, dy, k) == (0.0, 0.0, 1.0) else (dx, dy, k)

    def fill(self, shape, paint, grow=0.0, alpha=1.0):
        s = self.scale
        inv = 1.0 / s
        x0, y0, x1, y1 = shape.bbox
        tdx, tdy, tk = self.xf or (0.0, 0.0, 1.0)
        x0, y0, x1, y1 = x0 * tk + tdx, y0 * tk + tdy, x1 * tk + tdx, y1 * tk + tdy
        moved = self.xf is not None
        itk = 1.0 / tk
        grow *= tk
        pad = grow + 2.0 * inv
        ix0 = max(0, int(math.floor((x0 - pad) * s)))
        iy0 = max(0, int(math.floor((y0 - pad) * s)))
        ix1 = min(self.w, int(math.ceil((x1 + pad) * s)))
        iy1 = min(self.h, int(math.ceil((y1 + pad) * s)))
        if ix0 >= ix1 or iy0 >= iy1:
            return
        sd = shape.sd
        data = self.px
        w = self.w
        solid = isinstance(paint, tuple)
        if solid:
            pr, pg, pb, pa = paint
            pa *= alpha
        edge = 0.5 + grow * s
        for iy in range(iy0, iy1):
            uy = (iy + 0.5) * inv
            if moved:
                uy = (uy - tdy) * itk
            base = iy * w
            for ix in range(ix0, ix1):
                ux = (ix + 0.5) * inv
                if moved:
                    ux = (ux - tdx) * itk
                    cov = edge - sd(ux, uy) * s * tk
                else:
                    cov = edge - sd(ux, uy) * s
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                if solid:
                    a = pa * cov
                    r, g, b = pr, pg, pb
                else:
                    r, g, b, a = paint(ux, uy)
                    a *= cov * alpha
                if a <= 0.0:
                    continue
                i = (base + ix) * 4
                ia = 1.0 - a
                data[i] = r * a + data[i] * ia
                data[i + 1] = g * a + data[i + 1] * ia
                data[i + 2] = b * a + data[i + 2] * ia
                data[i + 3] = a + data[i + 3] * ia

    def outlined(self, shape, paint, outline, width, alpha=1.0):
        """Dark rim outside the shape, then the shape itself."""
        self.fill(shape, outline, grow=width, alpha=alpha)
        self.fill(shape, paint, alpha=alpha)

    def paint_rows(self, fn):
        """Opaque fill of every pixel, colour given per unit position (fast path)."""
        s = self.scale
        inv = 1.0 / s
        data = self.px
        w = self.w
        for iy in range(self.h):
            uy = (iy + 0.5) * inv
            base = iy * w * 4
            for ix in range(w):
                r, g, b, a = fn((ix + 0.5) * inv, uy)
                i = base + ix * 4
                data[i] = r * a
                data[i + 1] = g * a
                data[i + 2] = b * a
                data[i + 3] = a

    def heightfield(self, top_fn, paint, alpha=1.0):
        """Fill below the curve y = top_fn(x); anti-aliased along the curve."""
        s = self.scale
        inv = 1.0 / s
        data = self.px
        w = self.w
        solid = isinstance(paint, tuple)
        for ix in range(w):
            ux = (ix + 0.5) * inv
            t = top_fn(ux)
            slope = (top_fn(ux + 0.25) - top_fn(ux - 0.25)) * 2.0
            norm = 1.0 / math.sqrt(1.0 + slope * slope)
            iy0 = max(0, int(math.floor(t * s - 2)))
            for iy in range(iy0, self.h):
                uy = (iy + 0.5) * inv
                cov = 0.5 + (uy - t) * s * norm
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                if solid:
                    r, g, b, a = paint
                else:
                    r, g, b, a = paint(ux, uy, uy - t)
                a *= cov * alpha
                if a <= 0.0:
                    continue
                i = (iy * w + ix) * 4
                ia = 1.0 - a
                data[i] = r * a + data[i] * ia
                data[i + 1] = g * a + data[i + 1] * ia
                data[i + 2] = b * a + data[i + 2] * ia
                data[i + 3] = a + data[i + 3] * ia

    def downsample(self, factor):
        """Box filter to a smaller canvas (premultiplied, so edges stay clean)."""
        out = Canvas(self.wu, self.hu, self.scale // factor)
        w, ow, oh = self.w, out.w, out.h
        src = self.px
        dst = out.px
        n = float(factor * factor)
        for oy in range(oh):
            for ox in range(ow):
                r = g = b = a = 0.0
                for sy in range(oy * factor, oy * factor + factor):
                    i = (sy * w + ox * factor) * 4
                    for _ in range(factor):
                        r += src[i]
                        g += src[i + 1]
                        b += src[i + 2]
                        a += src[i + 3]
                        i += 4
                j = (oy * ow + ox) * 4
                dst[j] = r / n
                dst[j + 1] = g / n
                dst[j + 2] = b / n
                dst[j + 3] = a / n
        return out

    def to_rgba8(self):
        """Straight (not premultiplied) 8-bit RGBA rows."""
        out = bytearray(self.w * self.h * 4)
        src = self.px
        for i in range(0, len(src), 4):
            a = src[i + 3]
            if a <= 0.0005:
                continue
            if a > 1.0:
                a = 1.0
            inv = 1.0 / a
            out[i] = min(255, int(src[i] * inv * 255.0 + 0.5))
            out[i + 1] = min(255, int(src[i + 1] * inv * 255.0 + 0.5))
            out[i + 2] = min(255, int(src[i + 2] * inv * 255.0 + 0.5))
            out[i + 3] = int(a * 255.0 + 0.5)
        return out
