#!/usr/bin/env bash
# Makes the icons from the project's screenshot: the two figures, cropped
# square, at the sizes Explorer and the settings list ask for (the Windows
# icon), at 192 and 512 pixels for the installable web page, and as the
# desktop's PNG icons (hicolor theme sizes) from the Windows icon's
# 256-pixel layer, so that they match it.
#   make-icon.sh [SOURCE.png] [OUT.ico] [SITE_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source="${1:-docs/screenshot.png}"
out="${2:-assets/icon/kelvanto.ico}"
site="${3:-src/platform/web/site}"
convert "$source" -crop 400x400+290+60 +repage -resize 256x256 \
  -define icon:auto-resize=256,48,32,16 "$out"
# In few colours: the page as a whole stays under a megabyte.
for size in 192 512; do
  convert "$source" -crop 400x400+290+60 +repage -resize "${size}x${size}" -strip -colors 128 \
    "PNG8:$site/icon-$size.png"
done
# No dates or names in the PNGs: the same bytes on every run.
for size in 16 24 32 48 64 128 256; do
  dir="assets/icon/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  convert "${out}[0]" -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time "$dir/kelvanto.png"
done
