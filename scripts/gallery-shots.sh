#!/usr/bin/env bash
# Renders the picture of every arena in assets/mods for docs/gallery.md:
# docs/gallery/NAME.png, a frame early in the first bout (the wrestlers
# still apart, so the arena shows), in few colours to stay small. Needs
# the release build in build/ (made when missing) and ImageMagick.
#   gallery-shots.sh [TICKS]
set -euo pipefail
cd "$(dirname "$0")/.."
ticks="${1:-240}"
if [ ! -x build/src/kelvanto ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build build -j "$(nproc)" --target kelvanto
fi
mkdir -p docs/gallery
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for mod in assets/mods/*.kvd; do
  name=$(basename "$mod" .kvd)
  SDL_VIDEODRIVER=offscreen build/src/kelvanto --screenshot "$work/$name.png" --mod "$mod" \
    --ticks "$ticks" --seed 1 --size 480x270 --detail 3
  convert "$work/$name.png" -strip -colors 96 "PNG8:docs/gallery/$name.png"
  echo "docs/gallery/$name.png: $(wc -c < "docs/gallery/$name.png") bytes"
done
