#!/usr/bin/env bash
# A save that cannot be stored is not a success: the settings window stays
# open, says in its own text area what could not be written, and closes
# with a save only once a retry has stored everything.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root: read-only and full file systems of its own"
# In a mount namespace of its own, for the read-only and the full disk.
if [ "${3:-}" != "--inside" ]; then
  exec unshare --mount --propagation private bash "$0" "$1" "${2:-}" --inside
fi
source "$here/lib/xvfb.sh"
start_xvfb
work=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; umount "$work"/disk 2> /dev/null || true; rm -rf "$work"' EXIT
title="Configure Kelvanto Dreams Screensaver"
save=(320 430) default_ring=(300 340)

open_window() {
  "$bin" -c 2> "$work/stderr" &
  pid=$!
  wid=""
  for _ in $(seq 300); do
    kill -0 "$pid" 2> /dev/null || fail "the settings window ended at once: $(cat "$work/stderr")"
    wid=$(xdotool search --onlyvisible --name "$title" 2> /dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "the settings window did not appear"
  sleep 1.5
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.6; }
still_open() {
  sleep 1
  kill -0 "$pid" 2> /dev/null || fail "$1: the window closed after a failed save ($(cat "$work/stderr"))"
}
closed_with_zero() {
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2> /dev/null && { kill "$pid"; fail "$1: the window stayed open after a save that worked"; }
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

# Each case spoils the disk before the save and mends it before the retry.
spoil() {
  case $1 in
    read-only) mount -o remount,ro "$work/disk" ;;
    full) head -c 1M /dev/zero > "$work/disk/filler" 2> /dev/null || true ;;
    mod-path) mkdir "$XDG_CONFIG_HOME/Drelix/Kelvanto/modfile" ;;
  esac
}
mend() {
  case $1 in
    read-only) mount -o remount,rw "$work/disk" ;;
    full) rm "$work/disk/filler" ;;
    mod-path) rmdir "$XDG_CONFIG_HOME/Drelix/Kelvanto/modfile" ;;
  esac
}

mkdir -p "$work/disk"
# case, the button that saves, the value that cannot be written
while read -r name button file; do
  mountpoint -q "$work/disk" && umount "$work/disk"
  mount -t tmpfs -o size=256k tmpfs "$work/disk"
  export XDG_CONFIG_HOME=$work/disk/config
  mkdir -p "$XDG_CONFIG_HOME/Drelix/Kelvanto"
  spoil "$name"
  open_window
  if [ "$button" = save ]; then click "${save[@]}"; else click "${default_ring[@]}"; fi
  still_open "$name"
  grep -q "cannot be written" "$work/stderr" || fail "$name: nothing said: $(cat "$work/stderr")"
  grep -q "$XDG_CONFIG_HOME/Drelix/Kelvanto/$file" "$work/stderr" || fail "$name: $file not named: $(cat "$work/stderr")"
  if [ -n "${KELVANTO_KEEP_SCREENSHOTS:-}" ]; then import -window "$wid" "$KELVANTO_KEEP_SCREENSHOTS/save-$name.png"; fi
  mend "$name"
  if [ "$button" = save ]; then click "${save[@]}"; else click "${default_ring[@]}"; fi
  closed_with_zero "$name"
  [ "$(stat -c %s "$XDG_CONFIG_HOME/Drelix/Kelvanto/configf")" -eq 24 ] || fail "$name: the retry stored nothing"
done << 'CASES'
read-only save configf
full save configf
mod-path default-ring modfile
CASES
echo "settings window: failed saves said so"
