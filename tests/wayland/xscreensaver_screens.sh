#!/usr/bin/env bash
# xscreensaver on an X display of two screens (:N.0 and :N.1, as a
# two-headed machine without Xinerama has them) runs the hack once on each
# screen, with DISPLAY naming that screen; both must show the bout. The
# idle watcher, started there too, leaves the display to xscreensaver.
#   xscreensaver_screens.sh BINARY [SOURCE_DIR]
set -euo pipefail
bin=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=${2:-$(cd "$here/../.." && pwd)}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xscreensaver xscreensaver-command Xvfb import convert; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup.sh host)"
done
source "$here/lib/session.sh"
source "$here/../cli/lib/xscreensaver_config.sh"
session_begin
out=$session_dir/out
fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 640x360x24 -screen 1 480x270x24 -nolisten tcp -noreset 3> "$fd_file" > /dev/null 2>&1 &
xvfb_pid=$!
trap 'stop_session; rm -f "$fd_file"' EXIT
for _ in $(seq 200); do [ -s "$fd_file" ] && break; sleep 0.05; done
[ -s "$fd_file" ] || fail "Xvfb did not start"
display=":$(head -n 1 "$fd_file")"

programs=$(grep -m 1 -E '^[[:space:]]+GL:[[:space:]]+"Kelvanto Dreams"[[:space:]]+kelvanto' "$source_dir/README.md") ||
  fail "no 'GL: \"Kelvanto Dreams\" kelvanto ...' programs line in the README"
# xscreensaver looks in its own hack directory before the PATH: where a
# package installed another kelvanto there, the line names this one.
installed_hack=/usr/libexec/xscreensaver/kelvanto
if [ -e "$installed_hack" ] && ! cmp -s "$(readlink -f "$installed_hack")" "$bin"; then
  programs=${programs/ kelvanto / $session_dir/bin/kelvanto }
fi
mkdir -p "$session_dir/bin"
ln -s "$bin" "$session_dir/bin/kelvanto"
chmod 755 "$session_dir/bin"
write_xscreensaver_config "$session_dir/home/.xscreensaver" "$programs"
chmod 644 "$session_dir/home/.xscreensaver"
session_env+=(DISPLAY="$display.0" PATH="$session_dir/bin:/usr/bin:/bin")

as_user_bg xscreensaver xscreensaver -no-splash -verbose
for _ in $(seq 100); do as_user xscreensaver-command -time > /dev/null 2>&1 && break; sleep 0.1; done
as_user xscreensaver-command -activate > /dev/null
for screen in 0 1; do
  shown=""
  for _ in $(seq 120); do
    import -display "$display.$screen" -window root "$out/screen-$screen.png" 2> /dev/null || true
    if [ -s "$out/screen-$screen.png" ] && shows_bout "$out/screen-$screen.png"; then shown=1; break; fi
    sleep 0.5
  done
  [ -n "$shown" ] || {
    tail -n 20 "$out/xscreensaver.log"
    fail "no bout on screen $screen: $(python3 "$here/../cli/lib/scene_parts.py" "$out/screen-$screen.png")"
  }
done
starts=$(grep -cE 'forked "[^ "]*kelvanto ' "$out/xscreensaver.log" || true)
[ "$starts" -eq 2 ] || fail "xscreensaver started the hack $starts times: $(grep 'forked' "$out/xscreensaver.log")"
# With xscreensaver running, the idle watcher leaves the show to it.
status=0
as_user timeout 10 "$bin" --idle-watch > /dev/null 2> "$out/watch.err" || status=$?
[ "$status" -eq 3 ] && [ "$(wc -l < "$out/watch.err")" -eq 1 ] && grep -q xscreensaver "$out/watch.err" ||
  fail "the idle watcher beside xscreensaver gave status $status: $(cat "$out/watch.err")"
as_user xscreensaver-command -exit > /dev/null 2>&1 || true
echo "xscreensaver: the show on both screens of $display ($(identify -format '%wx%h ' "$out"/screen-*.png))"
