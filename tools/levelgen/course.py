"""A course laid out from left to right: a cursor column and a ground height that the pieces move
on, so a level reads as the run the character makes."""
from tmxlevel import (COIN, GEM, SPIKES, BOMB, SAW, WARNING, SIGN_RIGHT, ARROW_RIGHT, FENCE,
                      FENCE_END, SIGN_DOWN, ARROW_DOWN, COURSE_H, COURSE_V, CORNER_UP_RIGHT, CORNER_UP_LEFT,
                      CORNER_DOWN_RIGHT, CORNER_DOWN_LEFT, Level)


class Course:
    def __init__(self, level: Level, g=2, x=1):
        self.L = level
        self.g = g      # top row of the ground under the running row
        self.x = x      # next free column

    @property
    def row(self):
        """The row the character runs in."""
        return self.g + 1

    def run(self, n, coins=None, start=0):
        """Flat ground for n columns. coins: 'line' (running row), 'high' (3 rows up), a row
        offset, or None; `start` columns are left free of coins."""
        self.L.floor(self.x, self.x + n - 1, self.g)
        if coins is not None:
            dy = {'line': 1, 'high': 3}.get(coins, coins)
            self.L.coins(self.x + start, self.x + n - 2, self.g + dy)
        self.x += n
        return self

    def up(self, dh=1, n=6, coins=None):
        self.g += dh
        return self.run(n, coins)

    def down(self, dh=1, n=6, coins=None):
        self.g -= dh
        return self.run(n, coins)

    def gap(self, n, liquid=None, arc=True, rise=3):
        """A gap of n columns through the bottom of the map; 'water' or 'lava' fills it up to a
        row below the ground's top. Coins mark the arc of a jump across."""
        x0, x1 = self.x, self.x + n - 1
        if liquid:
            self.L.liquid(x0, x1, max(0, self.g - 1), lava=(liquid == 'lava'))
        else:
            self.L.pit(x0, x1)
        if arc:
            self.L.coin_arc(x0 - 1, x1 + 1, self.g + 2, rise)
        self.x += n
        return self

    def hazard(self, n=1, tile=SPIKES, lead=4, tail=4, sign=True):
        """Ground with `n` hazard cells in the running row, `lead` clear columns before."""
        self.run(lead)
        if sign and lead >= 3:
            self.L.sign(self.x - lead, self.row, WARNING)
        self.L.floor(self.x, self.x + n - 1, self.g)
        for i in range(n):
            self.L.item(self.x + i, self.row, tile)
        self.x += n
        return self.run(tail)

    def start(self):
        """The spawn, three columns in, with a bit of fence behind it."""
        self.L.spawn(3, self.row)
        self.L.deco[(1, self.row)] = FENCE
        self.L.deco[(2, self.row)] = FENCE_END
        self.L.deco[(4, self.row)] = SIGN_RIGHT
        return self

    def pillar(self, h=2, lead=4):
        """A post of ground one column wide and h rows high to jump."""
        self.run(lead)
        self.L.floor(self.x, self.x, self.g + h)
        self.x += 1
        return self

    def crate(self, h=1, w=1, lead=4):
        self.run(lead)
        self.L.floor(self.x, self.x + w - 1, self.g)
        self.L.crate(self.x, self.row, w, h)
        self.x += w
        return self

    def gem(self, dx, dy):
        """An extra coin dx columns back, dy rows above the running row."""
        self.L.item(self.x - dx, self.row + dy, GEM)
        return self

    def sign(self, tile=SIGN_RIGHT, dx=0):
        self.L.sign(self.x + dx, self.row, tile)
        return self

    def fence(self, n):
        for i in range(n):
            self.L.sign(self.x - n + i, self.row, FENCE_END if i == n - 1 else FENCE)
        return self

    def goal(self, lead=4, tail=3):
        """Ground to the goal and a little beyond, then the end wall."""
        self.run(lead)
        self.L.goal(self.x, self.row)
        self.run(tail + 1)
        self.L.sign(self.x - lead - 2, self.row, ARROW_RIGHT) if lead >= 3 else None
        return self

    # ------------------------------------------------------------ pieces

    def stones(self, k, spacing=4, width=1, dy=0, liquid=None, coins=True, last=None):
        """k floating blocks across a gap: spacing free columns before each and after the last
        (`last` after the last, if given: a shorter last hop lets a jump from a stone's far end
        still reach the bank)."""
        start = self.x
        for i in range(k):
            self.gap(spacing, liquid=liquid, arc=False)
            self.L.block(self.x, self.x + width - 1, self.g + dy)
            if coins:
                self.L.coins(self.x, self.x + width - 1, self.g + dy + 2)
            self.x += width
        self.gap(spacing if last is None else last, liquid=liquid, arc=False)
        return start

    def low_roof(self, x0, free=3):
        """A ledge over the course from column x0 to here, `free` rows above the running row: no
        double jump clears what lies under it, so each obstacle there takes its own timed jump."""
        self.L.block(x0, self.x - 1, self.g + 1 + free)
        return self

    def roofed_stones(self, k, spacing, width, liquid='lava', lead=6, tail=6):
        """Stepping stones under a low roof (the tightest timing of the course pieces)."""
        x0 = self.x
        self.run(lead)
        self.stones(k, spacing=spacing, width=width, liquid=liquid, coins=False)
        self.run(tail)
        return self.low_roof(x0)

    def roofed_spikes(self, k, lead=6, tail=6):
        """Two beds of k spikes one safe cell apart, under a low roof: land on the cell, jump again."""
        x0 = self.x
        self.run(lead)
        for i in range(k):
            self.L.item(self.x + i, self.row, SPIKES)
        self.run(k + 1)
        for i in range(k):
            self.L.item(self.x + i, self.row, SPIKES)
        self.run(k + tail)
        return self.low_roof(x0)

    def tube_bridge(self, n, coins=True, lead=3):
        """A pit of n columns crossed by a straight tube in the running row."""
        self.run(lead)
        a = self.x - 1
        self.gap(n, arc=False)
        b = self.x
        self.run(3)
        cells = self.L.tube([(a, self.row), (b, self.row)], coins=range(2, n, 2) if coins else ())
        return cells

    def tube_cliff(self, h, n=6, exit_kind='exit', coins=True):
        """A cliff h rows high (h >= 4) climbed by a tube that starts two columns before it.
        exit_kind 'exit' or 'mouth' comes out of the cliff's top; 'side' bends once more and
        comes out sideways above it."""
        self.run(4)
        mouth = (self.x - 2, self.row)
        c = self.x
        self.g += h
        self.run(n)
        if exit_kind == 'side':
            points = [mouth, (c + 1, mouth[1]), (c + 1, self.row), (c + 4, self.row)]
            self.L.tube(points, exit_kind='exit', coins=range(4, 3 + h, 2) if coins else ())
        else:
            self.L.tube([mouth, (c + 1, mouth[1]), (c + 1, self.g)], exit_kind=exit_kind,
                        coins=range(4, 3 + h, 2) if coins else ())
        return self

    def tube_overhead(self, span, liquid='lava', lead=4, height=6, coins=True):
        """A pool too wide to jump with a tube over it: its mouth opens downwards two rows above
        the near bank's edge, to be jumped into; it comes down on the far bank."""
        self.run(lead)
        a = self.x - 1
        self.gap(span, liquid=liquid, arc=False)
        b = self.x
        self.run(4)
        low, high = self.row + 2, self.row + height
        self.L.tube([(a, low), (a, high), (b, high), (b, low)],
                    coins=range(height + 1, height + span, 3) if coins else ())
        return self

    def pipe_decoration(self, x, y, w=4, h=3):
        """A loop of tube course drawn behind the level (the Decoration layer): scenery."""
        for i in range(1, w):
            self.L.deco[(x + i, y)] = COURSE_H
            self.L.deco[(x + i, y + h)] = COURSE_H
        for j in range(1, h):
            self.L.deco[(x, y + j)] = COURSE_V
            self.L.deco[(x + w, y + j)] = COURSE_V
        self.L.deco[(x, y)] = CORNER_UP_RIGHT
        self.L.deco[(x + w, y)] = CORNER_UP_LEFT
        self.L.deco[(x, y + h)] = CORNER_DOWN_RIGHT
        self.L.deco[(x + w, y + h)] = CORNER_DOWN_LEFT
        return self

    def tube_dive(self, depth, length=8, coins=True):
        """A drop of `depth` rows (>= 4) ridden in a tube: in at the running row, down through the
        ground, out of a mouth in the low ground's wall."""
        self.run(3)
        self.L.sign(self.x - 3, self.row, SIGN_DOWN)
        mouth = (self.x - 1, self.row)
        top = self.row
        c = self.x
        self.L.floor(c, c + length, self.g)
        self.g -= depth
        low = self.g + 1
        self.L.clear(c + length, c + length, low, low)
        self.L.tube([mouth, (c + 2, top), (c + 2, low), (c + length, low)],
                    coins=range(6, 4 + depth, 2) if coins else ())
        self.x = c + length + 1
        self.run(6)
        return self

    def plank_lift(self, n=5, lead=4, plateau=6):
        """A plateau three rows up whose edge overhangs as pass-through planks: a double jump
        reaches it, and so does a jump with a tap under the planks."""
        self.run(lead + n)
        self.L.plank(self.x - n, self.x - 1, self.g + 3)
        self.g += 3
        return self.run(plateau)

    def plank_bridge(self, n, lead=3):
        """A pit bridged by planks at ground level (a tap on them drops through)."""
        self.run(lead)
        self.L.sign(self.x - 2, self.row, ARROW_DOWN)
        x0 = self.x
        self.gap(n, arc=False)
        self.L.plank(x0, x0 + n - 1, self.g)
        return self

    def pickup(self, tile, lead=3, dy=0):
        """An item in the running row (or dy rows up) after `lead` columns of ground."""
        self.run(lead)
        self.L.item(self.x - 1, self.row + dy, tile)
        return self

    def hatch(self, lead=3, roof=3, planks=4, tail=3, above=4, coins=True):
        """A tunnel two rows high with a dead end: the way on is up through a hatch of planks
        in its roof (jump, and tap again under them) onto the higher ground the roof belongs to.
        A wall over the doorway keeps the roof out of reach from outside."""
        self.run(lead)
        t0 = self.x
        length = roof + planks + tail
        top = self.g + 3
        self.L.floor(t0, t0 + length - 1, self.g)
        self.L.fill(t0, t0 + length - 1, top, top)
        self.L.fill(t0, t0 + 1, top, top + above)
        self.L.plank(t0 + roof, t0 + roof + planks - 1, top)
        if coins:
            self.L.coins(t0 + 1, t0 + length - 2, self.g + 1)
        self.x = t0 + length
        self.g = top
        return self

    def plank_lift_high(self, n=5, lead=4, plateau=6):
        """A plateau five rows up, out of a double jump's reach, whose edge overhangs as planks:
        jump, jump again, and a third tap under the planks passes up through them."""
        self.run(lead + n)
        self.L.plank(self.x - n, self.x - 1, self.g + 5)
        self.g += 5
        return self.run(plateau)
