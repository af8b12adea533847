#!/usr/bin/env bash
# Our decode of every built-in effect image must equal sox's decode of the
# same file sample for sample (sox decodes GSM 6.10 WAVE images with its own
# reader and libgsm).
set -euo pipefail
kelvanto=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$kelvanto" --dump-effects "$work/out"
for sample in 0 1 2 3 4 5 6; do
  # Sample 0 shares sample 2's image.
  image=$source_dir/assets/effects/effect-$([ "$sample" = 0 ] && echo 2 || echo "$sample").wav
  ours=$work/out/effect-$sample.wav
  [ -s "$ours" ] || { echo "effect $sample: not written"; exit 1; }
  rate=$(soxi -r "$image")
  [ "$(soxi -r "$ours")" = "$rate" ] || { echo "effect $sample: rate $(soxi -r "$ours"), image $rate"; exit 1; }
  [ "$(soxi -b "$ours")" = 16 ] && [ "$(soxi -c "$ours")" = 1 ] || { echo "effect $sample: not 16-bit mono"; exit 1; }
  sox "$image" -t raw -e signed -b 16 -L "$work/sox.raw"
  sox "$ours" -t raw -e signed -b 16 -L "$work/ours.raw"
  if ! cmp -s "$work/sox.raw" "$work/ours.raw"; then
    echo "effect $sample: decode differs from sox ($(stat -c %s "$work/ours.raw") vs $(stat -c %s "$work/sox.raw") bytes)"
    cmp "$work/sox.raw" "$work/ours.raw" | head -1
    exit 1
  fi
  echo "effect $sample: $(( $(stat -c %s "$work/ours.raw") / 2 )) samples at $rate Hz match"
done
# A directory that cannot be made is an error, not a crash.
if "$kelvanto" --dump-effects /proc/none/here 2>"$work/err"; then
  echo "--dump-effects into an impossible directory succeeded"; exit 1
fi
grep -q "cannot write" "$work/err"
