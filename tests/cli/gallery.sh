#!/usr/bin/env bash
# Every arena of assets/mods builds without error, gets its first bout
# decided within 4,000 ticks, and has its picture and entry in
# docs/gallery.md.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mods=("$src"/assets/mods/*.kvd)
[ "${#mods[@]}" -ge 10 ] || fail "only ${#mods[@]} arenas in assets/mods"
for mod in "${mods[@]}"; do
  name=$(basename "$mod" .kvd)
  "$bin" --check-arena "$mod" > "$work/$name.txt" || fail "$name does not build: $(tail -n 3 "$work/$name.txt")"
  "$bin" --simulate 4000 --seed 1 --mod "$mod" > "$work/$name.jsonl" 2> "$work/$name.err"
  [ ! -s "$work/$name.err" ] || fail "$name: $(cat "$work/$name.err")"
  python3 - "$work/$name.jsonl" "$name" << 'PY' || exit 1
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1])]
bout = lines[0]
if bout.get("summary") or bout["winner"] is None:
    print(f"FAIL: {sys.argv[2]}: the first bout is not decided in 4,000 ticks: {bout}")
    sys.exit(1)
PY
  grep -q "^## $name.kvd" "$src/docs/gallery.md" || fail "docs/gallery.md has no section for $name.kvd"
  grep -q "](gallery/$name.png)" "$src/docs/gallery.md" || fail "docs/gallery.md shows no picture of $name.kvd"
  [ "$(identify -format '%m %wx%h' "$src/docs/gallery/$name.png" 2> /dev/null)" = "PNG 480x270" ] ||
    fail "docs/gallery/$name.png is missing or not the 480x270 PNG scripts/gallery-shots.sh makes"
done
echo "gallery: ${#mods[@]} arenas build, decide their first bout and are pictured"
