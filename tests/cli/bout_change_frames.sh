# --screenshot runs the game as the saver does at full frame rate: its
# pictures change bouts on the ticks --simulate reports, also past the
# bout time limit, and the tick that sets up a bout is drawn black.
source "$(dirname "$0")/common.inc"
unset DISPLAY WAYLAND_DISPLAY || true
export SDL_VIDEODRIVER=offscreen

# The first bout change after tick 14400, where a tool that evaluated the
# arena-change rule only on its one drawn tick would always set up a bout.
"$kelvanto" --simulate 20000 --seed 1 --json "$work/bouts.json" 2> "$work/err" || { cat "$work/err"; fail "--simulate"; }
change=$(python3 -c '
import json, sys
total = 0
for line in open(sys.argv[1]):
    bout = json.loads(line)
    if bout.get("summary") or bout["endedBy"] == "unfinished": break
    total += bout["ticks"]
    if total > 14400: print(total); break' "$work/bouts.json")
[ -n "$change" ] || fail "no bout change between ticks 14400 and 20000: $(cat "$work/bouts.json")"

shot() {  # shot NAME TICKS
  "$kelvanto" --screenshot "$work/$1.png" --size 160x90 --seed 1 --ticks "$2" --detail 0 2> "$work/$1.err" ||
    { cat "$work/$1.err"; fail "screenshot $1"; }
}
shot before $((change - 1)) & a=$!
shot setup "$change" & b=$!
shot after $((change + 8)) & c=$!
wait $a && wait $b && wait $c || fail "a screenshot failed"

# The clear colour shows the fade: full before the change, black on the
# set-up tick, eight ticks in (2, 3, 4).
[ "$(pixel "$work/before.png" 0 0)" = "31,47,63" ] || fail "tick $((change - 1)) is $(pixel "$work/before.png" 0 0)"
[ "$(pixel "$work/after.png" 0 0)" = "2,3,4" ] || fail "tick $((change + 8)) is $(pixel "$work/after.png" 0 0)"
bright=$(convert "$work/setup.png" -crop 160x50+0+20 +repage -format '%[fx:int(255*maxima)]' info:)
[ "$bright" -le 8 ] || fail "the set-up tick $change is not black (brightest $bright)"
echo ok
