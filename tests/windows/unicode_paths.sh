#!/usr/bin/env bash
# Paths with letters beyond the ANSI code page (é, ß, 漢) through every
# reader and writer of the Windows build: the command line, the arena mod
# and module readers, the outputs, and a mod path stored in the registry.
source "$(dirname "$0")/lib/common.sh"
: "${KELVANTO_EXE:?}"
root=$(cd "$(dirname "$0")/../.." && pwd)
# wine hands the Unix arguments over in the locale's encoding.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unix="$WINEPREFIX/drive_c/users/Public/José ß 漢"
win='C:\users\Public\José ß 漢'
rm -rf "$unix"
mkdir -p "$unix"
cp "$root/assets/mods/pillars.kvd" "$unix/arène.kvd"
cp "$root/assets/music/kelvanto.xm" "$unix/Straße.xm"
printf 'box(' > "$unix/fehler ß.kvd"

out=$(wine "$KELVANTO_EXE" --check-arena "$win\\arène.kvd" 2> "$work/err") || fail "--check-arena: $(cat "$work/err")"
grep -q "^ok: " <<< "$(tr -d '\r' <<< "$out")" || fail "--check-arena said: $out"
wine "$KELVANTO_EXE" --simulate 200 --seed 1 --mod "$win\\arène.kvd" --json "$win\\漢 bouts.json" 2> "$work/err" ||
  fail "--simulate --mod --json: $(cat "$work/err")"
grep -q '"summary":true' "$unix/漢 bouts.json" || fail "no summary in the JSON file"
wine "$KELVANTO_EXE" --render-music 0.5 --module "$win\\Straße.xm" --out "$win\\é.wav" 2> "$work/err" ||
  fail "--render-music --module --out: $(cat "$work/err")"
[ "$(stat -c %s "$unix/é.wav")" -gt 80000 ] || fail "the WAV file is missing or short"
wine "$KELVANTO_EXE" --dump-effects "$win\\effets é" 2> "$work/err" || fail "--dump-effects: $(cat "$work/err")"
[ -s "$unix/effets é/effect-0.wav" ] || fail "no effect written into the directory"
wine "$KELVANTO_EXE" --screenshot "$win\\漢.png" --size 64x48 --ticks 2 2> "$work/err" || fail "--screenshot: $(cat "$work/err")"
[ "$(identify -format '%w %h' "$unix/漢.png")" = "64 48" ] || fail "the screenshot is missing"

# A stored mod path: a preview (nobody to answer a box) reports the mod's
# script error in the log, naming the file it read.
log="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Local/Kelvanto/debug.!"
rm -f "$log"
wine reg add 'HKCU\Software\Drelix\Kelvanto' /v modfile /t REG_SZ /d "$win\\fehler ß.kvd" /f > /dev/null 2>&1
mkfifo "$work/commands"
wine "${KELVANTO_TEST_PROGRAMS:?}/preview_host.exe" 200 150 < "$work/commands" > "$work/host" 2> /dev/null &
exec 3> "$work/commands"
for _ in $(seq 150); do [ -s "$work/host" ] && break; sleep 0.1; done
hwnd=$(head -n 1 "$work/host" | tr -d '\r\n')
[ -n "$hwnd" ] || fail "the host window did not start"
wine "$KELVANTO_SCR" /p "$hwnd" > "$work/preview" 2>&1 &
preview=$!
for _ in $(seq 300); do grep -q "Error in MOD file" "$log" 2> /dev/null && break; sleep 0.1; done
kill "$preview" 2> /dev/null || true
echo close >&3
exec 3>&-
wine reg delete 'HKCU\Software\Drelix\Kelvanto' /v modfile /f > /dev/null 2>&1 || true
grep -q "Error in MOD file: C:.users.Public.José ß 漢.fehler ß.kvd" "$log" 2> /dev/null ||
  fail "the stored mod was not read: $(cat "$log" 2> /dev/null) $(cat "$work/preview")"
rm -rf "$unix"
echo ok
