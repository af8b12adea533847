#!/usr/bin/env bash
# kelvanto.scr /p with a handle that names no window says so in one line
# and exits 2, as on Linux.
source "$(dirname "$0")/lib/common.sh"
for arg in "/p 0" "/p:0" "/p 1234567"; do
  status=0
  # shellcheck disable=SC2086
  timeout 60 wine "$KELVANTO_SCR" $arg > "$work/out" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "$arg: exit status $status: $(cat "$work/out")"
  grep -q "no such window" "$work/out" || fail "$arg said: $(cat "$work/out")"
done
echo ok
