#!/usr/bin/env bash
# --mod FILE on the tools that build bouts: a failing mod reports its error
# (on stderr when there is no display) and the run goes on; a file that
# cannot be read ends the run with status 2 before anything starts.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config
unset DISPLAY WAYLAND_DISPLAY

printf 'addbox(1,5,1,0); x = ;' > "$work/bad.kvd"
status=0
"$bin" --screenshot "$work/shot.png" --ticks 1 --size 64x48 --mod "$work/bad.kvd" 2> "$work/err" || status=$?
[ "$status" -eq 0 ] || fail "a failing mod ended the screenshot run with $status: $(cat "$work/err")"
# Where the error lies, as a compiler says it: in the box (on stderr here,
# with no display to show it on) and in the log.
grep -q "^Error in MOD file: $work/bad.kvd:1:22: Value or ( expected$" "$work/err" || fail "no script error reported: $(cat "$work/err")"
grep -q "^$work/bad.kvd:1:22: Value or ( expected$" "$work/err" || fail "the log does not place the error: $(cat "$work/err")"
grep -qx '                     ^' "$work/err" || fail "no caret under the column: $(cat "$work/err")"
[ -s "$work/shot.png" ] || fail "no screenshot written"

for tool in "--screenshot $work/shot2.png --ticks 1" "--simulate 10" "--frames $work/frames --ticks 4"; do
  status=0
  # shellcheck disable=SC2086
  "$bin" $tool --mod "$work/missing.kvd" > /dev/null 2> "$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$tool with a missing mod exited $status"
  grep -q "missing.kvd" "$work/err" || fail "$tool: no message names the missing mod"
done
[ ! -e "$work/shot2.png" ] || fail "a run with a missing mod still wrote its screenshot"
echo "mod option: all checks passed"
