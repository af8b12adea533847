#!/usr/bin/env bash
# The headless simulation's output contract: one line per bout with every
# field, a summary line last, the same lines for the same seed, and clear
# failures for bad arguments.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --simulate 9000 --seed 5 --json "$work/a.json"
"$bin" --simulate 9000 --seed 5 > "$work/b.json"
tail -n 1 "$work/a.json" | grep -q '^{"summary":true,"ticks":9000,"bouts":[0-9]*,"started":[0-9]*,"decided":[0-9]*,"timeouts":[0-9]*,"meanDecidedTick":[0-9.null]*,"ticksPerSecond":[0-9.]*,"wallSeconds":[0-9.]*}$'
lines=$(grep -c '"bout":' "$work/a.json")
[ "$lines" -ge 1 ] || { echo "no bout line"; exit 1; }
fields='^\{"bout":[0-9]+,"ticks":[0-9]+,"startTick":([0-9]+|null),"decidedTick":([0-9]+|null),"winner":([01]|null),"loserPart":([0-9]+|null),"score":\[[0-9]+,[0-9]+\],"gameOver":(true|false),"endedBy":"(still|timeout|unfinished)","knockdowns":\[[0-9]+,[0-9]+\],"getups":\[[0-9]+,[0-9]+\],"shattered":[0-9]+,"maxBodies":[0-9]+(,"unfinished":true)?\}$'
bad=$(grep '"bout":' "$work/a.json" | grep -Evc "$fields" || true)
[ "$bad" -eq 0 ] || { echo "malformed bout lines:"; grep '"bout":' "$work/a.json" | grep -Ev "$fields"; exit 1; }
# Only the last bout line may be unfinished, and it is.
grep '"bout":' "$work/a.json" | tail -n 1 | grep -q '"unfinished":true'
[ "$(grep -c '"unfinished":true' "$work/a.json")" -eq 1 ]
# A fixed seed repeats the run exactly (the summary's timing aside).
diff <(grep '"bout":' "$work/a.json") <(grep '"bout":' "$work/b.json")

# A mod file that cannot be read is an error, not a silent default ring.
if "$bin" --simulate 10 --mod "$work/missing.kvd" > /dev/null 2>&1; then
  echo "missing mod file accepted"; exit 1
fi
