"""A scratch level for looking at the character's moves with the solver's trace: writes
/tmp/levelgen-scratch/levels/TileMap_32.tmx."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmxlevel import *  # noqa: E402,F401,F403


def scratch():
    L = Level(32, 120, 16, 120)
    L.walls()
    L.floor(0, 119, 2)
    L.spawn(3, 3)
    # a one-tile step, then a two-tile step
    L.floor(15, 19, 3)
    L.floor(25, 29, 4)
    # a pit of 4
    L.pit(33, 36)
    # tube: mouth at (45,3) going right then down, right, up out through the floor at (60,3)
    L.floor(54, 60, 3)
    L.tube([(45, 3), (48, 3), (48, 0), (56, 0), (56, 3)], coins=(7, 8, 9))
    # pass-through planks above the floor
    L.plank(65, 70, 4)
    L.goal(110, 3)
    return L


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'levels')
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'TileMap_32.tmx'), 'w') as f:
        f.write(scratch().tmx())
