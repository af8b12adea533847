#!/usr/bin/env bash
# The saver under Debian's own xscreensaver, set up as the README says: the
# README's programs line in ~/.xscreensaver, the binary on the user's PATH.
# xscreensaver refuses to run hacks as root, so as root the test runs it as
# nobody. Activation shows a bout (the ring and both figures) from one start
# of the hack, deactivation ends it within 2 s; a preview-style run
# (--root --window-id) follows its window's size and ends quietly, status 0,
# when the window goes away; an id that names no window fails at once.
#   xscreensaver.sh BINARY [SOURCE_DIR]
# Also run against the installed package: xscreensaver.sh /usr/bin/kelvanto
set -euo pipefail
bin=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=${2:-$(cd "$here/../.." && pwd)}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xscreensaver xscreensaver-command xwininfo xdotool convert python3; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup.sh host linux)"
done
source "$here/lib/xvfb.sh"
source "$here/lib/xscreensaver_config.sh"
start_xvfb 640x360x24
work=$(mktemp -d)
chmod 755 "$work"
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; rm -rf "$work" || true' EXIT

# The README's programs line, as a user would paste it.
programs=$(grep -m 1 -E '^[[:space:]]+GL:[[:space:]]+"Kelvanto Dreams"[[:space:]]+kelvanto' "$source_dir/README.md") ||
  fail "no 'GL: \"Kelvanto Dreams\" kelvanto ...' programs line in the README"
# xscreensaver looks in its own hack directory before the PATH: where a
# package installed another kelvanto there, the line names the binary
# under test by its path instead.
installed_hack=/usr/libexec/xscreensaver/kelvanto
if [ -e "$installed_hack" ] && ! cmp -s "$(readlink -f "$installed_hack")" "$bin"; then
  programs=${programs/ kelvanto / $work/bin/kelvanto }
fi
# With a mod path as xscreensaver-settings saves one with a space in it,
# and no such file.
missing_mod="$work/no such mod.kvd"
programs=${programs/--root/--root --mod \"$missing_mod\"}

# The hack on the user's PATH, where that user can read it. (xscreensaver
# looks in its own hack directory first, so an installed package's link
# there is what it runs: the test then checks that binary.)
mkdir -p "$work/bin" "$work/home"
cp "$bin" "$work/bin/kelvanto"
chmod 755 "$work/bin" "$work/bin/kelvanto"
write_xscreensaver_config "$work/home/.xscreensaver" "$programs"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$work/home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
home=$work/home
run_as_user() {
  "${as_user[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" PATH="$work/bin:/usr/bin:/bin" \
    XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" MESA_SHADER_CACHE_DIR="$home/.mesa" \
    SDL_AUDIODRIVER=dummy LP_NUM_THREADS="${LP_NUM_THREADS:-2}" "$@"
}

# Alive and not just a zombie: xscreensaver's helper that started the hack
# may itself be gone before it could collect the hack's status.
running() { [ -e "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2> /dev/null; }

shows_bout() {  # shows_bout FILE: the ring and both figures are in the picture
  python3 "$here/lib/scene_parts.py" "$1" |
    awk '{ exit !($2 > 0.10 && $4 > 0.003 && $6 > 0.003) }'
}

run_as_user xscreensaver -no-splash -verbose > "$work/xscreensaver.log" 2>&1 &
for _ in $(seq 100); do run_as_user xscreensaver-command -time > /dev/null 2>&1 && break; sleep 0.1; done
run_as_user xscreensaver-command -activate > /dev/null

shown=""
for _ in $(seq 120); do
  import -window root "$work/active.png" 2> /dev/null || true
  if [ -s "$work/active.png" ] && shows_bout "$work/active.png"; then shown=1; break; fi
  sleep 0.5
done
if [ -n "${KELVANTO_KEEP_SCREENSHOTS:-}" ]; then cp "$work/active.png" "$KELVANTO_KEEP_SCREENSHOTS/xscreensaver-$(basename "$bin")-$$.png" 2> /dev/null || true; fi
[ -n "$shown" ] || { tail -n 20 "$work/xscreensaver.log"; fail "no bout on screen after activation: $(python3 "$here/lib/scene_parts.py" "$work/active.png")"; }
sleep 3
# xscreensaver logs every start of a hack; a respawning one shows up as more.
starts=$(grep -cE 'forked "[^ "]*kelvanto ' "$work/xscreensaver.log" || true)
[ "$starts" -eq 1 ] || fail "the hack was started $starts times: $(grep 'kelvanto' "$work/xscreensaver.log")"
hack=$(sed -n 's/.*forked "[^ "]*kelvanto .*" in pid \([0-9]*\).*/\1/p' "$work/xscreensaver.log")
running "$hack" || fail "the hack is not running"
ran=$(readlink -f "/proc/$hack/exe")
[ "$ran" = "$work/bin/kelvanto" ] || [ "$ran" = "$bin" ] ||
  fail "xscreensaver ran $ran, not the binary under test (an installed package comes first on its PATH)"

# xscreensaver's helper that started the hack (xscreensaver-gfx) is what
# sends it SIGTERM when the daemon stops that helper. On a loaded machine
# the helper can take its time, which is no fault of the hack: the hack
# must be gone within 2 s of deactivation, or, when the helper itself was
# still there then, within 2 s of the helper going.
helper=$(awk '{ print $4 }' "/proc/$hack/stat")
run_as_user xscreensaver-command -deactivate > /dev/null
gone_within() {  # gone_within TENTHS: the hack ended within that time
  for _ in $(seq "$1"); do running "$hack" || return 0; sleep 0.1; done
  return 1
}
if ! gone_within 20; then
  if running "$helper"; then
    echo "xscreensaver's helper $helper is still running 2 s after deactivation; waiting for it" >&2
    for _ in $(seq 100); do running "$helper" || break; sleep 0.1; done
    running "$helper" && fail "xscreensaver's helper did not stop in 12 s"
    gone_within 20 || fail "the hack still runs 2 s after xscreensaver's helper stopped"
  else
    tail -n 5 "$work/xscreensaver.log" >&2
    grep -E '^(State|SigBlk|SigIgn|SigPnd|ShdPnd)' "/proc/$hack/status" >&2 || true
    fail "the hack still runs 2 s after deactivation"
  fi
fi
run_as_user xscreensaver-command -exit > /dev/null 2>&1 || true
! grep -Ei 'crashed|abnormally' "$work/xscreensaver.log" ||
  fail "xscreensaver reports the hack crashed or ended abnormally"
grep -qF "cannot read the arena mod $missing_mod: " "$home/.local/state/kelvanto/debug.!" ||
  fail "the unreadable mod is not in the log: $(cat "$home/.local/state/kelvanto/debug.!" 2>&1)"

# xscreensaver's preview: "--root --window-id ID" into a window it resizes.
export XDG_CONFIG_HOME=$work/preview-config XDG_STATE_HOME=$work/preview-state SDL_AUDIODRIVER=dummy
# A window id that names no window: one line, status 2.
status=0
"$bin" --root --window-id 0xBAD > /dev/null 2> "$work/bad.err" || status=$?
[ "$status" -eq 2 ] || fail "a bad window id gave status $status"
[ "$(wc -l < "$work/bad.err")" -eq 1 ] && grep -q "0xbad" "$work/bad.err" ||
  fail "a bad window id printed: $(cat "$work/bad.err")"
python3 "$here/x11_host_window.py" 320 180 > "$work/host-id" &
host=$!
for _ in $(seq 100); do [ -s "$work/host-id" ] && break; sleep 0.05; done
wid=$(cat "$work/host-id")
"$bin" --root --window-id "$wid" > /dev/null 2> "$work/preview.err" &
preview=$!
filled() {  # filled W H: the window has that size and the picture covers all of it
  local bare=""
  for _ in $(seq 100); do
    kill -0 "$preview" 2> /dev/null || fail "the preview ended by itself: $(cat "$work/preview.err")"
    import -window "$wid" "$work/preview.png" 2> /dev/null || true
    if [ "$(identify -format '%wx%h' "$work/preview.png" 2> /dev/null)" = "$1x$2" ]; then
      bare=$(python3 "$here/lib/unfilled.py" "$work/preview.png")
      awk -v b="$bare" 'BEGIN { exit !(b < 0.02) }' && shows_bout "$work/preview.png" && return 0
    fi
    sleep 0.3
  done
  fail "the preview does not fill its $1x$2 window (bare share $bare)"
}
filled 320 180
xdotool windowsize "$wid" 480 160
filled 480 160
xdotool windowsize "$wid" 200 150
filled 200 150
# The host closing its window ends the preview quietly.
kill "$host"
ended=""
for _ in $(seq 20); do kill -0 "$preview" 2> /dev/null || { ended=1; break; }; sleep 0.1; done
[ -n "$ended" ] || fail "the preview still runs 2 s after its window went away"
status=0
wait "$preview" || status=$?
[ "$status" -eq 0 ] || fail "the preview exited with $status when its window went away"
[ ! -s "$work/preview.err" ] || fail "the preview wrote: $(cat "$work/preview.err")"
echo "xscreensaver: all checks passed"
