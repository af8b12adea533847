#!/usr/bin/env bash
# --check-arena: the bodies of a mod's arena or its error, in plain text and
# JSON, the exit codes, and a few steps of physics on the arena.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'addbox(vec(1,1,1),vec(0,5,0),4,0);\naddbox(vec(2,1,1), vec(0,9,0), 40, 1); cutplane(vec(0,1,0),0); breakability(5);\n' > "$work/good.kvd"
"$bin" --check-arena "$work/good.kvd" > "$work/good.txt"
python3 - "$work/good.txt" << 'PY' || fail "plain output was: $(cat "$work/good.txt")"
import re, sys
lines = open(sys.argv[1]).read().splitlines()
assert lines[-1] == "ok: 3 bodies", lines
pattern = re.compile(r"^(\d+) (\d+) (\d) position=\(([^,]+),([^,]+),([^,]+)\) volume6=(\S+) breakImpulse=(\S+)$")
rows = [pattern.match(line).groups() for line in lines[:-1]]
want = [(0, 1, 1, (0, -20, 0), 4800000, 100000), (1, 4, 0, (0, 5, 0), 48, 100000), (2, 31, 1, (0, 9, 0), 48, 10)]
for row, (index, material, fixed, position, volume6, breaking) in zip(rows, want):
    assert (int(row[0]), int(row[1]), int(row[2])) == (index, material, fixed), row
    assert all(abs(float(a) - b) < 1e-4 for a, b in zip(row[3:6], position)), row
    assert abs(float(row[6]) - volume6) < 1e-3 * volume6 and float(row[7]) == breaking, row
PY

# JSON: every slot with its fields, numbers that read back.
"$bin" --check-arena "$work/good.kvd" --json > "$work/good.json"
python3 - "$work/good.json" << 'PY' || fail "JSON output: $(cat "$work/good.json")"
import json, sys
doc = json.load(open(sys.argv[1]))
assert doc["ok"] is True and doc["steps"] == 0, doc
bodies = doc["bodies"]
assert [b["index"] for b in bodies] == [0, 1, 2]
assert [b["material"] for b in bodies] == [1, 4, 31]
assert [b["fixed"] for b in bodies] == [1, 0, 1]
assert bodies[1]["position"] == [0, 5, 0] and bodies[1]["vertices"] == 8 and bodies[1]["faces"] == 6
assert bodies[2]["orientation"] == [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
assert bodies[2]["breakImpulse"] == 10 and bodies[2]["removed"] == 0
PY

# Steps: the free box falls onto the ground (top at -10) and comes to rest.
"$bin" --check-arena "$work/good.kvd" --json --steps 400 > "$work/steps.json"
python3 - "$work/steps.json" << 'PY' || fail "after steps: $(cat "$work/steps.json")"
import json, sys
doc = json.load(open(sys.argv[1]))
assert doc["ok"] is True and doc["steps"] == 400
box = doc["bodies"][1]
assert abs(box["position"][1] - (-9.0)) < 0.1, box["position"]
assert doc["bodies"][2]["position"] == [0, 9, 0]
PY

# A script error: the message alone on stdout, exit 1, in both forms; on
# stderr where it lies, as a compiler prints it; line and column in JSON.
printf 'addbox(1,5,1,0);\n\tf(a, b)={a;}\n' > "$work/bad.kvd"
status=0; out=$("$bin" --check-arena "$work/bad.kvd" 2> "$work/err") || status=$?
[ "$status" -eq 1 ] || fail "a failing script exited $status"
[ "$out" = "error: Parameter variables exlected" ] || fail "error output was: $out"
printf '%s:2:6: Parameter variables exlected\n\tf(a, b)={a;}\n\t    ^\n' "$work/bad.kvd" > "$work/want-err"
cmp -s "$work/err" "$work/want-err" || fail "stderr was: $(cat "$work/err")"
status=0; out=$("$bin" --check-arena "$work/bad.kvd" --json 2> /dev/null) || status=$?
[ "$status" -eq 1 ] || fail "a failing script with --json exited $status"
[ "$out" = '{"ok":false,"error":"Parameter variables exlected","line":2,"column":6}' ] || fail "JSON error output was: $out"

# A file that cannot be read: exit 2, nothing on stdout.
status=0; out=$("$bin" --check-arena "$work/missing.kvd" 2> "$work/err") || status=$?
[ "$status" -eq 2 ] || fail "a missing file exited $status"
[ -z "$out" ] || fail "a missing file printed: $out"
grep -q missing.kvd "$work/err" || fail "no message names the missing file"

# The example mods build and survive a few seconds of physics.
for mod in "$src"/assets/mods/*.kvd; do
  "$bin" --check-arena "$mod" --steps 240 > "$work/mod.txt" || fail "$(basename "$mod") failed: $(tail -n 1 "$work/mod.txt")"
  tail -n 1 "$work/mod.txt" | grep -Eq '^ok: [0-9]+ bodies$' || fail "$(basename "$mod"): $(tail -n 1 "$work/mod.txt")"
done

# A heap of 400 loose boxes: the world's arrays take every contact and push
# it makes (none dropped), and every box left ends above the ground.
"$bin" --check-arena "$src/tests/arena/mods/box_heap.kvd" --json --steps 2000 > "$work/heap.json"
python3 - "$work/heap.json" << 'PY' || fail "box heap: $(head -c 300 "$work/heap.json")"
import json, sys
doc = json.load(open(sys.argv[1]))
assert doc["ok"] is True and doc["steps"] == 2000, doc["steps"]
assert doc["droppedContacts"] == 0 and doc["droppedPushes"] == 0, (doc["droppedContacts"], doc["droppedPushes"])
boxes = [b for b in doc["bodies"][1:] if not b["removed"]]
assert len(doc["bodies"]) == 401 and boxes, len(boxes)
low = [b["index"] for b in boxes if b["position"][1] <= -10]
assert not low, "below the ground: %s" % low
PY

# Runaway scripts end with an error of their own instead of hanging.
printf 'repeat(1000000000){ x = x + 1; }' > "$work/endless.kvd"
status=0; out=$(timeout 60 "$bin" --check-arena "$work/endless.kvd") || status=$?
[ "$status" -eq 1 ] || fail "an endless repeat exited $status: $out"
printf 'f(a)={f(a);}; f(1);' > "$work/recursive.kvd"
status=0; out=$(timeout 60 "$bin" --check-arena "$work/recursive.kvd") || status=$?
[ "$status" -eq 1 ] || fail "endless recursion exited $status: $out"
echo "check-arena: all checks passed"
