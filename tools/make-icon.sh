#!/usr/bin/env bash
# Makes the icons from the project's screenshot: the two figures, cropped
# square, as the Windows icon at the sizes Explorer and the settings list
# ask for, and as the desktop's PNG icons (hicolor theme sizes), all from
# the icon's 256-pixel layer so that they match.
#   make-icon.sh [SOURCE.png] [OUT.ico]
set -euo pipefail
cd "$(dirname "$0")/.."
source="${1:-docs/screenshot.png}"
out="${2:-assets/icon/kelvanto.ico}"
if [ -n "${1:-}" ] || [ ! -f "$out" ]; then
  convert "$source" -crop 400x400+290+60 +repage -resize 256x256 \
    -define icon:auto-resize=256,48,32,16 "$out"
fi
# No dates or names in the PNGs: the same bytes on every run.
for size in 16 24 32 48 64 128 256; do
  dir="assets/icon/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  convert "${out}[0]" -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time "$dir/kelvanto.png"
done
