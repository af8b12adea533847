#!/usr/bin/env bash
# The committed sound assets must be exactly what their generators write
# now: a change to a generator without regenerating (or a hand-edited
# asset) fails here.
set -euo pipefail
kelvanto=$1
source_dir=$2
tools=$(dirname "$kelvanto")/../tools
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -x "$tools/make_effects" ] && [ -x "$tools/make_module" ] || { echo "generators not built in $tools"; exit 1; }
"$tools/make_effects" "$work" >/dev/null
for f in "$source_dir"/assets/effects/effect-*.wav; do
  cmp "$f" "$work/$(basename "$f")" || { echo "$(basename "$f") differs from make_effects' output"; exit 1; }
done
[ "$(ls "$work"/effect-*.wav | wc -l)" = "$(ls "$source_dir"/assets/effects/effect-*.wav | wc -l)" ]
"$tools/make_module" "$work/kelvanto.xm" >/dev/null
cmp "$source_dir/assets/music/kelvanto.xm" "$work/kelvanto.xm" || { echo "kelvanto.xm differs from make_module's output"; exit 1; }
echo "assets match their generators"
