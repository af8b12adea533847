#!/usr/bin/env bash
# Every reader of a path we are given, against every kind of path that is
# not a plain file: each ends at once with its error or fallback, never
# blocks on a FIFO or reads a device or a huge file without end.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.inc"

# make_kind KIND PATH: the kind at PATH. As root no permission bits stop a
# read, so the unreadable file is /proc/self/mem, whose every read fails.
make_kind() {
  rm -rf "$2"
  case $1 in
    missing) ;;
    directory) mkdir "$2" ;;
    fifo) mkfifo "$2" ;;
    unreadable) ln -s /proc/self/mem "$2" ;;
    device) ln -s /dev/zero "$2" ;;
    sparse) truncate -s 100G "$2" ;;
  esac
}
kinds="missing directory fifo unreadable device sparse"

# expect KIND STATUS TEXT COMMAND...: exit status and a line saying TEXT, in
# at most a few seconds (a blocked reader is killed by the timeout: 124).
expect() {
  local kind=$1 want=$2 text=$3
  shift 3
  set +e
  timeout 10 "$@" > "$work/out" 2> "$work/err"
  local status=$?
  set -e
  [ "$status" -eq "$want" ] || fail "$kind: $* exited $status, expected $want: $(cat "$work/err")"
  [ -z "$text" ] || grep -q "$text" "$work/err" || fail "$kind: $*: no '$text' in: $(cat "$work/err")"
  [ "$(wc -l < "$work/err")" -le 1 ] || fail "$kind: $*: more than one line: $(cat "$work/err")"
}

path=$work/input
for kind in $kinds; do
  make_kind "$kind" "$path"
  case $kind in
    missing) reason="cannot be opened" ;;
    unreadable) reason="read error" ;;
    *) reason="not a regular file" ;;
  esac
  if [ "$kind" = sparse ]; then
    # A long mod is cut at 65,535 bytes: these are zeros, an empty script.
    expect "$kind" 0 "" "$kelvanto" --check-arena "$path"
    grep -q "^ok: 1 bodies" "$work/out" || fail "sparse mod: $(cat "$work/out")"
    expect "$kind" 0 "" "$kelvanto" --simulate 10 --seed 1 --mod "$path"
    expect "$kind" 1 "larger than 64 MiB" "$kelvanto" --render-music 1 --module "$path" --out "$work/x.wav"
  else
    expect "$kind" 2 "cannot read $path: $reason" "$kelvanto" --check-arena "$path"
    expect "$kind" 2 "cannot read mod file $path: $reason" "$kelvanto" --simulate 10 --seed 1 --mod "$path"
    expect "$kind" 2 "cannot read $path: $reason" "$kelvanto" --render-music 1 --module "$path" --out "$work/x.wav"
  fi
  [ ! -e "$work/x.wav" ] || fail "$kind: a WAV was written"
done

# The start-up's settings: configf of every kind leaves the defaults (the
# screenshot tool goes through the saver's start-up without a display).
settings=$XDG_CONFIG_HOME/Drelix/Kelvanto
mkdir -p "$settings"
for kind in $kinds; do
  make_kind "$kind" "$settings/configf"
  expect "configf $kind" 0 "" "$kelvanto" --screenshot "$work/shot.png" --size 32x24 --ticks 1
done

# A host mode reads configf and the stored mod path before its window
# opens: with a FIFO for each (and then a stored path naming a FIFO) the
# window must still open and draw.
source "$here/lib/xvfb.sh"
start_xvfb 320x240x24
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; rm -rf "$work" || true' EXIT
host_run_draws() {
  "$kelvanto" --window 320x240 2> "$work/host-err" &
  local saver=$!
  wait_until_drawn 160 120 || { kill "$saver"; fail "$1: the window never drew: $(cat "$work/host-err")"; }
  kill "$saver"
  wait "$saver" 2> /dev/null || true
}
make_kind fifo "$settings/configf"
make_kind fifo "$settings/modfile"
host_run_draws "configf and modfile FIFOs"
make_kind fifo "$path"
rm -f "$settings/modfile" "$settings/configf"
echo "$path" > "$settings/modfile"
host_run_draws "stored mod path naming a FIFO"
echo ok
