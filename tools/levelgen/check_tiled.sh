#!/bin/sh
# Opens every level in the Tiled editor (Debian package tiled, no display needed) and saves it
# again next to a copy of the tile set; the saved file must match the generated one, so the game
# loads what a designer saves unchanged.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/levels"
cp -r "$root/assets/tiles" "$work/tiles"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"
status=0
for map in "$root"/assets/levels/TileMap_*.tmx; do
    name=$(basename "$map")
    cp "$map" "$work/levels/$name"
    tiled --export-map tmx "$work/levels/$name" "$work/levels/saved_$name" 2>/dev/null
    if ! diff -q -B "$map" "$work/levels/saved_$name" >/dev/null; then
        echo "$name: Tiled saves it differently:" >&2
        diff -B "$map" "$work/levels/saved_$name" | head -n 10 >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "all levels open in Tiled and save back unchanged"
exit $status
