#!/usr/bin/env bash
# Makes the Windows icon from the project's screenshot: the two figures,
# cropped square, at the sizes Explorer and the settings list ask for.
#   make-icon.sh [SOURCE.png] [OUT.ico]
set -euo pipefail
cd "$(dirname "$0")/.."
source="${1:-docs/screenshot.png}"
out="${2:-assets/icon/kelvanto.ico}"
convert "$source" -crop 400x400+290+60 +repage -resize 256x256 \
  -define icon:auto-resize=256,48,32,16 "$out"
