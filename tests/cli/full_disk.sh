#!/usr/bin/env bash
# A full disk is not success: every tool whose output lands on /dev/full
# (or, for the tools that write into a directory, one of whose files is a
# link to it) exits 1 with one line naming the file.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.inc"

# lost NAME COMMAND...: status 1 and exactly one line that names NAME.
lost() {
  local name=$1
  shift
  set +e
  timeout 120 "$@" 2> "$work/err"
  local status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$*: exited $status with its output lost"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "$*: not one line: $(cat "$work/err")"
  grep -q "cannot write $name" "$work/err" || fail "$*: does not name $name: $(cat "$work/err")"
}

printf 'addbox(1,5,1,0);' > "$work/ok.kvd"
lost /dev/full "$kelvanto" --simulate 10 --seed 1 --json /dev/full
lost "standard output" "$kelvanto" --simulate 10 --seed 1 > /dev/full
lost "standard output" "$kelvanto" --check-arena "$work/ok.kvd" > /dev/full
lost "standard output" "$kelvanto" --check-arena "$work/ok.kvd" --json --steps 2 > /dev/full
lost /dev/full "$kelvanto" --screenshot /dev/full --size 32x24 --ticks 1
lost /dev/full "$kelvanto" --render-music 0.5 --out /dev/full
lost /dev/full "$kelvanto" --frames "$work/frames-wav" --ticks 8 --size 32x24 --wav /dev/full
for tool in textures effects frames; do mkdir -p "$work/$tool"; done
ln -s /dev/full "$work/textures/texture-05.png"
lost "$work/textures/texture-05.png" "$kelvanto" --dump-textures "$work/textures"
ln -s /dev/full "$work/textures/material-03-colour.png"
rm "$work/textures/texture-05.png"
lost "$work/textures/material-03-colour.png" "$kelvanto" --dump-textures "$work/textures"
ln -s /dev/full "$work/effects/effect-4.wav"
lost "$work/effects/effect-4.wav" "$kelvanto" --dump-effects "$work/effects"
ln -s /dev/full "$work/frames/frame-000001.png"
lost "$work/frames/frame-000001.png" "$kelvanto" --frames "$work/frames" --ticks 8 --every 4 --size 32x24
echo ok
