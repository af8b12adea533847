#!/usr/bin/env bash
# One soundtrack per user, heard through a private PulseAudio server with a
# null sink: two --window instances open exactly one stream, named
# "Kelvanto Dreams" in the mixer; killing the instance that plays moves the
# sound to the other within a second. The same under xscreensaver with two
# X screens, one hack on each. Without any sound device the saver says so
# in one line instead of the sound library's errors.
#   one_soundtrack.sh BINARY [SOURCE_DIR]
set -euo pipefail
bin=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=${2:-$(cd "$here/../.." && pwd)}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in pulseaudio pactl xscreensaver xscreensaver-command import python3; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup.sh host)"
done
source "$here/lib/xvfb.sh"
source "$here/lib/xscreensaver_config.sh"
work=$(mktemp -d)
chmod 755 "$work"
pulse_pid=""
cleanup() {
  kill $(jobs -p) 2> /dev/null || true
  [ -z "$pulse_pid" ] || kill "$pulse_pid" 2> /dev/null || true
  stop_xvfb
  rm -rf "$work" || true
}
trap cleanup EXIT

# The server of this test alone; anyone who can reach its socket may play,
# so the hacks xscreensaver runs as another user can too.
mkdir -p "$work/pulse-home" "$work/pulse-run"
HOME="$work/pulse-home" XDG_RUNTIME_DIR="$work/pulse-run" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  --disable-shm=yes --use-pid-file=no -L module-null-sink \
  -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" > "$work/pulse.log" 2>&1 &
pulse_pid=$!
export PULSE_SERVER="unix:$work/native"
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info > /dev/null 2>&1 || { cat "$work/pulse.log"; fail "the private PulseAudio server did not start"; }
chmod 777 "$work/native"

# No session bus: without an address SDL's D-Bus library would launch one
# through X, and two instances starting together can wait on each other
# there for seconds.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

# The pids of the processes playing into the server, one per stream.
players() { pactl list sink-inputs | sed -n 's/.*application\.process\.id = "\([0-9]*\)".*/\1/p'; }
# Waits up to $1 tenths of a second until exactly one stream plays, from
# another process than $2 (none: any); prints its pid.
one_player() {
  local list=""
  for _ in $(seq "$1"); do
    list=$(players)
    if [ "$(printf '%s' "$list" | grep -c .)" -eq 1 ] && [ "$list" != "${2:-}" ]; then
      echo "$list"
      return 0
    fi
    sleep 0.1
  done
  echo "streams from: ${list:-none}" >&2
  return 1
}
# Kills the playing instance $1 and checks another of $2... plays within a
# second (a little slack for the test's own polling).
takes_over() {
  local holder=$1 start now next
  shift
  start=$(date +%s%N)
  kill -9 "$holder"
  next=$(one_player 12 "$holder") || {
    for pid in "$@"; do
      [ -d "/proc/$pid" ] || continue
      echo "$pid: $(grep State "/proc/$pid/status"); threads waiting in: $(cat /proc/$pid/task/*/wchan | tr '\0' ' ')" >&2
    done
    fail "no other instance took the sound over after $holder was killed"
  }
  now=$(date +%s%N)
  echo "sound moved from $holder to $next in $(((now - start) / 1000000)) ms"
  [ $(((now - start) / 1000000)) -le 1100 ] || fail "the sound took more than a second to move"
  printf '%s\n' "$@" | grep -qx "$next" || fail "the sound moved to $next, not to one of $*"
}

# ---- two windows of one user ----
start_xvfb 640x360x24
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
export SDL_AUDIODRIVER=pulseaudio LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
"$bin" --window 160x90 --sound 2> "$work/a.err" &
a=$!
"$bin" --window 160x90 --sound 2> "$work/b.err" &
b=$!
holder=$(one_player 300) || fail "two windows do not play exactly one stream"
sleep 1  # the other has started by now too: still one stream
holder=$(one_player 1) || fail "two windows play more than one stream"
[ "$holder" = "$a" ] || [ "$holder" = "$b" ] || fail "stream from $holder, not from either window"
names=$(pactl list sink-inputs | grep -E '^[[:space:]]*(media|application)\.name = ')
[ "$(printf '%s\n' "$names" | grep -c '= "Kelvanto Dreams"$')" -eq 2 ] ||
  fail "the stream is not named Kelvanto Dreams: $names"
takes_over "$holder" "$a" "$b"
kill "$a" "$b" 2> /dev/null || true
wait "$a" "$b" 2> /dev/null || true
for f in a b; do
  [ ! -s "$work/$f.err" ] || fail "window $f wrote: $(cat "$work/$f.err")"
done
stop_xvfb

# ---- xscreensaver with a hack on each of two screens ----
start_xvfb 320x180x24 -screen 1 320x180x24
mkdir -p "$work/bin" "$work/home" "$work/hack-run"
cp "$bin" "$work/bin/kelvanto"
chmod 755 "$work/bin" "$work/bin/kelvanto"
programs=$(grep -m 1 -E '^[[:space:]]+GL:[[:space:]]+"Kelvanto Dreams"[[:space:]]+kelvanto' "$source_dir/README.md") ||
  fail "no 'GL: \"Kelvanto Dreams\" kelvanto ...' programs line in the README"
# xscreensaver looks in its own hack directory before the PATH: where a
# package installed another kelvanto there, the line names this one.
installed_hack=/usr/libexec/xscreensaver/kelvanto
if [ -e "$installed_hack" ] && ! cmp -s "$(readlink -f "$installed_hack")" "$bin"; then
  programs=${programs/ kelvanto / $work/bin/kelvanto }
fi
write_xscreensaver_config "$work/home/.xscreensaver" "$programs"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$work/home" "$work/hack-run"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$work/hack-run"
run_as_user() {
  "${as_user[@]}" env -i HOME="$work/home" DISPLAY="$DISPLAY" PATH="$work/bin:/usr/bin:/bin" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.local/state" \
    XDG_RUNTIME_DIR="$work/hack-run" MESA_SHADER_CACHE_DIR="$work/home/.mesa" \
    PULSE_SERVER="$PULSE_SERVER" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" SDL_AUDIODRIVER=pulseaudio LP_NUM_THREADS="${LP_NUM_THREADS:-2}" "$@"
}
run_as_user xscreensaver -no-splash -verbose > "$work/xscreensaver.log" 2>&1 &
for _ in $(seq 100); do run_as_user xscreensaver-command -time > /dev/null 2>&1 && break; sleep 0.1; done
run_as_user xscreensaver-command -activate > /dev/null
hacks=""
for _ in $(seq 300); do
  hacks=$(sed -n 's/.*forked "[^"]*kelvanto[^"]*" in pid \([0-9]*\).*/\1/p' "$work/xscreensaver.log")
  [ "$(printf '%s' "$hacks" | grep -c .)" -ge 2 ] && break
  sleep 0.1
done
[ "$(printf '%s' "$hacks" | grep -c .)" -eq 2 ] ||
  { tail -n 20 "$work/xscreensaver.log"; fail "xscreensaver did not start a hack on each screen: ${hacks:-none}"; }
holder=$(one_player 300) || fail "two screens do not play exactly one stream"
# Both hacks show their bouts, the silent one too.
for screen in 0 1; do
  shown=""
  for _ in $(seq 120); do
    import -display "$DISPLAY.$screen" -window root "$work/screen$screen.png" 2> /dev/null || true
    if [ -s "$work/screen$screen.png" ] && python3 "$here/lib/scene_parts.py" "$work/screen$screen.png" |
      awk '{ exit !($2 > 0.10 && $4 > 0.003 && $6 > 0.003) }'; then
      shown=1
      break
    fi
    sleep 0.25
  done
  [ -n "$shown" ] || { tail -n 20 "$work/xscreensaver.log"; fail "no bout on screen $screen"; }
done
holder=$(one_player 1) || fail "two screens play more than one stream"
# shellcheck disable=SC2086
takes_over "$holder" $hacks
run_as_user xscreensaver-command -exit > /dev/null 2>&1 || true
stop_xvfb

# ---- no sound device at all ----
# ALSA with a configuration that names no device, as on a machine without
# a card: one line of ours, nothing of the library's.
start_xvfb 320x180x24
: > "$work/no-devices.conf"
SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/no-devices.conf" XDG_RUNTIME_DIR="$work/run" \
  "$bin" --window 160x90 --sound 2> "$work/silent.err" &
silent=$!
for _ in $(seq 300); do [ -s "$work/silent.err" ] && break; sleep 0.1; done
sleep 1
kill "$silent"
status=0
wait "$silent" || status=$?
# Ended by the signal, as hosts expect of a hack.
[ "$status" -eq 143 ] || fail "the silent run ended with status $status"
[ "$(cat "$work/silent.err")" = "kelvanto: no sound device: playing silently" ] ||
  fail "without a sound device stderr says: $(cat "$work/silent.err")"
echo "one soundtrack: all checks passed"
