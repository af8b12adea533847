#!/usr/bin/env bash
# Installs the Debian packages a part of the work needs; with no argument,
# everything the builds, the tests and the tools need.
#   setup.sh [linux] [windows] [web] [host] [wayland] [bench] [all]
#     linux    the Linux build (FFmpeg's libraries for --record), its unit,
#              command-line and image tests (ffmpeg and ffprobe check the
#              clips), the sanitizer and fuzz builds, and the title bar of
#              the saver's window where the compositor leaves it to the
#              program (GNOME on Wayland)
#     windows  the mingw-w64 cross build, wine to run it, NSIS for the installer
#     web      Emscripten and Chromium for the browser build and its tests
#     host     xscreensaver, a PulseAudio server, the Debian packaging tools
#              and git (a checkout's package is dated by its last commit, and
#              two clones of it are tried side by side)
#     wayland  the desktops the saver and its idle watcher are tried under:
#              sway, swayidle and grim, GNOME's mutter, KDE's KWin, xscreensaver, and
#              what the test session needs (a session bus, python3-gi)
#     bench    what the benchmarks compare against
# Safe to run again: packages already installed are skipped.
set -euo pipefail

linux=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libx11-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  xvfb xauth x11-utils xdotool imagemagick
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libgsm1-dev sox libgtk-3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libopenmpt-dev openmpt123 libxmp-dev
  libglib2.0-dev libwayland-dev wayland-protocols plasma-wayland-protocols libxss-dev
  libdecor-0-plugin-1-cairo
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  python3
)
windows=(g++-mingw-w64-x86-64-posix googletest cmake ninja-build wine64 wine nsis fonts-liberation libstb-dev xvfb xauth xdotool imagemagick)
web=(emscripten node-acorn nodejs chromium fonts-liberation fonts-dejavu-core imagemagick python3)
host=(xscreensaver xscreensaver-gl mate-screensaver dbus-x11 lintian dpkg-dev debhelper fakeroot file man-db appstream desktop-file-utils binutils xvfb xauth xdotool imagemagick git
  pulseaudio pulseaudio-utils)
wayland=(sway swayidle grim xwayland mutter kwin-wayland dbus dbus-bin python3-gi libdecor-0-plugin-1-cairo
  xscreensaver xscreensaver-gl systemd xvfb xauth xdotool x11-utils imagemagick procps)
bench=(libbullet-dev)

web_wanted=0
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(all)
packages=()
for group in "${groups[@]}"; do
  case "$group" in
    linux) packages+=("${linux[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    web) packages+=("${web[@]}"); web_wanted=1 ;;
    host) packages+=("${host[@]}") ;;
    wayland) packages+=("${wayland[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    all) packages+=("${linux[@]}" "${windows[@]}" "${web[@]}" "${host[@]}" "${wayland[@]}" "${bench[@]}"); web_wanted=1 ;;
    *) echo "setup.sh: unknown group: $group (linux, windows, web, host, wayland, bench, all)" >&2; exit 2 ;;
  esac
done

# The web tests' packages come from npm (below). Some Node builds bring
# their own npm, which Debian's npm package would conflict with.
if [ "$web_wanted" -eq 1 ] && ! command -v npm > /dev/null; then packages+=(npm); fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  # A Debian installed with a root password has no sudo: say what to run
  # instead of failing on a command that is not there.
  if [ ${#sudo_cmd[@]} -gt 0 ] && ! command -v sudo > /dev/null; then
    again=$(printf '%q ' bash "$(cd "$(dirname "$0")" && pwd)/setup.sh" "$@")
    echo "setup.sh: ${#missing[@]} of the Debian packages needed are not installed; installing them needs root, and sudo is not installed." >&2
    echo "Install them as root first:  su -c '${again% }'" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends $(printf '%s\n' "${missing[@]}" | sort -u)
fi

# The web tests drive Chromium through puppeteer-core from npm: fetched
# here with everything else, so the tests themselves need no network. The
# copy of the lock file in node_modules says the packages are still the
# ones it names.
if [ "$web_wanted" -eq 1 ]; then
  web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.kelvanto-lock.json"; then
    (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error > /dev/null)
    cp "$web_tests/package-lock.json" "$web_tests/node_modules/.kelvanto-lock.json"
  fi
fi
