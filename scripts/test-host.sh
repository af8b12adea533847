#!/usr/bin/env bash
# The Linux host stage: builds the Debian package twice and demands the same
# bytes, checks it with lintian, appstreamcli and desktop-file-validate,
# then installs it with dpkg as a user would, runs the real xscreensaver,
# MATE's screen saver, AppStream's catalogue and the settings window
# against what it installed, and removes it again, checking nothing is left.
#
# The install happens in a private mount namespace whose /usr, /etc and
# /var are overlays on a throwaway tmpfs: the system's own packages and
# dpkg's database are never touched, so the stage runs whether or not the
# package is installed system-wide, and two checkouts can run it at once.
# Both are tried too: the install stage of two clones at the same time, and
# once more with another build of the package installed "system-wide" (in
# an outer namespace of the same kind), where the release build's
# xscreensaver test must pass as well. Making the namespaces needs root
# (CI runs as root; elsewhere sudo).
#   test-host.sh                       the whole stage
#   test-host.sh --install-stage DEB   only the install, run and removal
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

# Every mount from here on is this namespace's alone; the tmpfs on the
# scratch folder goes with the namespace, the caller removes the folder.
overlay_system() {
  local scratch=$1 dir
  mount -t tmpfs -o mode=755 kelvanto-host "$scratch"
  for dir in usr etc var; do
    mkdir -p "$scratch/$dir/upper" "$scratch/$dir/work"
    mount -t overlay overlay -o "lowerdir=/$dir,upperdir=$scratch/$dir/upper,workdir=$scratch/$dir/work" "/$dir"
  done
}
# in_namespace MODE DEB: this script in MODE in a mount namespace of its own.
in_namespace() {
  local scratch status=0
  scratch=$(mktemp -d /tmp/kelvanto-host.XXXXXX)
  unshare --mount --propagation private bash "$root/scripts/test-host.sh" "$1" "$2" "$scratch" || status=$?
  rmdir "$scratch"
  return $status
}

case "${1:-}" in
  --with-preinstalled)
    in_namespace --preinstalled "$2"
    exit ;;
  --install-stage)
    in_namespace --in-namespace "$2"
    exit ;;
  --in-namespace)
    overlay_system "$3"
    exec bash "$root/scripts/test-host.sh" --installed "$2" ;;
  --preinstalled)
    # The system as a user's would be after installing an older build.
    overlay_system "$3"
    dpkg -i "$2" > /dev/null 2>&1 || fail "the package does not install system-wide"
    printf 'an older build' >> /usr/bin/kelvanto
    log=$(mktemp /tmp/kelvanto-preinstalled.XXXXXX)
    bash tests/cli/xscreensaver.sh "$KELVANTO_RELEASE_BINARY" "$root" > "$log" 2>&1 ||
      { cat "$log"; rm -f "$log"; fail "with the package installed, the release build's xscreensaver test fails"; }
    rm -f "$log"
    exec bash "$root/scripts/test-host.sh" --install-stage "$2" ;;
esac

if [ "${1:-}" != "--installed" ]; then
  bash scripts/setup.sh linux host
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

  # The release build's binary is what the package's bouts are held to;
  # scripts/test.sh has built it already.
  if [ ! -x build/src/kelvanto ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
    cmake --build build --target kelvanto > /dev/null
  fi
  bash scripts/build-deb.sh build/deb > /dev/null
  arch=$(dpkg --print-architecture)
  version=$(sed -n 's/^project(kelvanto VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  [ "$(dpkg-parsechangelog -S Version)" = "$version" ] ||
    fail "debian/changelog is at $(dpkg-parsechangelog -S Version), the project at $version"
  deb=$root/build/deb/kelvanto_${version}_$arch.deb
  [ -f "$deb" ] || fail "no $deb: $(ls build/deb)"
  echo "package: $deb"

  # Reproducible: a second build of the same commit, elsewhere, gives the
  # same bytes.
  bash scripts/build-deb.sh build/deb-again > /dev/null
  cmp "$deb" "build/deb-again/$(basename "$deb")" ||
    fail "two builds of the package differ (diffoscope build/deb build/deb-again shows how)"
  rm -rf build/deb-again

  lintian_status=0
  lintian --pedantic --display-info --fail-on error,warning "$deb" > build/deb/lintian.log 2>&1 || lintian_status=$?
  # As root it also says so on every run; the tags are what matters.
  grep -v "running with root privileges" build/deb/lintian.log || true
  [ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

  # Hardened as dpkg-buildflags makes it: PIE, BIND_NOW, a stack protector
  # and the fortified C library calls.
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  dpkg-deb -x "$deb" "$unpacked"
  binary=$unpacked/usr/bin/kelvanto
  readelf -h "$binary" | grep -q "DYN (Position-Independent Executable" || fail "the binary is not PIE"
  readelf -d "$binary" | grep -q "BIND_NOW" || fail "the binary is not linked with -z now"
  readelf -lW "$binary" | grep -q "GNU_RELRO" || fail "the binary has no RELRO segment"
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -q "__stack_chk_fail" <<< "$symbols" || fail "the binary has no stack protector"
  grep -q "__snprintf_chk" <<< "$symbols" || fail "the binary's C library calls are not fortified"
  # The settings window's module as well.
  while IFS= read -r -d '' elf; do
    readelf -d "$elf" | grep -q "BIND_NOW" || fail "${elf#"$unpacked"} is not linked with -z now"
    readelf -lW "$elf" | grep -q "GNU_RELRO" || fail "${elf#"$unpacked"} has no RELRO segment"
  done < <(find "$unpacked/usr/lib" -name '*.so' -print0)

  # The saver links none of FFmpeg's libraries; its clip encoder module
  # does, so the shared-library scan makes them the package's dependencies.
  if readelf -d "$binary" | grep -E 'NEEDED.*lib(av|sw)[a-z]*\.so'; then fail "the binary links FFmpeg"; fi
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libavcodec libavformat libavutil libswscale libswresample; do
    grep -qE "(^|, )$library[0-9]+ " <<< "$depends" || fail "the package does not depend on $library: $depends"
  done

  # Software centres and menus: the metainfo passes the strictest check
  # (only the note that the maker's domain is not a known one remains), the
  # desktop entries pass theirs.
  metainfo=$unpacked/usr/share/metainfo/example.drelix.kelvanto.metainfo.xml
  appstreamcli validate --pedantic --no-net "$metainfo" > build/deb/appstream.log 2>&1 ||
    { cat build/deb/appstream.log; fail "appstreamcli rejects the metainfo"; }
  if grep -E '^[EWP]:' build/deb/appstream.log; then fail "appstreamcli has remarks on the metainfo"; fi
  for entry in applications/kelvanto.desktop applications/kelvanto-settings.desktop \
               applications/screensavers/kelvanto.desktop; do
    out=$(desktop-file-validate "$unpacked/usr/share/$entry" 2>&1 | grep -v ': hint: ' || true)
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    grep -qx "Icon=kelvanto" "$unpacked/usr/share/$entry" || fail "$entry has no Icon=kelvanto"
  done
  for size in 16 24 32 48 64 128 256; do
    icon=$unpacked/usr/share/icons/hicolor/${size}x$size/apps/kelvanto.png
    [ "$(identify -format '%wx%h' "$icon" 2> /dev/null)" = "${size}x$size" ] || fail "no ${size}-pixel icon"
  done
  [ -s "$unpacked/usr/share/doc/kelvanto/THIRD-PARTY-NOTICES.txt" ] || fail "no third-party notices"
  grep -q "stb_image_write" "$unpacked/usr/share/doc/kelvanto/copyright" || fail "the copyright file omits stb"

  # A package that changes nothing outside its own files: no maintainer
  # scripts, no conffiles, so removing it touches no user or system settings.
  control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | xargs)
  [ "$control" = "control md5sums" ] || fail "control archive holds: $control"

  export KELVANTO_RELEASE_BINARY=$root/build/src/kelvanto
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo env "KELVANTO_RELEASE_BINARY=$KELVANTO_RELEASE_BINARY"); fi
  "${as_root[@]}" bash "$root/scripts/test-host.sh" --install-stage "$deb"

  # Two checkouts at once: the install stage of two clones side by side.
  if git rev-parse --git-dir > /dev/null 2>&1; then
    clones=$(mktemp -d /tmp/kelvanto-clones.XXXXXX)
    pids=()
    for n in 1 2; do
      git clone -q "$root" "$clones/$n"
      "${as_root[@]}" bash "$clones/$n/scripts/test-host.sh" --install-stage "$deb" > "$clones/$n.log" 2>&1 &
      pids+=("$!")
    done
    failed=0
    for n in 1 2; do
      wait "${pids[$((n - 1))]}" || { failed=1; echo "clone $n:"; tail -n 20 "$clones/$n.log"; }
    done
    rm -rf "$clones"
    [ "$failed" -eq 0 ] || fail "the install stage of two clones at once failed"
    echo "host: two clones ran the install stage at once"
  fi

  # With another build of the package installed system-wide.
  "${as_root[@]}" bash "$root/scripts/test-host.sh" --with-preinstalled "$deb" > build/deb/preinstalled.log 2>&1 || { tail -n 20 build/deb/preinstalled.log; fail "the stage fails with the package installed"; }
  echo "host: the stage passes with the package installed system-wide"
  exit 0
fi

# --installed DEB: inside the namespace, as root.
deb=$2
mapfile -t files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|' | grep -v '/$')
workdir=$(mktemp -d)
settings_pid="" preview_pid=""
cleanup() {
  set +e
  [ -z "$settings_pid" ] || kill "$settings_pid" $preview_pid 2> /dev/null
  ! declare -F stop_xvfb > /dev/null || stop_xvfb
  rm -rf "$workdir"
}
trap cleanup EXIT

# dpkg alone, then apt for whatever dependency this machine lacks. Over an
# installed kelvanto of the same version this reinstalls it, as a user's
# upgrade would.
if ! dpkg -i "$deb" > "$workdir/dpkg.log" 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q -f --no-install-recommends \
    >> "$workdir/dpkg.log" 2>&1 || { cat "$workdir/dpkg.log"; fail "the package does not install"; }
fi
dpkg-query -W -f='${Status}' kelvanto | grep -q "install ok installed" || fail "kelvanto is not installed"

hack=/usr/libexec/xscreensaver/kelvanto
[ "$(readlink -f "$hack")" = /usr/bin/kelvanto ] || fail "$hack resolves to $(readlink -f "$hack")"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/kelvanto > "$workdir/packaged-binary"
cmp -s /usr/bin/kelvanto "$workdir/packaged-binary" || fail "the installed binary is not this package's"
# The hardened package build keeps the simulation's results: the same
# bouts as the release build (the summary line holds timings).
simulate() { "$1" --simulate 20000 --seed 5 | grep -v '"summary"'; }
[ "$(simulate /usr/bin/kelvanto | md5sum)" = "$(simulate "${KELVANTO_RELEASE_BINARY:-$root/build/src/kelvanto}" | md5sum)" ] ||
  fail "the packaged binary's bouts differ from the release build's"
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
# And a clip, through the installed clip encoder and FFmpeg's libraries.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 HOME=$workdir XDG_CONFIG_HOME=$workdir/config \
  XDG_STATE_HOME=$workdir/state MESA_SHADER_CACHE_DIR=$workdir/mesa \
  /usr/bin/kelvanto --record "$workdir/clip.mp4" --seconds 0.5 --size 160x90 --seed 1 || fail "the installed binary cannot record"
frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of default=nw=1:nk=1 "$workdir/clip.mp4")
[ "$frames" = 30 ] || fail "the installed binary's clip has $frames frames, not 30"
# What a software centre finds: the installed metainfo in AppStream's pool,
# by its full name and icon.
appstreamcli refresh-cache --force > "$workdir/appstream.log" 2>&1 || fail "appstreamcli refresh: $(cat "$workdir/appstream.log")"
appstreamcli get example.drelix.kelvanto > "$workdir/appstream-get.txt" 2>&1 || fail "AppStream does not know the saver"
grep -qx "Name: Kelvanto Dreams" "$workdir/appstream-get.txt" && grep -qx "Icon: kelvanto" "$workdir/appstream-get.txt" ||
  fail "AppStream lists: $(cat "$workdir/appstream-get.txt")"
for mod in /usr/share/kelvanto/mods/*.kvd; do
  /usr/bin/kelvanto --check-arena "$mod" > /dev/null || fail "the example mod $mod does not build"
done

source tests/cli/lib/xvfb.sh
start_xvfb 1280x900x24

# The settings window of the installed program: its mod chooser opens in
# the example mods, so their names alone pick one.
export XDG_CONFIG_HOME=$workdir/config XDG_STATE_HOME=$workdir/state HOME=$workdir
(cd / && exec /usr/bin/kelvanto -c 2> "$workdir/settings-window.log") &
settings_pid=$!
wid=""
for _ in $(seq 300); do
  wid=$(xdotool search --onlyvisible --name "Configure Kelvanto Dreams Screensaver" 2> /dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "the installed settings window did not open: $(cat "$workdir/settings-window.log")"
sleep 1.5
xdotool mousemove --window "$wid" 100 340 click 1
for _ in $(seq 50); do xdotool search --onlyvisible --name "Choose an arena mod file" > /dev/null 2>&1 && break; sleep 0.1; done
sleep 1
xdotool type --delay 100 stairs.kvd
sleep 0.5
xdotool key Return
for _ in $(seq 100); do kill -0 "$settings_pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$settings_pid" 2> /dev/null && { import -window root "$workdir/chooser.png"; fail "the chooser did not pick stairs.kvd"; }
settings_pid=""
[ "$(cat "$workdir/config/Drelix/Kelvanto/modfile" 2>&1)" = /usr/share/kelvanto/mods/stairs.kvd ] ||
  fail "the chooser did not open in the example mods: stored $(cat "$workdir/config/Drelix/Kelvanto/modfile" 2>&1)"
unset XDG_CONFIG_HOME XDG_STATE_HOME

# MATE's screen saver lists the entries in applications/screensavers: with
# ours chosen, activating it shows the show, and deactivating ends it.
mate_home=$workdir/mate-home
mkdir -p "$mate_home"
HOME=$mate_home XDG_CONFIG_HOME=$mate_home/config XDG_STATE_HOME=$mate_home/state \
  dbus-run-session -- bash -c '
    gsettings set org.mate.screensaver mode single
    gsettings set org.mate.screensaver themes "[\"screensavers-kelvanto\"]"
    gsettings set org.mate.screensaver lock-enabled false
    mate-screensaver --no-daemon --debug > "$1/mate-screensaver.log" 2>&1 &
    daemon=$!
    for _ in $(seq 50); do mate-screensaver-command --query > /dev/null 2>&1 && break; sleep 0.1; done
    mate-screensaver-command --activate > /dev/null
    shown=0
    for _ in $(seq 60); do
      sleep 0.5
      import -window root "$1/mate.png" 2> /dev/null || continue
      python3 "$2/tests/cli/lib/scene_parts.py" "$1/mate.png" | awk "{ exit !(\$2 > 0.10 && \$4 > 0.003 && \$6 > 0.003) }" &&
        { shown=1; break; }
    done
    mate-screensaver-command --deactivate > /dev/null
    sleep 1
    kill "$daemon" 2> /dev/null
    wait "$daemon" 2> /dev/null
    [ "$shown" -eq 1 ]
  ' mate "$workdir" "$root" 2> "$workdir/mate-session.log" || fail "MATE's screen saver does not show the saver: $(grep -m 3 -i "kelvanto\|error" "$workdir/mate-screensaver.log")"
grep -q "Setting command for job: 'kelvanto --root'" "$workdir/mate-screensaver.log" ||
  fail "MATE's screen saver did not run kelvanto --root"
grep -q "Job died" "$workdir/mate-screensaver.log" || fail "the saver did not end when MATE's screen saver was deactivated"

# xscreensaver-settings reads every description at start and complains on
# stderr about any it cannot use; ours must give no complaint. It lists the
# saver by the full name of the README's programs line. It refuses to run
# as root, like xscreensaver.
settings_home=$workdir/settings-home
mkdir -p "$settings_home"
chmod 711 "$workdir"
programs=$(grep -m 1 -E '^[[:space:]]+GL:[[:space:]]+"Kelvanto Dreams"' README.md)
printf 'mode: one\nselected: 0\nprograms: %s\n\n' "${programs#"${programs%%[![:space:]]*}"}" > "$settings_home/.xscreensaver"
chown -R nobody:nogroup "$settings_home"
setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$settings_home" DISPLAY="$DISPLAY" \
  xscreensaver-settings > "$workdir/settings.log" 2>&1 &
settings_pid=$!
for _ in $(seq 200); do
  xdotool search --onlyvisible --name Kelvanto > /dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name Kelvanto > /dev/null 2>&1 || fail "xscreensaver-settings does not show the saver"
# Its preview runs the installed hack in a window of its own: the show must
# appear there.
preview_window=""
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
kill "$settings_pid" "$preview_pid" 2> /dev/null || true
wait "$settings_pid" 2> /dev/null || true
settings_pid="" preview_pid=""
stop_xvfb
if grep "kelvanto.xml" "$workdir/settings.log"; then fail "xscreensaver-settings rejects the description"; fi

# The real host: xscreensaver itself runs the installed hack.
echo "xscreensaver with the installed hack"
bash tests/cli/xscreensaver.sh "$hack" "$root" || fail "xscreensaver with the installed package failed"

dpkg -r kelvanto > "$workdir/dpkg.log" 2>&1 || { cat "$workdir/dpkg.log"; fail "dpkg -r failed"; }
status=$(dpkg-query -W -f='${Status}' kelvanto 2> /dev/null || true)
case $status in
  "" | *not-installed*) ;;
  *) fail "after dpkg -r the package is still \"$status\"" ;;
esac
for f in "${files[@]}"; do
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f is left after dpkg -r"
done
[ ! -d /usr/share/doc/kelvanto ] || fail "/usr/share/doc/kelvanto is left after dpkg -r"
echo "host: package reproducible, lintian, appstream and desktop entries clean, installed in a private namespace, run and removed (${#files[@]} files)"
