#!/bin/sh
# Finds winning replays for the given levels (default: all 32) into assets/replays/.
#   tools/solver/solve_levels.sh [BUILD_DIR] [LEVEL...]
# BUILD_DIR is a build of the game (the solver is in its tools/solver/) or of the solver alone.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
solver=$build/tools/solver/tapway_solver
[ -x "$solver" ] || solver=$build/tapway_solver
[ -x "$solver" ] || solver=$build/solver/tapway_solver
[ -x "$solver" ] || { echo "no tapway_solver in $build: build it first" >&2; exit 2; }
levels=${*:-$(seq 1 32)}
status=0
for n in $levels; do
    if ! "$solver" solve "$n" --out "$root/assets/replays/TileMap_$n.replay" | tail -n 1; then
        status=1
    fi
done
exit $status
