#!/usr/bin/env bash
# A long headless run (about 70 minutes of saver time): it must finish with
# no NaN body (the tool exits non-zero on one), never exceed the 512 body
# slots, keep deciding bouts, and not grow in resident memory after the
# first bouts.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --simulate 500000 --seed 4242 --json "$work/run.json" &
pid=$!
samples=()
while kill -0 "$pid" 2> /dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)
  [ -n "$rss" ] && samples+=("$rss")
  sleep 1
done
wait "$pid"

summary=$(tail -n 1 "$work/run.json")
echo "$summary"
grep -q '"summary":true' <<< "$summary"
bouts=$(grep -c '"bout":' "$work/run.json")
decided=$(sed -E 's/.*"decided":([0-9]+).*/\1/' <<< "$summary")
echo "bouts $bouts, decided $decided"
[ "$bouts" -ge 20 ] || { echo "too few bouts: $bouts"; exit 1; }
[ "$decided" -ge $((bouts / 2)) ] || { echo "too few bouts decided: $decided of $bouts"; exit 1; }
max=$(grep -o '"maxBodies":[0-9]*' "$work/run.json" | cut -d: -f2 | sort -n | tail -n 1)
echo "most bodies in one bout: $max"
[ "$max" -le 512 ] || { echo "body count above 512"; exit 1; }

# Memory: the last sample may exceed the one taken a fifth of the way in by
# a little allocator slack, not by a leak's steady growth.
n=${#samples[@]}
if [ "$n" -ge 10 ]; then
  early=${samples[$((n / 5))]}
  late=${samples[$((n - 1))]}
  echo "resident memory: ${early} kB early, ${late} kB late ($n samples)"
  [ "$late" -le $((early + early / 10 + 4096)) ] || { echo "resident memory grew"; exit 1; }
fi
