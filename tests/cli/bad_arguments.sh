# Bad arguments: one line of error, the usage, exit status 2, nothing started.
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
CASES

"$kelvanto" --version | grep -Eq '^kelvanto [0-9]+\.[0-9]+' || fail "--version"
"$kelvanto" --help | grep -q -- "--screenshot FILE.png" || fail "--help"
echo ok
