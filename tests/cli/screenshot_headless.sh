# --screenshot needs no display: a PNG of the requested size in the bout's
# fade-in clear colour (black at first, (31, 47, 63) once faded in).
source "$(dirname "$0")/common.inc"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER || true

"$kelvanto" --screenshot "$work/faded.png" --size 160x120 --ticks 40 --detail 0 2> "$work/err" || { cat "$work/err"; fail "screenshot failed"; }
[ "$(identify -format '%w %h' "$work/faded.png")" = "160 120" ] || fail "wrong size"
[ "$(pixel "$work/faded.png" 0 0)" = "31,47,63" ] || fail "top-left is $(pixel "$work/faded.png" 0 0)"
[ "$(pixel "$work/faded.png" 159 0)" = "31,47,63" ] || fail "top-right is $(pixel "$work/faded.png" 159 0)"

# Eight ticks into the fade: blue byte 16, clear colour (2, 3, 4).
"$kelvanto" --screenshot="$work/early.png" --size=64x48 --ticks=8 --detail=0 2> "$work/err" || { cat "$work/err"; fail "early screenshot failed"; }
[ "$(identify -format '%w %h' "$work/early.png")" = "64 48" ] || fail "wrong size"
[ "$(pixel "$work/early.png" 0 0)" = "2,3,4" ] || fail "early colour is $(pixel "$work/early.png" 0 0)"

# Nothing about a missing display on stderr.
! grep -qi "XDG_RUNTIME_DIR\|display" "$work/err" || fail "display warning: $(cat "$work/err")"

# An unwritable destination is an error, not a crash.
set +e
"$kelvanto" --screenshot "$work/missing-dir/x.png" --size 32x32 --ticks 1 2> /dev/null
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "unwritable path gave $rc"

# A mod file that cannot be read stops it before anything is drawn.
set +e
"$kelvanto" --screenshot "$work/mod.png" --mod "$work/no-such-mod.kvd" 2> "$work/err"
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "unreadable mod gave $rc"
[ ! -e "$work/mod.png" ] || fail "a frame was written despite the unreadable mod"
echo ok
