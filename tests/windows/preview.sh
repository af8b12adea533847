#!/usr/bin/env bash
# kelvanto.scr /p HWND and /p:HWND under wine, inside a host window made by
# preview_host.exe: the preview is a disabled child window filling the
# host's client area, follows the host's size, keeps running through input
# over it, and ends when the host window goes away.
#
# What the preview draws cannot be seen here: wine 8 does not compose a
# child window of another process into its parent's X window (neither
# Direct3D nor GDI output shows), so its pictures are checked through /s and
# --screenshot; this checks everything else a host relies on.
source "$(dirname "$0")/lib/common.sh"

mkfifo "$work/commands"
wine "${KELVANTO_TEST_PROGRAMS:?}/preview_host.exe" 100 100 < "$work/commands" > "$work/host" 2> /dev/null &
host_pid=$!
exec 3> "$work/commands"
for _ in $(seq 150); do [ -s "$work/host" ] && break; sleep 0.1; done
hwnd=$(head -n 1 "$work/host" | tr -d '\r\n')
[ -n "$hwnd" ] || fail "the host window did not start"

# The host's child windows: "CLASS X Y W H VISIBLE ENABLED" lines.
children() {
  local before
  before=$(grep -c '^end' "$work/host" || true)
  echo children >&3
  for _ in $(seq 100); do
    [ "$(grep -c '^end' "$work/host" || true)" -gt "$before" ] && break
    sleep 0.05
  done
  tr -d '\r' < "$work/host" | awk -v skip="$before" '/^end/ { ends++; next } ends == skip && /^child / { $1 = ""; sub(/^ /, ""); print }'
}

# Waits up to 20 s for the host to have exactly the child $1.
wait_child() {
  local seen=""
  for _ in $(seq 100); do
    [ -z "$1" ] || kill -0 "$pid" 2> /dev/null || fail "the preview ended by itself: $(cat "$work/out")"
    seen=$(children)
    [ "$seen" = "$1" ] && return 0
    sleep 0.2
  done
  fail "the host's children are '$seen', not '$1'"
}

for spelling in "/p $hwnd" "/P:$hwnd"; do
  # shellcheck disable=SC2086
  wine "$KELVANTO_SCR" $spelling > "$work/out" 2>&1 &
  pid=$!
  # Visible and disabled: the host keeps the input.
  wait_child "KelvantoDreams 0 0 200 150 1 0"
  [ "$spelling" = "/p $hwnd" ] || break
  kill "$pid"; wait "$pid" 2> /dev/null || true
  wait_child ""
done

# Input over the preview belongs to the host.
xdotool mousemove 150 150 sleep 0.3 mousemove 250 220 click 1 key space
sleep 1.5
kill -0 "$pid" 2> /dev/null || fail "input over the preview ended it"

# The host grows; the preview fills it again.
echo "size 320 240" >&3
wait_child "KelvantoDreams 0 0 320 240 1 0"

# The host closes its window: the preview ends.
echo close >&3
exec 3>&-
ended_within "$pid" 100 || fail "the preview outlived its host window"
wait "$pid" || fail "exit status $? after the host went away"
wait "$host_pid" 2> /dev/null || true
echo ok
