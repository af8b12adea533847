#!/usr/bin/env bash
# A saver started with HOME unset by a user who has no passwd entry has no
# place of its own for files: it must say so once, read nothing and write
# nothing, least of all under /tmp, where anyone could have planted a mod
# path to read or a link for the log to truncate. And with a home, a link
# planted in the log's place is not followed.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root: a private /tmp and a user without a passwd entry"

# Inside a mount namespace of its own, on a fresh /tmp.
if [ "${1:-}" != "--inside" ]; then
  exec unshare --mount --propagation private bash "$0" --inside "$bin"
fi
bin=$2
# The fresh /tmp hides a build that lies under /tmp, and the user below
# cannot reach one under /root: the saver runs as a copy in the new /tmp,
# read through a descriptor opened before the mount.
exec 4< "$bin"
mount -t tmpfs tmpfs /tmp
cd /
mkdir -m 755 /tmp/bin
cat <&4 > /tmp/bin/kelvanto
exec 4<&-
chmod 755 /tmp/bin/kelvanto
bin=/tmp/bin/kelvanto
# -br: a black root window, so the first frame shows.
Xvfb -displayfd 3 -screen 0 320x240x24 -br -nolisten tcp -noreset 3> /tmp/display > /dev/null 2>&1 &
for _ in $(seq 200); do [ -s /tmp/display ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 /tmp/display)"
trap 'kill $(jobs -p) 2> /dev/null || true' EXIT

uid=54321
getent passwd "$uid" > /dev/null && fail "uid $uid has a passwd entry here"
mkdir -p /tmp/.config/Drelix/Kelvanto /tmp/.local/state/kelvanto /tmp/mods
echo 'planted(' > /tmp/mods/planted.kvd
echo '/tmp/mods/planted.kvd' > /tmp/.config/Drelix/Kelvanto/modfile
echo 'box(' > /tmp/mods/bad.kvd
echo 'precious' > /tmp/precious
ln -s /tmp/precious /tmp/.local/state/kelvanto/debug.!
chmod -R a+rwX /tmp/.config /tmp/.local /tmp/mods
chmod 0666 /tmp/precious
before=$(find /tmp/.config /tmp/.local /tmp/mods -printf '%p %s\n' | sort)

# runs the saver on the root window as that user until stderr shows $1
# (or 60 s pass); leaves its stderr in /tmp/err. The last run's file goes
# first: the shell truncates it only once the saver's process is forked, and
# a look before that would read the old lines.
run_until() {
  local wanted=$1; shift
  rm -f /tmp/err
  setpriv --reuid=$uid --regid=$uid --clear-groups env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
    SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=2 "$bin" -root "$@" 2> /tmp/err &
  local saver=$!
  for _ in $(seq 600); do
    grep -qs "$wanted" /tmp/err && break
    kill -0 "$saver" 2> /dev/null || break
    sleep 0.1
  done
  kill "$saver" 2> /dev/null || true
  wait "$saver" 2> /dev/null || true
}

# The planted mod path is not read: by the time the first bout shows (the
# bout fades in from black to the dark blue clear colour), no error about
# the planted mod has come.
drawn() {
  awk -v b="$(import -window root -colorspace gray -format '%[fx:mean]' info: 2> /dev/null)" \
    'BEGIN { exit !(b > 0.02 && b < 0.9) }'
}
setpriv --reuid=$uid --regid=$uid --clear-groups env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
  SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=2 "$bin" -root 2> /tmp/err &
saver=$!
for _ in $(seq 120); do drawn && break; kill -0 "$saver" 2> /dev/null || break; sleep 0.5; done
drawn || { cat /tmp/err; fail "the saver did not draw"; }
kill "$saver" 2> /dev/null || true
wait "$saver" 2> /dev/null || true
grep -q "no home directory" /tmp/err || { cat /tmp/err; fail "no line about the missing home"; }
[ "$(grep -c "no home directory" /tmp/err)" -eq 1 ] || { cat /tmp/err; fail "told more than once"; }
if grep -q planted /tmp/err; then cat /tmp/err; fail "the planted mod path was read"; fi

# A script error in a mod given on the command line goes to stderr only.
run_until "Error in MOD file" --mod /tmp/mods/bad.kvd
grep -q "Error in MOD file: /tmp/mods/bad.kvd" /tmp/err || { cat /tmp/err; fail "no script error"; }
[ "$(cat /tmp/precious)" = precious ] || fail "the log's planted link was followed"
after=$(find /tmp/.config /tmp/.local /tmp/mods -printf '%p %s\n' | sort)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") || true; fail "files changed under /tmp"; }

# With a home, the log is its own file: a link in its place stays as it is.
state=/tmp/home-state
mkdir -p "$state/kelvanto"
ln -s /tmp/precious "$state/kelvanto/debug.!"
rm -f /tmp/err
XDG_STATE_HOME=$state XDG_CONFIG_HOME=/tmp/home-config SDL_AUDIODRIVER=dummy \
  "$bin" -root --mod /tmp/mods/bad.kvd 2> /tmp/err &
saver=$!
for _ in $(seq 600); do grep -qs "Error in MOD file" /tmp/err && break; sleep 0.1; done
kill "$saver" 2> /dev/null || true
wait "$saver" 2> /dev/null || true
grep -q "Error in MOD file" /tmp/err || { cat /tmp/err; fail "no script error with a home"; }
[ "$(cat /tmp/precious)" = precious ] || fail "the log's link was followed with a home"
[ -L "$state/kelvanto/debug.!" ] || fail "the link in the log's place was replaced"
echo "ok"
