"""A level under construction and its Tiled (1.8) map file.

Cells are (x, y) with y = 0 the bottom row, the way the game counts rows; the writer flips them
into Tiled's top-down order. Four tile layers, in the order the game reads them: Ground (any tile
is solid), Items (the tiles the character meets), Tubes (where tubes run; only emptiness matters
to the game), Decoration (drawn only). The tile ids are those of assets/tiles/tiles.tsx.
"""
import random

TILE = 24

# Ground looks. Grass: top, body, top edges, body sides, floating block, bottom edges, column.
GRASS_TOP, DIRT, GRASS_LEFT, GRASS_RIGHT, DIRT_LEFT, DIRT_RIGHT, BLOCK = 0, 1, 2, 3, 4, 5, 6
BRICK, STONE_TOP, CRATE = 7, 8, 9
DIRT_BOTTOM, DIRT_BOTTOM_LEFT, DIRT_BOTTOM_RIGHT, GRASS_COLUMN, DIRT_COLUMN = 41, 42, 43, 44, 45

COIN, TUBE_COIN, GEM = 10, 11, 12
MOUTH_OPEN_RIGHT, MOUTH_OPEN_LEFT, MOUTH_OPEN_UP, MOUTH_OPEN_DOWN = 20, 21, 22, 23
EXIT_H, EXIT_V = 28, 29
COURSE_H, COURSE_V = 30, 31
# Course corners (no class: scenery), named by the two ways they join, up being up on screen.
CORNER_DOWN_RIGHT, CORNER_DOWN_LEFT, CORNER_UP_RIGHT, CORNER_UP_LEFT = 32, 33, 34, 35
PLANK = 40
BOMB, SPIKES, SAW, SKULL = 50, 51, 52, 53
STAR, X2, MAGNET, GOAL = 60, 61, 62, 63
WAVE, LAVA, WATER_FILL, LAVA_FILL, PIT_TOP, PIT_FILL = 70, 71, 72, 73, 74, 75
BUSH, BIG_BUSH, RED_FLOWER, WHITE_FLOWER, TUFT, ROCK, BIG_ROCK = 80, 81, 82, 83, 84, 85, 86
SIGN_RIGHT, SIGN_DOWN, FENCE, FENCE_END, MUSHROOM = 87, 88, 89, 90, 91
CLOUD_LEFT, CLOUD_MIDDLE, CLOUD_RIGHT, PINE, ARROW_RIGHT, ARROW_DOWN, WARNING, CLOUD_SMALL = (
    92, 93, 94, 95, 96, 97, 98, 99)

COLLECTED_STAR = 76   # put in by the game where a star was taken
# Every tile the tile set draws.
TILE_IDS = list(range(0, 13)) + list(range(20, 36)) + list(range(40, 46)) + list(range(50, 54)) + \
    list(range(60, 64)) + list(range(70, 76)) + [76] + list(range(80, 100))

RIGHT, LEFT, UP, DOWN = (1, 0), (-1, 0), (0, 1), (0, -1)
# A bend joins the side it is entered from and the side it leaves by.
_SIDE = {RIGHT: 'right', LEFT: 'left', UP: 'top', DOWN: 'bottom'}
_BEND = {frozenset(('left', 'top')): 24, frozenset(('left', 'bottom')): 25,
         frozenset(('right', 'top')): 26, frozenset(('right', 'bottom')): 27}
_OPENING = {RIGHT: MOUTH_OPEN_RIGHT, LEFT: MOUTH_OPEN_LEFT, UP: MOUTH_OPEN_UP, DOWN: MOUTH_OPEN_DOWN}

# Tile classes, as in tiles.tsx: what the game reads.
CLASS = {10: 'CoinNormal', 11: 'CoinTube', 12: 'CoinExtra',
         20: 'TubeInOut', 21: 'TubeInOut', 22: 'TubeInOut', 23: 'TubeInOut',
         24: 'TubeChangeDirection', 25: 'TubeChangeDirection', 26: 'TubeChangeDirection',
         27: 'TubeChangeDirection', 28: 'TubeExit', 29: 'TubeExit', 40: 'PassThroughPlatform',
         50: 'ItemDead_00', 51: 'ItemDead_01', 52: 'ItemDead_02', 53: 'ItemDeadByTimeOver',
         60: 'ItemStar', 61: 'ItemX2', 62: 'ItemMagnet', 63: 'Goal', 70: 'Wave', 71: 'Lava'}


class LevelError(Exception):
    pass


class Level:
    def __init__(self, number, width, height, duration, theme='grass', title=''):
        self.number = number
        self.width = width
        self.height = height
        self.duration = duration
        self.theme = theme
        self.title = title
        self.solid = {}        # cell -> explicit ground tile, or None for the theme's look
        self.items = {}
        self.tubes = {}
        self.deco = {}
        self.spawn_cell = None
        self.goal_cell = None
        self.tube_paths = []   # (cells, first direction, exit kind) for the checks
        self.introduces = []
        self.rng = random.Random(1000 + number)

    # ------------------------------------------------------------ building

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def fill(self, x0, x1, y0, y1, tile=None):
        """Solid ground over the inclusive rectangle; `tile` forces a look (crate, brick...)."""
        for x in range(min(x0, x1), max(x0, x1) + 1):
            for y in range(min(y0, y1), max(y0, y1) + 1):
                if self.inside(x, y):
                    self.solid[(x, y)] = tile

    def clear(self, x0, x1, y0, y1):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            for y in range(min(y0, y1), max(y0, y1) + 1):
                self.solid.pop((x, y), None)
                self.items.pop((x, y), None)
                self.deco.pop((x, y), None)

    def floor(self, x0, x1, top):
        """Ground from the bottom row up to row `top`, columns x0..x1."""
        self.fill(x0, x1, 0, top)

    def crop(self, width):
        """Ends the map at `width` columns (what a course built on a wide canvas needs)."""
        self.width = width
        for table in (self.solid, self.items, self.tubes, self.deco):
            for c in [c for c in table if c[0] >= width]:
                del table[c]

    def walls(self):
        """Solid columns at both ends, as high as the map, so nobody runs off the sides."""
        self.fill(0, 0, 0, self.height - 1)
        self.fill(self.width - 1, self.width - 1, 0, self.height - 1)

    def crate(self, x, y, w=1, h=1):
        self.fill(x, x + w - 1, y, y + h - 1, CRATE)

    def block(self, x0, x1, y):
        """A floating ledge one tile thick."""
        self.fill(x0, x1, y, y)

    def plank(self, x0, x1, y):
        """A pass-through platform: solid to stand on, and a tap next to it passes it."""
        for x in range(x0, x1 + 1):
            self.solid[(x, y)] = PLANK
            self.items[(x, y)] = PLANK

    def item(self, x, y, tile):
        if (x, y) in self.solid and tile != PLANK:
            raise LevelError('level %d: item %d at %s is inside ground' % (self.number, tile, (x, y)))
        self.items[(x, y)] = tile

    def coins(self, x0, x1, y, tile=COIN):
        for x in range(x0, x1 + 1):
            self.item(x, y, tile)

    def coin_arc(self, x0, x1, y, rise):
        """Coins along a jump's arc from x0 to x1, `rise` rows above row y at the middle."""
        n = x1 - x0
        for i in range(n + 1):
            t = i / n if n else 0.5
            self.item(x0 + i, y + round(rise * 4 * t * (1 - t)), COIN)

    def spawn(self, x, y):
        self.spawn_cell = (x, y)

    def goal(self, x, y):
        self.goal_cell = (x, y)
        self.item(x, y, GOAL)

    def liquid(self, x0, x1, surface, lava=False):
        """A pool from row `surface` down through the bottom of the map: no ground, so what falls
        in leaves the level."""
        self.clear(x0, x1, 0, surface)
        for x in range(x0, x1 + 1):
            self.items[(x, surface)] = LAVA if lava else WAVE
            for y in range(0, surface):
                self.deco[(x, y)] = LAVA_FILL if lava else WATER_FILL

    def pit(self, x0, x1, top=None):
        """A gap in the ground down through the bottom of the map."""
        self.clear(x0, x1, 0, self.height - 1 if top is None else top)

    def tube(self, points, exit_kind='mouth', coins=()):
        """A tube through the corner points (each straight leg at least 3 cells long, so a plain
        course cell lies between mouths and bends). `exit_kind` 'mouth' ends in a TubeInOut,
        'exit' in a TubeExit. `coins` are indices along the course that hold tube coins."""
        cells = [points[0]]
        dirs = []
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            d = ((bx > ax) - (bx < ax), (by > ay) - (by < ay))
            if d[0] and d[1]:
                raise LevelError('level %d: tube leg %s-%s is not straight' % (self.number, (ax, ay), (bx, by)))
            if abs(bx - ax) + abs(by - ay) < 3:
                raise LevelError('level %d: tube leg %s-%s is shorter than 3' % (self.number, (ax, ay), (bx, by)))
            x, y = ax, ay
            while (x, y) != (bx, by):
                x, y = x + d[0], y + d[1]
                cells.append((x, y))
                dirs.append(d)
        corners = set(points[1:-1])
        for i, c in enumerate(cells):
            if i == 0:
                self.items[c] = _OPENING[(-dirs[0][0], -dirs[0][1])]
            elif i == len(cells) - 1:
                d = dirs[-1]
                if exit_kind == 'mouth':
                    self.items[c] = _OPENING[d]
                else:
                    self.items[c] = EXIT_H if d[1] == 0 else EXIT_V
            elif c in corners:
                came, goes = dirs[i - 1], dirs[i]
                self.items[c] = _BEND[frozenset((_SIDE[(-came[0], -came[1])], _SIDE[goes]))]
            else:
                self.tubes[c] = COURSE_H if dirs[i - 1][1] == 0 else COURSE_V
                if i in coins:
                    self.items[c] = TUBE_COIN
        self.tube_paths.append((cells, dirs, exit_kind))
        return cells

    # ------------------------------------------------------------ looks

    def _is_solid(self, x, y):
        if not self.inside(x, y):
            return y >= 0  # the sides and the top continue the ground; the bottom is open
        return (x, y) in self.solid

    def ground_tile(self, x, y):
        forced = self.solid[(x, y)]
        if forced is not None:
            return forced
        up = self._is_solid(x, y + 1)
        left = self._is_solid(x - 1, y)
        right = self._is_solid(x + 1, y)
        down = self._is_solid(x, y - 1) or y == 0
        if self.theme == 'stone':
            return BRICK if up else STONE_TOP
        if not up:
            if not left and not right:
                return GRASS_COLUMN if down else BLOCK
            if not left:
                return GRASS_LEFT
            if not right:
                return GRASS_RIGHT
            return GRASS_TOP
        if not down:
            if not left and not right:
                return DIRT_COLUMN
            if not left:
                return DIRT_BOTTOM_LEFT
            if not right:
                return DIRT_BOTTOM_RIGHT
            return DIRT_BOTTOM
        if not left and not right:
            return DIRT_COLUMN
        if not left:
            return DIRT_LEFT
        if not right:
            return DIRT_RIGHT
        return DIRT

    def decorate(self, density=0.12, clouds=6):
        """Plants and rocks on free ground tops, clouds high up; never on a cell the level uses."""
        plants = ([BUSH, BIG_BUSH, RED_FLOWER, WHITE_FLOWER, TUFT, ROCK, MUSHROOM, PINE]
                  if self.theme == 'grass' else [ROCK, BIG_ROCK, TUFT, MUSHROOM])
        for (x, y), forced in sorted(self.solid.items()):
            above = (x, y + 1)
            if (forced is not None or not self.inside(*above) or above in self.solid
                    or above in self.items or above in self.tubes or above in self.deco):
                continue
            if self.rng.random() < density:
                self.deco[above] = self.rng.choice(plants)
        for _ in range(clouds):
            x = self.rng.randrange(2, max(3, self.width - 2))
            y = self.rng.randrange(max(1, self.height - 5), self.height - 1)
            if (x, y) not in self.solid and (x, y) not in self.items and (x, y) not in self.tubes \
                    and (x, y) not in self.deco:
                self.deco[(x, y)] = CLOUD_SMALL
        for _ in range(clouds):
            x = self.rng.randrange(2, max(3, self.width - 5))
            y = self.rng.randrange(max(1, self.height - 4), self.height - 1)
            cells = [(x, y), (x + 1, y), (x + 2, y)]
            if all(self.inside(*c) and c not in self.solid and c not in self.items
                   and c not in self.tubes and c not in self.deco for c in cells):
                for c, t in zip(cells, (CLOUD_LEFT, CLOUD_MIDDLE, CLOUD_RIGHT)):
                    self.deco[c] = t

    def shade_pits(self):
        """Darkens the shaft of every pit (a column open at the bottom, no pool in it) up to the
        lower of its banks, so that a pit reads as a drop and not as a valley of the backdrop."""
        def bank_top(x):
            y = 0
            while (x, y + 1) in self.solid:
                y += 1
            return y
        footed = [(x, 0) in self.solid for x in range(self.width)]
        for x in range(self.width):
            if footed[x] or any(self.items.get((x, y)) in (WAVE, LAVA) for y in range(self.height)):
                continue
            left = next((k for k in range(x - 1, -1, -1) if footed[k]), None)
            right = next((k for k in range(x + 1, self.width) if footed[k]), None)
            if left is None or right is None:
                continue
            top = min(bank_top(left), bank_top(right))
            for y in range(top + 1):
                c = (x, y)
                if c in self.solid or c in self.items or c in self.tubes or c in self.deco:
                    continue
                self.deco[c] = PIT_TOP if y == top else PIT_FILL

    def sign(self, x, y, tile=SIGN_RIGHT):
        if (x, y) not in self.solid and (x, y) not in self.items:
            self.deco[(x, y)] = tile

    # ------------------------------------------------------------ checks

    def tube_direction(self, x, y):
        """What the game works out at a tube tile: right and up win over left and down."""
        dx = 1 if (x + 1, y) in self.tubes else (-1 if (x - 1, y) in self.tubes else 0)
        dy = 1 if (x, y + 1) in self.tubes else (-1 if (x, y - 1) in self.tubes else 0)
        return dx, dy

    def check(self):
        n = self.number
        if self.spawn_cell is None or self.goal_cell is None:
            raise LevelError('level %d: needs a spawn and a goal' % n)
        sx, sy = self.spawn_cell
        if (sx, sy) in self.solid or (sx, sy - 1) not in self.solid:
            raise LevelError('level %d: the spawn must be a free cell on ground' % n)
        for cells, dirs, exit_kind in self.tube_paths:
            first = cells[0]
            if self.tube_direction(*first) != dirs[0]:
                raise LevelError('level %d: tube mouth %s sends %s, not %s'
                                 % (n, first, self.tube_direction(*first), dirs[0]))
            for i in range(1, len(cells) - 1):
                if dirs[i - 1] == dirs[i]:
                    continue
                d = self.tube_direction(*cells[i])
                turn = (0, d[1]) if dirs[i - 1][1] == 0 else (d[0], 0)
                if turn != dirs[i]:
                    raise LevelError('level %d: tube bend %s turns to %s, not %s' % (n, cells[i], turn, dirs[i]))
                beyond = (cells[i][0] + dirs[i - 1][0], cells[i][1] + dirs[i - 1][1])
                if beyond in self.items:
                    raise LevelError('level %d: the cell past bend %s must hold no item' % (n, cells[i]))
            last = cells[-1]
            out = (last[0] + dirs[-1][0], last[1] + dirs[-1][1])
            if out in self.solid:
                raise LevelError('level %d: the tube out of %s leads into ground at %s' % (n, last, out))
            if dirs[-1] == UP and last not in self.solid:
                raise LevelError('level %d: an upward tube exit %s needs ground in its cell' % (n, last))
        for c, t in self.items.items():
            if not self.inside(*c):
                raise LevelError('level %d: item %d outside the map at %s' % (n, t, c))
            if c in self.solid and t != PLANK and not self._tube_end(c):
                raise LevelError('level %d: item %d at %s is inside ground' % (n, t, c))
        for x in range(self.width):
            if (x, self.height - 1) in self.items:
                raise LevelError('level %d: nothing may sit in the top row' % n)
        # The runner is a tile high and a hair more, so a gap of one row between ground above and
        # below stops it dead without turning it round.
        for (x, y) in self.solid:
            gap = (x, y - 1)
            tube_end = gap in self.items and MOUTH_OPEN_RIGHT <= self.items[gap] <= EXIT_V
            if (self.inside(*gap) and gap not in self.solid and (x, y - 2) in self.solid
                    and gap not in self.tubes and not tube_end):
                raise LevelError('level %d: the gap one row high at %s traps the runner' % (n, gap))

    def _tube_end(self, c):
        return any(c == cells[-1] or c == cells[0] for cells, _, _ in self.tube_paths) or \
            any(c in cells for cells, _, _ in self.tube_paths)

    def kinds(self):
        """The tile classes and the tile ids this level uses."""
        ids = set(self.items.values()) | set(self.tubes.values()) | set(self.deco.values())
        ids |= {self.ground_tile(x, y) for (x, y) in self.solid}
        return ids

    # ------------------------------------------------------------ output

    def _csv(self, layer):
        rows = []
        for t in range(self.height):
            y = self.height - 1 - t
            rows.append(','.join(str(layer(x, y)) for x in range(self.width)))
        return '\n' + ',\n'.join(rows) + '\n'

    def _point(self, cell):
        x, y = cell
        return x * TILE + TILE // 2, (self.height - 1 - y) * TILE + TILE // 2

    def tmx(self):
        self.check()
        gid = lambda table: (lambda x, y: table[(x, y)] + 1 if (x, y) in table else 0)
        layers = [
            ('Ground', lambda x, y: self.ground_tile(x, y) + 1 if (x, y) in self.solid else 0),
            ('Items', gid(self.items)),
            ('Tubes', gid(self.tubes)),
            ('Decoration', gid(self.deco)),
        ]
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" '
               'renderorder="right-down" width="%d" height="%d" tilewidth="24" tileheight="24" '
               'infinite="0" nextlayerid="%d" nextobjectid="3">' % (self.width, self.height, len(layers) + 2),
               ' <properties>',
               '  <property name="durationInSeconds" type="int" value="%d"/>' % self.duration,
               ' </properties>',
               ' <tileset firstgid="1" source="../tiles/tiles.tsx"/>']
        for i, (name, layer) in enumerate(layers):
            out.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (i + 1, name, self.width, self.height))
            out.append('  <data encoding="csv">%s</data>' % self._csv(layer))
            out.append(' </layer>')
        out.append(' <objectgroup id="%d" name="Objects">' % (len(layers) + 1))
        for i, (name, cell) in enumerate((('Spawn', self.spawn_cell), ('Goal', self.goal_cell))):
            x, y = self._point(cell)
            out.append('  <object id="%d" name="%s" x="%d" y="%d">' % (i + 1, name, x, y))
            out.append('   <point/>')
            out.append('  </object>')
        out.append(' </objectgroup>')
        out.append('</map>')
        return '\n'.join(out) + '\n'
