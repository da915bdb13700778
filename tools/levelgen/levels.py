"""The 32 levels. Each function builds one level on a wide canvas; `build` crops it to where its
course ends and closes the sides with walls.

Rows count from the bottom (row 0); the ground under the character's running row is `c.g`. The
character: a jump rises a little over 2 rows and carries about 8 columns, a double jump about 4
rows and 13 columns; it runs about 9.6 columns a second and turns by itself at a wall.
"""
from tmxlevel import *  # noqa: F401,F403
from course import Course

CANVAS = 420
LEVELS = {}


def level(number, height, duration, title, introduces, theme='grass'):
    def register(make):
        def build():
            L = Level(number, CANVAS, height, duration, theme=theme, title=title)
            L.introduces = introduces
            end = make(L)
            L.crop(end + 1)
            L.walls()
            L.shade_pits()
            L.decorate()
            return L
        LEVELS[number] = build
        return make
    return register


# ================================================================ stage 1: the meadow

@level(1, 14, 25, 'First steps', ['jump', 'turn', 'CoinNormal', 'Goal'])
def first_steps(L):
    # Facing right at the start, but the way on is to the left: the ground on the right ends over
    # a pit. Turn round, then jump two gaps on the way to the goal.
    L.floor(1, 13, 2)
    L.goal(3, 3)
    L.floor(17, 21, 2)
    L.floor(24, 50, 2)
    L.spawn(40, 3)
    L.sign(47, 3, WARNING)
    L.coins(26, 36, 3)
    L.coins(18, 20, 3)
    L.coin_arc(21, 24, 4, 2)
    L.coin_arc(13, 17, 4, 2)
    L.coins(6, 12, 3)
    return 62


@level(2, 14, 40, 'Higher and higher', ['double jump', 'CoinExtra'])
def higher(L):
    c = Course(L).start()
    c.run(12, coins='line', start=4)
    c.up(1, 10, coins='line')
    c.gap(4)
    c.run(10)
    c.down(1, 9)
    c.up(3, 10, coins='high')         # three rows: a double jump
    c.gem(5, 4)
    c.down(2, 8)
    c.down(1, 10, coins='line')
    c.gap(4)
    c.run(7)
    L.block(c.x + 2, c.x + 5, c.g + 4)
    L.item(c.x + 3, c.g + 5, GEM)
    c.run(10, coins='line', start=1)
    c.goal()
    return c.x


@level(3, 14, 40, 'Stepping stones', ['floating blocks', 'crates', 'pits'])
def stepping_stones(L):
    c = Course(L).start()
    c.run(10, coins='line', start=4)
    c.crate(1, lead=6)
    c.run(9, coins='line')
    c.stones(2, spacing=2, width=3)
    c.run(9)
    c.crate(1, w=2, lead=6)
    c.run(9)
    c.pillar(1, lead=4)
    c.run(9, coins='line')
    c.stones(2, spacing=2, width=3, dy=1)
    c.run(8)
    c.gap(4)
    c.run(8, coins='line')
    c.crate(1, w=2, lead=4)
    c.run(8)
    c.goal()
    return c.x


@level(4, 14, 35, 'Glass tubes', ['TubeInOut', 'CoinTube'])
def glass_tubes(L):
    c = Course(L).start()
    c.run(10, coins='line', start=4)
    c.tube_bridge(16)                 # too wide to jump
    c.run(8, coins='line')
    c.gap(4)
    c.run(9)
    c.crate(1, lead=3)
    c.run(8, coins='line')
    c.tube_bridge(20)
    c.run(5)
    c.up(1, 8, coins='line')
    c.gap(5)
    c.run(7)
    c.crate(1, lead=4)
    c.run(6)
    c.goal()
    return c.x


@level(5, 14, 40, 'Splash', ['Wave', 'water pools'])
def splash(L):
    c = Course(L).start()
    c.run(10, coins='line', start=4)
    c.gap(4, liquid='water')
    c.run(8, coins='line')
    c.gap(5, liquid='water')
    c.run(7)
    c.stones(2, spacing=3, width=3, liquid='water')
    c.run(8)
    c.up(1, 7)
    c.gap(5, liquid='water', rise=4)
    c.run(7, coins='line')
    c.tube_bridge(14)
    c.run(5)
    c.stones(3, spacing=3, width=2, dy=1, liquid='water')
    c.run(8, coins='line')
    c.goal()
    return c.x


@level(6, 14, 50, 'Sharp ground', ['ItemDead_01 (spikes)'])
def sharp(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.hazard(1, SPIKES, lead=6, tail=6)
    c.hazard(2, SPIKES, lead=4, tail=7)
    c.up(1, 7)
    c.hazard(3, SPIKES, lead=5, tail=7)
    c.gap(4, liquid='water')
    c.run(7)
    c.hazard(2, SPIKES, lead=4, tail=6)
    c.down(1, 7, coins='line')
    c.pillar(1, lead=4)
    c.run(9)
    c.stones(2, spacing=3, width=3)
    c.run(4)
    c.hazard(1, SPIKES, lead=4, tail=9)
    c.hazard(1, SPIKES, lead=3, tail=7)
    c.goal()
    return c.x


@level(7, 18, 45, 'Up the pipe', ['TubeChangeDirection', 'TubeExit'])
def up_the_pipe(L):
    c = Course(L).start()
    c.run(10, coins='line', start=4)
    c.tube_cliff(6)                   # a cliff no jump clears
    c.run(6, coins='line')
    c.gap(4)
    c.run(8)
    c.hazard(1, SPIKES, lead=3, tail=4)
    c.tube_dive(5)                    # down into the valley
    c.run(6, coins='line')
    c.up(1, 8)
    c.gap(5)
    c.run(6)
    c.tube_cliff(5, exit_kind='mouth')
    c.run(6)
    c.hazard(2, SPIKES, lead=3, tail=7)
    c.tube_bridge(12)
    c.run(6, coins='line')
    c.crate(2, lead=3)
    c.run(6)
    c.goal()
    return c.x


@level(8, 14, 45, 'Double points', ['ItemX2'])
def double_points(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.pickup(X2, lead=3)
    c.run(14, coins='line')
    c.gap(4)
    c.run(9, coins='line')
    c.up(2, 9, coins='high')
    c.gap(5, liquid='water')
    c.down(2, 10, coins='line')
    c.hazard(2, SPIKES, lead=3, tail=6)
    c.pickup(X2, lead=4)
    c.run(3)
    c.stones(3, spacing=3, width=3)
    c.run(12, coins='line')
    c.gem(6, 3)
    c.goal()
    return c.x


@level(9, 16, 45, 'Saw blades', ['ItemDead_02 (saw)'])
def saw_blades(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.hazard(1, SAW, lead=6)
    c.run(4)
    # a saw over a gap: a low jump passes under it
    x0 = c.x
    c.gap(5, arc=False)
    L.item(x0 + 2, c.row + 3, SAW)
    c.run(6, coins='line')
    c.up(2, 7)
    c.hazard(1, SAW, lead=4, tail=5)
    c.down(2, 7)
    x0 = c.x
    c.stones(2, spacing=4)
    L.item(x0 + 4, c.row + 3, SAW)
    c.hazard(2, SPIKES, lead=4)
    c.hazard(1, SAW, lead=4)
    c.run(8, coins='line')
    c.roofed_stones(2, spacing=4, width=2)
    c.run(4)
    c.goal()
    return c.x


@level(10, 14, 50, 'Bombs away', ['ItemDead_00 (bomb)'])
def bombs_away(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.hazard(1, BOMB, lead=6, tail=7)
    c.hazard(1, BOMB, lead=4, tail=7)
    c.hazard(1, BOMB, lead=3, tail=5)
    c.gap(4)
    c.run(7)
    c.hazard(2, BOMB, lead=3, tail=6)
    c.up(1, 8, coins='line')
    c.stones(2, spacing=3, width=2, liquid='water')
    c.run(4)
    c.hazard(1, SPIKES, lead=4, tail=7)
    c.hazard(2, BOMB, lead=3, tail=6)
    c.tube_bridge(12)
    c.run(6, coins='line')
    c.roofed_stones(2, spacing=4, width=2, liquid='water')
    c.run(4)
    c.goal()
    return c.x


@level(11, 14, 60, 'Long way round', ['ItemStar'])
def long_way(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.gap(4)
    c.run(7)
    c.up(1, 7)
    c.hazard(2, SPIKES, lead=3, tail=6)
    c.gap(5, liquid='water')
    c.run(7, coins='line')
    c.tube_bridge(14)
    c.run(4)
    c.pickup(STAR, lead=3)
    c.run(6, coins='line')
    c.stones(3, spacing=4, width=3, liquid='water', last=3)
    c.run(6)
    c.hazard(1, BOMB, lead=4, tail=6)
    c.up(2, 8)
    c.gap(5)
    c.run(7)
    c.hazard(3, SPIKES, lead=3, tail=6)
    c.pickup(STAR, lead=3)
    c.down(2, 8, coins='line')
    c.stones(2, spacing=3, width=3, dy=1)
    c.run(4)
    c.hazard(2, BOMB, lead=4, tail=6)
    c.roofed_spikes(1, lead=10)
    c.run(4)
    c.goal()
    return c.x


@level(12, 16, 45, 'Magnetic', ['ItemMagnet'])
def magnetic(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.pickup(MAGNET, lead=3)
    # coins in the air that only the magnet reaches
    x0 = c.x
    c.run(16)
    for x in range(x0, c.x - 1, 2):
        L.item(x, c.row + 3, COIN)
        L.item(x + 1, c.row + 2, COIN)
    c.gap(4)
    c.run(6)
    c.hazard(2, SPIKES, lead=3)
    c.up(2, 5)
    c.gap(5, liquid='water')
    c.down(2, 4)
    c.pickup(MAGNET, lead=4)
    x0 = c.x
    c.stones(3, spacing=3, width=2)
    for x in range(x0, c.x, 3):
        L.item(x, c.row - 2, COIN)
    c.run(6, coins=3)
    c.hazard(1, SPIKES, lead=2, tail=2)
    c.run(4, coins=3)
    c.gem(5, 2)
    c.roofed_stones(2, spacing=4, width=2, liquid='water', lead=10)
    c.run(4)
    c.goal()
    return c.x


@level(13, 16, 40, 'Through the roof', ['PassThroughPlatform'])
def through_the_roof(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.hatch(lead=3, roof=3, planks=4, tail=4)
    c.run(8, coins='line')
    c.down(2, 6)
    c.gap(4)
    c.run(4)
    c.hatch(lead=3, roof=5, planks=3, tail=3)
    c.run(4, coins='line')
    c.plank_bridge(6)
    c.run(5, coins='line')
    c.down(2, 4)
    c.plank_lift(5, lead=3, plateau=4)
    c.hatch(lead=2, roof=2, planks=3, tail=5)
    c.run(3)
    c.goal()
    return c.x


@level(14, 18, 60, 'Pipeworks', ['combination: tubes, spikes, water'])
def pipeworks(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.tube_bridge(14)
    c.hazard(2, SPIKES, lead=4, tail=5)
    c.tube_cliff(5)
    c.gap(5, liquid='water')
    c.run(5)
    c.hazard(1, SPIKES, lead=3, tail=5)
    c.stones(2, spacing=3, width=3, liquid='water')
    c.run(4)
    c.tube_dive(4)
    c.hazard(1, SPIKES, lead=4, tail=5)
    c.gap(4, liquid='water')
    c.run(5, coins='line')
    c.tube_cliff(6, exit_kind='side')
    c.stones(2, spacing=3, width=3)
    c.run(3)
    c.hazard(2, SPIKES, lead=3, tail=5)
    c.up(1, 6)
    c.tube_bridge(16)
    c.gap(4, liquid='water')
    c.run(4)
    c.roofed_stones(2, spacing=5, width=2, liquid='water')
    c.run(4)
    c.pillar(2, lead=6)
    c.run(6)
    c.goal()
    return c.x


@level(15, 20, 65, 'Upstairs', ['combination: pass-through, bombs, magnet'])
def upstairs(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.hatch(lead=3, roof=3, planks=4, tail=3)
    c.hazard(1, BOMB, lead=2)
    c.plank_lift_high(5, lead=3, plateau=4)
    c.pickup(MAGNET, lead=2)
    x0 = c.x
    c.hatch(lead=2, roof=3, planks=4, tail=4, coins=False)
    for x in range(x0 + 5, c.x, 2):
        L.item(x, c.row + 1, COIN)
    c.gap(4)
    c.run(3)
    c.hazard(2, BOMB, lead=3)
    c.plank_lift(6, lead=2, plateau=6)
    c.plank_bridge(5)
    c.run(5, coins='line')
    c.down(2, 4)
    c.down(3, 6)
    c.hazard(1, BOMB, lead=3)
    c.goal()
    return c.x


@level(16, 18, 60, 'Meadow marathon', ['stage 1 finale: everything so far'])
def meadow_marathon(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.pickup(X2, lead=2)
    c.run(6, coins='line')
    c.gap(5)
    c.run(4)
    c.up(2, 5)
    c.hazard(2, SPIKES, lead=2)
    c.stones(3, spacing=4, liquid='water')
    c.tube_cliff(5)
    c.hazard(1, BOMB, lead=3)
    c.gap(5)
    c.run(4)
    c.pickup(STAR, lead=2)
    c.tube_dive(6)
    c.hazard(1, SAW, lead=4)
    c.plank_lift(5, lead=3, plateau=4)
    c.pickup(MAGNET, lead=2)
    x0 = c.x
    c.run(12)
    for x in range(x0, c.x - 1, 2):
        L.item(x, c.row + 3, COIN)
    c.tube_bridge(14)
    c.hazard(3, SPIKES, lead=3)
    c.pickup(STAR, lead=3)
    c.stones(2, spacing=5, width=2, dy=1, liquid='water')
    c.hazard(1, SAW, lead=4, tail=2)
    c.hazard(2, BOMB, lead=3)
    c.up(1, 4)
    c.goal()
    return c.x


# ================================================================ stage 2: the castle

def tower(L, x0, x1, y0, storeys, spacing=4, hole=6, coins=True, hazards=(), skull=False):
    """Storeys one above the other between walls at x0 and x1, each `spacing` rows above the
    last; each storey but the first is open at one end (alternately), so the way up zig-zags:
    run to the open end, turn at the wall and double-jump onto the storey above. Returns the
    running row of the top storey and the column range of its solid part."""
    L.fill(x0, x0, 0, y0 + spacing * storeys + 2)
    L.fill(x1, x1, 0, y0 + spacing * storeys + 2)
    L.floor(x0, x1, y0)
    spans = []
    for k in range(storeys + 1):
        y = y0 + spacing * k
        if k == 0:
            a, b = x0 + 1, x1 - 1
        elif k % 2:
            a, b = x0 + 1, x1 - hole
        else:
            a, b = x0 + hole, x1 - 1
        if k:
            L.block(a, b, y)
        spans.append((a, b, y))
        if coins:
            L.coins(a + 2, b - 2, y + 1) if k % 3 == 1 or k == storeys else L.coins(a + 3, b - 3, y + spacing - 1)
    for (k, x, tile) in hazards:
        a, b, y = spans[k]
        L.item(x, y + 1, tile)
    if skull:
        L.item(x0 + 2, y0 + spacing * storeys + 2, SKULL)
    return spans


@level(17, 14, 35, 'Hot floor', ['Lava', 'lava pools', 'stone ground'], theme='stone')
def hot_floor(L):
    c = Course(L).start()
    c.run(9, coins='line', start=4)
    c.gap(3, liquid='lava')
    c.run(6, coins='line')
    c.gap(5, liquid='lava')
    c.run(5)
    c.stones(3, spacing=3, width=2, liquid='lava')
    c.run(4)
    c.up(1, 6)
    c.hazard(2, SPIKES, lead=3, tail=5)
    c.gap(5, liquid='lava', rise=4)
    c.run(6, coins='line')
    c.tube_bridge(16)
    c.stones(2, spacing=4, width=2, dy=1, liquid='lava')
    c.run(6, coins='line')
    c.goal()
    return c.x


@level(18, 16, 25, 'Against the clock', ['ItemDeadByTimeOver (the skull marks a tight clock)'], theme='stone')
def against_the_clock(L):
    c = Course(L).start()
    L.item(5, c.row + 3, SKULL)
    c.run(8, coins='line', start=4)
    c.gap(5, liquid='lava')
    c.run(3)
    c.up(2, 6)
    c.gap(5)
    c.run(4)
    c.hazard(2, SPIKES, lead=3, tail=4)
    c.down(2, 6)
    c.stones(3, spacing=3, width=2, liquid='lava')
    c.tube_bridge(18)
    L.item(c.x - 2, c.row + 3, SKULL)
    c.hazard(1, BOMB, lead=2, tail=2)
    c.gap(5, liquid='lava')
    c.run(4)
    c.tube_cliff(5)
    c.hazard(2, SPIKES, lead=2, tail=2)
    c.gap(5)
    c.run(4, coins='line')
    c.roofed_stones(2, spacing=5, width=2)
    c.goal()
    return c.x


@level(19, 30, 55, 'The tower', ['climbing: a zig-zag of double jumps'], theme='stone')
def the_tower(L):
    # Hazards only under the next storey's opening, where no storey above stops a jump over them.
    spans = tower(L, 0, 31, 2, 7, spacing=3, hole=8, hazards=[(0, 26, SPIKES), (3, 4, BOMB), (4, 26, SPIKES)])
    L.spawn(3, 3)
    a, b, y = spans[-1]
    L.goal(b - 2, y + 1)
    L.item(a + 4, y + 1, GEM)
    return 31


@level(20, 18, 45, 'Sawmill', ['combination: saws and pass-through platforms'], theme='stone')
def sawmill(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.hazard(1, SAW, lead=3, tail=2)
    c.hatch(lead=2, roof=3, planks=3, tail=3)
    c.hazard(1, SAW, lead=2, tail=3)
    c.plank_lift_high(6, lead=1, plateau=4)
    x0 = c.x
    c.gap(5, arc=False)
    L.item(x0 + 2, c.row + 3, SAW)
    c.run(4)
    c.plank_bridge(6)
    c.hazard(2, SPIKES, lead=3)
    c.down(3, 3)
    c.down(4, 5)
    c.plank_lift(5, lead=2, plateau=3)
    c.hazard(1, SAW, lead=1, tail=2)
    x0 = c.x
    c.stones(3, spacing=4, liquid='lava')
    L.item(x0 + 9, c.row + 3, SAW)
    c.hazard(1, SAW, lead=3, tail=3)
    c.hatch(lead=2, roof=4, planks=3, tail=2)
    c.goal()
    return c.x


@level(21, 18, 45, 'Magnet mine', ['combination: magnet, x2 and coin fields'], theme='stone')
def magnet_mine(L):
    c = Course(L).start()
    c.run(6, coins='line', start=4)
    c.pickup(X2, lead=2)
    c.pickup(MAGNET, lead=2)
    x0 = c.x
    c.run(6)
    c.gap(5, liquid='lava', arc=False)
    c.run(6)
    for x in range(x0, c.x, 2):
        L.item(x, c.row + 3, COIN)
        L.item(x + 1, c.row + 4, COIN)
    L.item(x0 + 3, c.row, SPIKES)
    c.hazard(2, SPIKES, lead=3)
    c.hazard(1, BOMB, lead=2, tail=2)
    c.gap(6, liquid='lava', rise=4)
    c.run(3)
    c.tube_cliff(5)
    c.pickup(MAGNET, lead=2)
    x0 = c.x
    c.stones(3, spacing=4, liquid='lava', coins=False)
    for x in range(x0, c.x, 2):
        L.item(x, c.row - 3, COIN)
        L.item(x + 1, c.row + 3, COIN)
    c.pickup(X2, lead=3)
    c.hazard(1, BOMB, lead=3)
    c.gap(6)
    c.run(6, coins='line')
    L.item(c.x - 3, c.row + 5, GEM)
    c.pickup(MAGNET, lead=2)
    x0 = c.x
    c.run(4)
    c.hazard(1, SAW, lead=2, tail=2)
    c.stones(2, spacing=5, liquid='lava', coins=False)
    c.run(4)
    for x in range(x0, c.x - 1, 3):
        L.item(x, c.row + 3, GEM if x % 2 else COIN)
    c.roofed_spikes(2)
    c.run(3)
    c.goal()
    return c.x


@level(22, 16, 45, 'High wire', ['combination: narrow stones, double jumps, saws'], theme='stone')
def high_wire(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.stones(4, spacing=3, width=2, liquid='lava')
    c.run(4)
    x0 = c.x
    c.stones(3, spacing=4, width=2, dy=1, liquid='lava')
    L.item(x0 + 3, c.row + 5, SAW)
    c.run(4)
    c.up(2, 4)
    c.gap(7, liquid='lava', rise=5)
    c.run(4)
    c.pickup(STAR, lead=1)
    x0 = c.x
    c.stones(4, spacing=3, width=2, dy=-1, liquid='lava')
    L.item(x0 + 8, c.row + 3, SAW)
    c.run(4)
    c.down(2, 4)
    c.stones(3, spacing=4, width=2, liquid='lava')
    c.hazard(1, SAW, lead=3, tail=3)
    c.gap(8, liquid='lava', rise=5)
    c.run(5, coins='line')
    c.goal()
    return c.x


@level(23, 18, 30, 'Switchbacks', ['combination: turning round before the drop'], theme='stone')
def switchbacks(L):
    # Floors linked by turns: each floor ends over lava with no wall, the way on is up and back
    # the other way; hazards on the floors keep the turns short.
    L.spawn(3, 3)
    L.floor(1, 40, 2)                     # floor 1 runs right and ends over lava
    L.liquid(41, 46, 1, lava=True)
    L.coins(6, 30, 3)
    L.item(34, 3, SPIKES)
    for x in (23, 24, 26, 27):            # a spike pair under floor 2: no jumping high there
        L.item(x, 3, SPIKES)
    L.block(20, 32, 5)                    # floor 2, above the right part of floor 1
    L.coins(22, 30, 6)
    L.block(4, 17, 8)                     # floor 3, up and left of floor 2
    L.coins(6, 15, 9)
    L.item(8, 9, BOMB)
    L.item(13, 9, SPIKES)
    L.block(20, 46, 11)                   # floor 4: right again, to the goal
    L.coins(22, 28, 12)
    for x, t in ((26, SAW), (31, SPIKES), (32, SPIKES), (36, BOMB), (40, SPIKES), (41, SPIKES)):
        L.item(x, 12, t)
    L.fill(47, 52, 0, 11)
    L.goal(49, 12)
    L.fill(53, 53, 0, 17)
    return 53


@level(24, 18, 60, 'Star road', ['combination: a long road with two stars'], theme='stone')
def star_road(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.gap(5, liquid='lava')
    c.run(3)
    c.hazard(2, SPIKES, lead=3)
    c.up(2, 5)
    c.gap(6)
    c.run(3)
    c.hazard(1, SAW, lead=2, tail=3)
    c.down(2, 5)
    c.pickup(STAR, lead=2)
    c.stones(3, spacing=5, liquid='lava')
    c.hazard(1, BOMB, lead=3, tail=2)
    c.hazard(2, SPIKES, lead=2)
    c.tube_cliff(5)
    c.gap(6, liquid='lava', rise=4)
    c.run(3)
    c.hatch(lead=2, roof=3, planks=3, tail=3)
    c.pickup(STAR, lead=2)
    c.gap(5)
    c.run(3)
    c.hazard(1, SAW, lead=2, tail=2)
    c.stones(2, spacing=5, width=2, dy=1, liquid='lava')
    c.hazard(3, SPIKES, lead=3)
    c.down(2, 6)
    c.gap(5, liquid='lava')
    c.run(4, coins='line')
    c.roofed_spikes(2)
    c.run(3)
    c.goal()
    return c.x


@level(25, 16, 45, 'Lava lake', ['combination: lava, saws, tubes'], theme='stone')
def lava_lake(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    x0 = c.x
    c.stones(4, spacing=4, liquid='lava')
    L.item(x0 + 9, c.row + 3, SAW)
    c.run(4)
    c.tube_bridge(18)
    c.hazard(1, SAW, lead=3, tail=2)
    c.gap(5, liquid='lava')
    c.run(3)
    x0 = c.x
    c.stones(3, spacing=5, width=2, dy=1, liquid='lava')
    L.item(x0 + 5, c.row + 4, SAW)
    c.run(3)
    c.up(1, 4)
    c.gap(7, liquid='lava', rise=4)
    c.run(4)
    c.tube_overhead(16)
    c.tube_bridge(22)
    c.stones(3, spacing=4, liquid='lava')
    c.run(4, coins='line')
    c.goal()
    return c.x


@level(26, 14, 40, 'Minefield', ['combination: bombs, spikes, crates'], theme='stone')
def minefield(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.hazard(1, BOMB, lead=2, tail=2)
    c.hazard(1, BOMB, lead=2, tail=2)
    c.crate(1, lead=2)
    c.hazard(2, SPIKES, lead=2, tail=2)
    c.crate(2, lead=2)
    c.run(5)
    c.hazard(1, BOMB, lead=2, tail=2)
    c.gap(4, liquid='lava')
    c.hazard(2, BOMB, lead=2, tail=2)
    c.crate(1, w=2, lead=2)
    c.hazard(1, SPIKES, lead=2, tail=2)
    c.hazard(1, BOMB, lead=2, tail=2)
    c.gap(5)
    c.hazard(3, SPIKES, lead=2, tail=2)
    c.crate(2, lead=2)
    c.hazard(1, BOMB, lead=2)
    c.roofed_spikes(2)
    c.run(3)
    c.goal()
    return c.x


@level(27, 22, 50, 'Pipe maze', ['combination: tubes up, down and across'], theme='stone')
def pipe_maze(L):
    c = Course(L, g=8).start()
    c.run(8, coins='line', start=4)
    c.tube_dive(5)
    c.hazard(1, SPIKES, lead=3, tail=2)
    c.tube_cliff(6)
    c.gap(5, liquid='lava')
    c.run(3)
    c.hazard(2, SPIKES, lead=2, tail=2)
    c.gap(6, liquid='lava', rise=4)
    c.run(3)
    c.tube_cliff(5, exit_kind='mouth')
    c.hazard(1, SAW, lead=2, tail=2)
    c.tube_dive(7)
    c.pipe_decoration(c.x - 5, c.row + 3)
    c.tube_bridge(14)
    c.hazard(2, SPIKES, lead=3)
    c.tube_overhead(15)
    c.tube_cliff(4, exit_kind='side')
    c.hazard(1, BOMB, lead=3, tail=2)
    c.tube_dive(4)
    c.stones(3, spacing=5, liquid='lava')
    c.tube_bridge(16)
    c.run(4)
    c.goal()
    return c.x


@level(28, 18, 55, 'Fire and water', ['combination: water, lava and tubes'], theme='stone')
def fire_and_water(L):
    c = Course(L).start()
    c.run(8, coins='line', start=4)
    c.gap(5, liquid='water')
    c.run(5)
    c.gap(5, liquid='lava')
    c.run(5)
    c.stones(3, spacing=3, width=2, liquid='water')
    c.run(2)
    c.tube_cliff(5)
    c.gap(6, liquid='lava', rise=4)
    c.run(4)
    c.hazard(2, SPIKES, lead=3, tail=3)
    c.tube_dive(5)
    c.stones(3, spacing=4, width=2, dy=1, liquid='lava')
    c.run(2)
    c.tube_bridge(18)
    c.hazard(1, BOMB, lead=3, tail=3)
    c.gap(6, liquid='water', rise=4)
    c.run(4)
    c.pickup(STAR, lead=2)
    c.stones(4, spacing=3, width=2, liquid='lava')
    c.tube_overhead(15, liquid='water')
    c.tube_cliff(6, exit_kind='mouth')
    c.gap(5, liquid='water')
    c.run(5, coins='line')
    c.roofed_spikes(2, lead=10)
    c.run(3)
    c.goal()
    return c.x


@level(29, 30, 55, 'Deep down', ['descending: drops and tubes down'], theme='stone')
def deep_down(L):
    c = Course(L, g=25).start()
    c.run(8, coins='line', start=4)
    c.tube_dive(5)
    c.hazard(1, SPIKES, lead=2, tail=2)
    c.down(3, 6, coins='line')
    c.plank_bridge(4, lead=2)         # a tap on it drops through to the floor below
    L.floor(c.x - 6, c.x + 2, c.g - 5)
    c.run(3)
    c.down(4, 5)
    c.gap(4, liquid='lava')
    c.run(3)
    c.tube_dive(6)
    c.hazard(2, SPIKES, lead=2)
    c.hazard(1, SAW, lead=2, tail=2)
    c.down(2, 4)
    c.stones(3, spacing=5, liquid='lava')
    c.hazard(1, BOMB, lead=2, tail=2)
    c.tube_dive(4)
    c.hazard(2, SPIKES, lead=2, tail=2)
    c.gap(5, liquid='lava')
    c.run(3)
    c.run(4, coins='line')
    c.roofed_stones(2, spacing=4, width=1)
    c.run(3)
    c.roofed_stones(2, spacing=5, width=1)
    c.run(3)
    c.goal()
    return c.x


@level(30, 18, 70, 'Gauntlet', ['combination: every hazard'], theme='stone')
def gauntlet(L):
    c = Course(L).start()
    c.run(6, coins='line', start=4)
    c.hazard(2, SPIKES, lead=3, tail=3)
    c.hazard(1, BOMB, lead=3, tail=3)
    c.hazard(1, SAW, lead=3, tail=3)
    c.gap(5, liquid='lava')
    c.run(4)
    c.gap(5, liquid='water')
    c.run(4)
    c.tube_cliff(5)
    c.hazard(3, SPIKES, lead=4, tail=4)
    c.plank_lift_high(5, lead=3, plateau=4)
    c.pickup(STAR, lead=1)
    c.hazard(1, SAW, lead=3, tail=3)
    c.stones(3, spacing=4, width=2, liquid='lava')
    c.hazard(2, BOMB, lead=3, tail=3)
    c.tube_dive(6)
    c.hazard(2, SPIKES, lead=3, tail=3)
    c.gap(6, liquid='water', rise=4)
    c.run(3)
    c.crate(2, lead=3)
    c.run(4)
    c.pickup(STAR, lead=1)
    x0 = c.x
    c.stones(3, spacing=4, width=2, dy=1, liquid='lava')
    L.item(x0 + 7, c.row + 5, SAW)
    c.hazard(1, BOMB, lead=3, tail=3)
    c.hazard(1, SPIKES, lead=3, tail=3)
    c.gap(6, liquid='lava', rise=4)
    c.run(5, coins='line')
    c.roofed_stones(2, spacing=4, width=1)
    c.run(3)
    c.goal()
    return c.x


@level(31, 30, 70, 'The climb', ['climbing: a taller tower with hazards and tubes'], theme='stone')
def the_climb(L):
    # As the tower, hazards under the openings only; a storey between two walls has no room to
    # jump them anywhere else.
    spans = tower(L, 0, 39, 2, 8, spacing=3, hole=10,
                  hazards=[(0, 31, SPIKES), (1, 8, BOMB), (2, 31, SAW), (3, 8, SPIKES),
                           (4, 31, BOMB), (5, 8, SAW), (6, 31, SPIKES), (7, 8, BOMB)],
                  skull=True)
    L.spawn(3, 3)
    a, b, y = spans[-1]
    L.item(b - 8, y + 1, SPIKES)
    L.goal(b - 2, y + 1)
    return 39


@level(32, 20, 65, 'Grand finale', ['finale: everything'], theme='stone')
def grand_finale(L):
    c = Course(L).start()
    L.item(5, c.row + 4, SKULL)
    c.run(6, coins='line', start=4)
    c.pickup(X2, lead=1)
    c.gap(5, liquid='water')
    c.run(4)
    c.hazard(2, SPIKES, lead=3, tail=3)
    c.stones(3, spacing=4, width=2, liquid='lava')
    c.tube_cliff(5)
    c.pickup(MAGNET, lead=2)
    x0 = c.x
    c.gap(6, liquid='lava', rise=4, arc=False)
    c.run(4)
    for x in range(x0, c.x, 2):
        L.item(x, c.row + 4, COIN)
    c.hazard(1, BOMB, lead=3, tail=3)
    c.hatch(lead=2, roof=3, planks=3, tail=3)
    c.hazard(1, SAW, lead=3, tail=3)
    c.pickup(STAR, lead=1)
    c.tube_dive(8)
    c.tube_bridge(16)
    c.hazard(3, SPIKES, lead=3, tail=3)
    c.gap(6, liquid='water', rise=4)
    c.run(3)
    c.crate(2, lead=3)
    c.run(4)
    x0 = c.x
    c.stones(4, spacing=3, width=2, liquid='lava')
    L.item(x0 + 10, c.row + 4, SAW)
    c.pickup(STAR, lead=2)
    c.tube_cliff(6, exit_kind='mouth')
    c.hazard(1, BOMB, lead=3, tail=3)
    c.hazard(2, SPIKES, lead=3, tail=3)
    c.plank_bridge(5)
    c.hazard(1, SAW, lead=4, tail=3)
    c.gap(7, liquid='lava', rise=5)
    c.run(4)
    c.tube_overhead(16)
    c.pickup(X2, lead=1)
    c.stones(3, spacing=4, width=2, dy=1, liquid='water')
    c.run(6, coins='line')
    L.item(c.x - 3, c.row + 4, GEM)
    c.goal()
    return c.x
