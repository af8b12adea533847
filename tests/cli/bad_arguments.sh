# Bad arguments: one line of error, the usage, exit status 2, nothing started;
# and the host modes refuse to run without a display.
source "$(dirname "$0")/common.inc"

while IFS= read -r line; do
  # shellcheck disable=SC2086
  set +e
  "$kelvanto" $line > "$work/out" 2> "$work/err"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "'$line' exited $rc"
  [ ! -s "$work/out" ] || fail "'$line' wrote to stdout"
  head -n 1 "$work/err" | grep -q "^kelvanto: " || fail "'$line' first line: $(head -n 1 "$work/err")"
  sed -n 2p "$work/err" | grep -q "^usage: " || fail "'$line' printed no usage"
done << 'CASES'
--bogus
--screenshot
--screenshot x.png --ticks many
--screenshot x.png --size 10
--simulate
--window 0x0
--detail 9 --screenshot x.png
/p notanumber
--frames dir
--frames dir --ticks 8 --music-wav m.wav
--screenshot x.png --music-wav m.wav
CASES

"$kelvanto" --version | grep -Eq '^kelvanto [0-9]+\.[0-9]+' || fail "--version"
"$kelvanto" --help | grep -q -- "--screenshot FILE.png" || fail "--help"
# The host modes need a display: without one they say so instead of
# running unseen.
for mode in /s --window; do
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$kelvanto" $mode > /dev/null 2> "$work/err"
  rc=$?
  set -e
  [ "$rc" -eq 1 ] || fail "$mode without a display exited $rc"
  grep -q "no display" "$work/err" || fail "$mode without a display said: $(cat "$work/err")"
done
echo ok
