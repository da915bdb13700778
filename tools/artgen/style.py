"""House palette and drawing helpers shared by all the art."""
import raster as R
from raster import rgb

INK = rgb('#1c142e')            # every outline
INK_SOFT = rgb('#3a2a4a')
WHITE = rgb('#ffffff')
SHADOW = rgb('#1c142e', 0.28)

HERO = rgb('#ff7a2f')
HERO_BELLY = rgb('#ffd59a')
HERO_SHOE = rgb('#2f7de1')
HERO_CHEEK = rgb('#ff4f7a', 0.55)
LEAF = rgb('#5fd35a')

GRASS = rgb('#5ccf3f')
GRASS_DARK = rgb('#2f9a35')
DIRT = rgb('#b8743f')
DIRT_DARK = rgb('#8a5030')
DIRT_SPECK = rgb('#d89a5c')
STONE = rgb('#9aa3b5')
STONE_DARK = rgb('#666f86')
SANDSTONE = rgb('#d8a86a')
SANDSTONE_DARK = rgb('#9a6a3a')
PIT = rgb('#1c142e', 0.92)
WOOD = rgb('#c98b4a')
WOOD_DARK = rgb('#8a5a2e')

GOLD = rgb('#ffd23a')
GOLD_DARK = rgb('#e08a12')
GEM = rgb('#ff4fa8')
GEM_DARK = rgb('#b21f73')
TUBE = rgb('#5cc8ff')
TUBE_DARK = rgb('#2277c9')
TUBE_GLASS = rgb('#8fdcff', 0.38)

DANGER = rgb('#e8283a')
DANGER_DARK = rgb('#8e0f22')
METAL = rgb('#d7dde8')
METAL_DARK = rgb('#7e889c')
BOMB = rgb('#2b2840')

WATER = rgb('#2f9cf0', 0.78)
WATER_TOP = rgb('#a6e6ff', 0.92)
LAVA = rgb('#ff5a14')
LAVA_HOT = rgb('#ffd23a')
LAVA_DEEP = rgb('#c2180f')

UI_CREAM = rgb('#fff4dc')
UI_CREAM_DARK = rgb('#f0d6a4')
UI_GREEN = rgb('#4fd05a')
UI_GREEN_DARK = rgb('#2a9a3f')
UI_ORANGE = rgb('#ffa42b')
UI_ORANGE_DARK = rgb('#e0661c')
UI_BLUE = rgb('#3aa2ff')
UI_GREY = rgb('#a9afc0')
UI_GREY_DARK = rgb('#6c7389')

LINE = 1.0        # outline width of big shapes, in 1x units
LINE_THIN = 0.6   # inner details


def body(c, shape, base, line=LINE, light=0.35, dark=0.22, alpha=1.0):
    """An outlined, top-lit solid: the look of every object in the game."""
    c.outlined(shape, R.shaded(shape.bbox, base, light, dark), INK, line, alpha=alpha)


def gloss(c, cx, cy, rx, ry, alpha=0.75):
    c.fill(R.Ellipse(cx, cy, rx, ry), rgb('#ffffff', alpha))


def drop_shadow(c, shape, dx=0.0, dy=1.5, alpha=0.28):
    c.fill(R.Moved(shape, dx, dy), rgb('#1c142e', alpha))


darken = R.darken
lighten = R.lighten
