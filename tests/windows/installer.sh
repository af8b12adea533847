#!/usr/bin/env bash
# The per-user installer under wine, silent as the tests need it: it puts
# the saver, the console program, the example mods and the third-party
# notices under %LOCALAPPDATA%\Programs\Kelvanto, makes it the user's
# screen saver and registers its uninstaller; uninstalling takes all of that
# away again, gives back the screen saver the user had (unless the user has
# chosen another since) and leaves the user's settings alone.
source "$(dirname "$0")/lib/common.sh"
source "$(dirname "$0")/lib/registry.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
setup=${KELVANTO_SETUP:-$(dirname "$KELVANTO_SCR")/kelvanto-setup.exe}
[ -f "$setup" ] || fail "no installer at $setup"

desktop='HKCU\Control Panel\Desktop'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvanto'
settings_key='HKCU\Software\Drelix\Kelvanto'
run() {
  local status=0
  wine "$@" || status=$?
  wineserver -w
  return $status
}

appdata=$(wine cmd /c echo %LOCALAPPDATA% 2> /dev/null | tr -d '\r')
dir_win="$appdata\\Programs\\Kelvanto"
dir=$(winepath -u "$dir_win")
[ -n "$appdata" ] && [ -n "$dir" ] || fail "cannot find %LOCALAPPDATA%"
# Programs is made by the first per-user install on a fresh profile.
had_programs=$([ -d "$(dirname "$dir")" ] && echo yes || echo no)

# What a user had before: another saver, switched off, and saved settings.
reg_set_string "$desktop" SCRNSAVE.EXE 'C:\windows\system32\other.scr'
reg_set_string "$desktop" ScreenSaveActive 0
wine reg add "$settings_key" /v configf /t REG_BINARY /d 000000000000000000000000000000000000000000000000 /f > /dev/null

# Installed twice: the second install must not take our own saver for the
# one to give back.
run "$setup" /S
run "$setup" /S
cmp -s "$KELVANTO_SCR" "$dir/kelvanto.scr" || fail "kelvanto.scr is not installed in $dir"
[ -f "$dir/uninstall.exe" ] || fail "no uninstall.exe in $dir"
cmp -s "$KELVANTO_EXE" "$dir/kelvanto.exe" || fail "kelvanto.exe is not installed in $dir"
cmp -s "$root/data/THIRD-PARTY-NOTICES.txt" "$dir/THIRD-PARTY-NOTICES.txt" || fail "no THIRD-PARTY-NOTICES.txt in $dir"
for mod in "$root"/assets/mods/*.kvd; do
  cmp -s "$mod" "$dir/mods/$(basename "$mod")" || fail "the example mod $(basename "$mod") is not installed"
done
# The console program runs the tools from where it was installed.
arena=$(run "$dir/kelvanto.exe" --check-arena "$(winepath -w "$dir/mods/pillars.kvd")" 2>&1 | tr -d '\r' | tail -n 1)
[[ "$arena" == "ok: "* ]] || fail "the installed kelvanto.exe does not check a mod: $arena"
saver=$(reg_string "$desktop" SCRNSAVE.EXE)
[ "$(winepath -u "$saver")" -ef "$dir/kelvanto.scr" ] || fail "SCRNSAVE.EXE is '$saver'"
[ "$(reg_string "$desktop" ScreenSaveActive)" = 1 ] || fail "ScreenSaveActive is $(reg_string "$desktop" ScreenSaveActive)"
[ "$(reg_string "$uninstall_key" DisplayName)" = "Kelvanto Dreams" ] || fail "no Uninstall entry"
uninstaller=$(reg_string "$uninstall_key" QuietUninstallString)
[ "$uninstaller" = "\"$dir_win\\uninstall.exe\" /S" ] || fail "QuietUninstallString is '$uninstaller'"
# The installed saver starts from where the host will start it.
out=$(run "$saver" --version 2>&1) || fail "the installed saver does not run: $out"
[[ "$out" == kelvanto* ]] || fail "the installed saver says '$out'"

run "$dir/uninstall.exe" /S
[ ! -e "$dir" ] || fail "the install folder is left: $(ls -A "$dir")"
wine reg query "$uninstall_key" > /dev/null 2>&1 && fail "the Uninstall entry is left"
[ "$(reg_string "$desktop" SCRNSAVE.EXE)" = 'C:\windows\system32\other.scr' ] ||
  fail "SCRNSAVE.EXE was not given back: '$(reg_string "$desktop" SCRNSAVE.EXE)'"
[ "$(reg_string "$desktop" ScreenSaveActive)" = 0 ] || fail "ScreenSaveActive was not given back"
wine reg query "$settings_key" /v configf > /dev/null 2>&1 || fail "uninstalling removed the user's settings"

# A saver the user chose after installing stays when ours goes; with none
# before, nothing is given back.
wine reg delete "$desktop" /v SCRNSAVE.EXE /f > /dev/null
run "$setup" /S
reg_set_string "$desktop" SCRNSAVE.EXE 'C:\windows\system32\chosen.scr'
run "$dir/uninstall.exe" /S
[ "$(reg_string "$desktop" SCRNSAVE.EXE)" = 'C:\windows\system32\chosen.scr' ] ||
  fail "uninstalling changed a saver chosen since: '$(reg_string "$desktop" SCRNSAVE.EXE)'"
wine reg delete "$desktop" /v SCRNSAVE.EXE /f > /dev/null
run "$setup" /S
run "$dir/uninstall.exe" /S
[ "$(reg_string "$desktop" SCRNSAVE.EXE)" = "<none>" ] || fail "SCRNSAVE.EXE left as '$(reg_string "$desktop" SCRNSAVE.EXE)'"
[ ! -e "$dir" ] || fail "the install folder is left after the second uninstall"
has_programs=$([ -d "$(dirname "$dir")" ] && echo yes || echo no)
[ "$has_programs" = "$had_programs" ] || fail "the Programs folder was there: $had_programs, now: $has_programs"

echo "installer: all checks passed"
