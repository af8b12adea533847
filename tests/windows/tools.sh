#!/usr/bin/env bash
# The headless tools of the Windows build, from the console binary and with
# the GUI binary's output redirected: the same bouts, music and arena checks
# as the Linux build, and frames through Direct3D 9 offscreen.
# Needs KELVANTO_EXE and KELVANTO_LINUX_BINARY (the Linux build's kelvanto).
source "$(dirname "$0")/lib/common.sh"
: "${KELVANTO_EXE:?}" "${KELVANTO_LINUX_BINARY:?}"
root=$(cd "$(dirname "$0")/../.." && pwd)
linux() { XDG_CONFIG_HOME="$work/linux-config" XDG_STATE_HOME="$work/linux-state" "$KELVANTO_LINUX_BINARY" "$@"; }
# Wall-clock fields are the only ones allowed to differ.
bouts() { sed 's/,"ticksPerSecond":[0-9.]*,"wallSeconds":[0-9.]*//' "$1"; }

cd "$work"
# The first bout of seed 1 runs to its end at tick 5519 on Linux.
wine "$KELVANTO_EXE" --simulate 6000 --seed 1 > win.json 2> err || fail "--simulate: $(cat err)"
linux --simulate 6000 --seed 1 > linux.json
[ "$(bouts win.json)" = "$(bouts linux.json)" ] || { diff <(bouts linux.json) <(bouts win.json); fail "bouts differ from Linux"; }
grep -q $'\r' win.json && fail "line ends translated"

# The screen saver binary's output redirected, as from cmd with '>'.
wine "$KELVANTO_SCR" --simulate 600 --seed 2 > scr.json 2> err || fail "--simulate from the .scr: $(cat err)"
wine "$KELVANTO_EXE" --simulate 600 --seed 2 > exe.json
[ "$(bouts scr.json)" = "$(bouts exe.json)" ] && [ -s scr.json ] || fail "the .scr's redirected output differs"

wine "$KELVANTO_EXE" --render-music 2 --out win.wav 2> err || fail "--render-music: $(cat err)"
linux --render-music 2 --out linux.wav
cmp -s win.wav linux.wav || fail "the rendered music differs from Linux"

wine "$KELVANTO_EXE" --check-arena "$root/assets/mods/pillars.kvd" --json --steps 50 | tr -d '\r' > win-arena.json
linux --check-arena "$root/assets/mods/pillars.kvd" --json --steps 50 > linux-arena.json
cmp -s win-arena.json linux-arena.json || fail "--check-arena differs from Linux"

# Frames through Direct3D 9 on a hidden window: the fade-in's clear colour
# exactly, then the ring and both figures.
wine "$KELVANTO_EXE" --screenshot faded.png --size 160x120 --ticks 40 --detail 0 2> err || fail "--screenshot: $(cat err)"
[ "$(identify -format '%w %h' faded.png)" = "160 120" ] || fail "wrong size"
[ "$(pixel faded.png 0 0)" = "31,47,63" ] || fail "faded-in clear colour is $(pixel faded.png 0 0)"
wine "$KELVANTO_EXE" --screenshot bout.png --size 320x180 --seed 3 --ticks 300 --detail 3 2> err || fail "--screenshot: $(cat err)"
read -r ring blue pale <<< "$(count bout.png 0 0 320 180 "$ring_rule" "$blue_rule" "$pale_rule")"
[ "$ring" -gt 10000 ] && [ "$blue" -gt 300 ] && [ "$pale" -gt 300 ] ||
  fail "screenshot: ring $ring, blue figure $blue, pale figure $pale pixels"

wine "$KELVANTO_EXE" --dump-textures wtex 2> err || fail "--dump-textures: $(cat err)"
linux --dump-textures ltex
[ "$(ls wtex)" = "$(ls ltex)" ] || fail "texture files differ: $(ls wtex | tr '\n' ' ')"
for f in ltex/*.png; do
  [ "$(identify -format '%w %h' "$f")" = "$(identify -format '%w %h' "w${f#l}")" ] || fail "size of $f"
done

set +e
wine "$KELVANTO_EXE" --simulate ten > /dev/null 2> err
rc=$?
set -e
[ "$rc" -eq 2 ] && grep -q "malformed number" err || fail "a bad argument gave $rc: $(cat err)"

# Clips are the Linux build's: one line says so, and no file is made.
set +e
wine "$KELVANTO_EXE" --record clip.mp4 --seconds 1 > /dev/null 2> err
rc=$?
set -e
[ "$rc" -eq 1 ] && [ "$(tr -d '\r' < err)" = "kelvanto: --record is not available on Windows (clips are made by the Linux build)" ] ||
  fail "--record on Windows gave $rc: $(cat err)"
[ ! -e clip.mp4 ] || fail "--record on Windows made a file"
echo ok
