#!/usr/bin/env bash
# The Linux host stage: builds the Debian package, checks it with lintian,
# installs it with dpkg as a user would, runs the real xscreensaver against
# the installed hack, and removes it again, checking nothing is left.
# Installs system-wide, so it runs as root (CI) or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh linux host

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
fail() { echo "FAIL: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' kelvanto 2> /dev/null | grep -q " installed$"; then
  fail "kelvanto is already installed; this stage installs and removes it itself (dpkg -r kelvanto first)"
fi

bash scripts/build-deb.sh > /dev/null
arch=$(dpkg --print-architecture)
debs=(build/kelvanto_*_"$arch".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in build/, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $deb"

lintian_status=0
lintian --fail-on error --display-info "$deb" > build/lintian.log 2>&1 || lintian_status=$?
# As root it also says so on every run; the tags are what matters.
grep -v "running with root privileges" build/lintian.log || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors"

# A package that changes nothing outside its own files: no maintainer
# scripts, no conffiles, so removing it touches no user or system settings.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | xargs)
[ "$control" = "control md5sums" ] || fail "control archive holds: $control"
mapfile -t files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|' | grep -v '/$')

workdir=$(mktemp -d)
installed=0
cleanup() {
  set +e
  [ -z "${settings_pid:-}" ] || "${as_root[@]}" kill "$settings_pid" ${preview_pid:-} 2> /dev/null || true
  ! declare -F stop_xvfb > /dev/null || stop_xvfb
  [ "$installed" -eq 0 ] || "${as_root[@]}" dpkg -r kelvanto > /dev/null 2>&1 || true
  "${as_root[@]}" rm -rf "$workdir"
}
trap cleanup EXIT

# dpkg alone, then apt for whatever dependency this machine lacks.
installed=1
if ! "${as_root[@]}" dpkg -i "$deb" > "$workdir/dpkg.log" 2>&1; then
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -f --no-install-recommends \
    >> "$workdir/dpkg.log" 2>&1 || { cat "$workdir/dpkg.log"; fail "the package does not install"; }
fi
dpkg-query -W -f='${Status}' kelvanto | grep -q "install ok installed" || fail "kelvanto is not installed"

hack=/usr/libexec/xscreensaver/kelvanto
[ "$(readlink -f "$hack")" = /usr/bin/kelvanto ] || fail "$hack resolves to $(readlink -f "$hack")"
[ "$("$hack" --version)" = "$(build/src/kelvanto --version)" ] || fail "the installed hack is not this build"
# The page as packaged (a minimal system may exclude /usr/share/man from
# what dpkg unpacks).
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man6/kelvanto.6.gz | gunzip > "$workdir/kelvanto.6"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$workdir/kelvanto.6" 2>&1 > "$workdir/man.txt")
[ -z "$warnings" ] || fail "the manual page has roff warnings: $warnings"
grep -q -- "--check-arena" "$workdir/man.txt" || fail "the manual page does not render"
# The headless tools run from the package with only its declared
# dependencies: one frame through the installed binary.
SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 HOME=$workdir XDG_CONFIG_HOME=$workdir/config \
  XDG_STATE_HOME=$workdir/state MESA_SHADER_CACHE_DIR=$workdir/mesa \
  /usr/bin/kelvanto --screenshot "$workdir/shot.png" --ticks 120 --size 320x180 --seed 1 ||
  fail "the installed binary cannot render"
[ "$(convert "$workdir/shot.png" -format '%[fx:mean>0.02]' info:)" = 1 ] || fail "the installed binary renders black"

# xscreensaver-settings reads every description at start and complains on
# stderr about any it cannot use; ours must give no complaint. It refuses to
# run as root, like xscreensaver.
source tests/cli/lib/xvfb.sh
start_xvfb 1280x900x24
settings_home=$workdir/settings-home
mkdir -p "$settings_home"
chmod 711 "$workdir"
cat > "$settings_home/.xscreensaver" << 'EOF'
mode: one
selected: 0
programs: GL: kelvanto -root \n\

EOF
"${as_root[@]}" chown -R nobody:nogroup "$settings_home"
"${as_root[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$settings_home" DISPLAY="$DISPLAY" \
  xscreensaver-settings > "$workdir/settings.log" 2>&1 &
settings_pid=$!
for _ in $(seq 200); do
  xdotool search --onlyvisible --name Kelvanto > /dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name Kelvanto > /dev/null 2>&1 || fail "xscreensaver-settings does not show the saver"
# Its preview runs the installed hack in a window of its own: the show must
# appear there.
preview_pid="" preview_window=""
descendants() { local c; for c in $(pgrep -P "$1"); do echo "$c"; descendants "$c"; done; }
for _ in $(seq 100); do
  for p in $(descendants "$settings_pid"); do
    tr '\0' ' ' < "/proc/$p/cmdline" 2> /dev/null | grep -q -- "kelvanto.*--window-id" && preview_pid=$p
  done
  [ -n "$preview_pid" ] && break
  sleep 0.1
done
[ -n "$preview_pid" ] || fail "xscreensaver-settings started no preview: $(cat "$workdir/settings.log")"
preview_window=$(tr '\0' '\n' < "/proc/$preview_pid/cmdline" | grep -A1 -x -- "--window-id" | tail -n 1)
drawn=0
for _ in $(seq 300); do
  kill -0 "$preview_pid" 2> /dev/null || fail "the preview ended: $(cat "$workdir/settings.log")"
  if import -window "$preview_window" "$workdir/preview.png" 2> /dev/null &&
     [ "$(convert "$workdir/preview.png" -format '%[fx:mean>0.05]' info:)" = 1 ]; then
    drawn=1; break
  fi
  sleep 0.1
done
[ "$drawn" -eq 1 ] || fail "nothing drawn in the preview window $preview_window"
"${as_root[@]}" kill "$settings_pid" "$preview_pid" 2> /dev/null || true
wait "$settings_pid" 2> /dev/null || true
settings_pid=""
stop_xvfb
if grep "kelvanto.xml" "$workdir/settings.log"; then fail "xscreensaver-settings rejects the description"; fi

# The real host: xscreensaver itself runs the installed hack.
echo "xscreensaver with the installed hack"
bash tests/cli/xscreensaver.sh "$hack" "$(pwd)" || fail "xscreensaver with the installed package failed"

"${as_root[@]}" dpkg -r kelvanto > "$workdir/dpkg.log" 2>&1 || { cat "$workdir/dpkg.log"; fail "dpkg -r failed"; }
installed=0
status=$(dpkg-query -W -f='${Status}' kelvanto 2> /dev/null || true)
case $status in
  "" | *not-installed*) ;;
  *) fail "after dpkg -r the package is still \"$status\"" ;;
esac
for f in "${files[@]}"; do
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f is left after dpkg -r"
done
[ ! -d /usr/share/doc/kelvanto ] || fail "/usr/share/doc/kelvanto is left after dpkg -r"
echo "host: package built, lintian clean, installed, run and removed (${#files[@]} files)"
