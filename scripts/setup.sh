#!/usr/bin/env bash
# Installs the Debian packages a part of the work needs; with no argument,
# everything the builds, the tests and the tools need.
#   setup.sh [linux] [windows] [web] [host] [wayland] [bench] [all]
#     linux    the Linux build, its unit, command-line and image tests, the
#              sanitizer and fuzz builds
#     windows  the mingw-w64 cross build, wine to run it, NSIS for the installer
#     web      Emscripten and Chromium for the browser build and its tests
#     host     xscreensaver and the Debian packaging tools
#     wayland  the desktops the saver and its idle watcher are tried under:
#              sway, swayidle and grim, GNOME's mutter, xscreensaver, and
#              what the test session needs (a session bus, python3-gi)
#     bench    what the benchmarks compare against
# Safe to run again: packages already installed are skipped.
set -euo pipefail

linux=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  xvfb xauth x11-utils xdotool imagemagick
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libgsm1-dev sox libgtk-3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libopenmpt-dev openmpt123 libxmp-dev
  libglib2.0-dev libwayland-dev wayland-protocols plasma-wayland-protocols libxss-dev
  python3
)
windows=(g++-mingw-w64-x86-64-posix googletest cmake ninja-build wine64 wine nsis fonts-liberation libstb-dev xvfb xauth xdotool imagemagick)
web=(emscripten node-acorn nodejs chromium fonts-liberation fonts-dejavu-core imagemagick python3)
host=(xscreensaver xscreensaver-gl lintian dpkg-dev fakeroot file man-db xvfb xauth xdotool imagemagick)
wayland=(sway swayidle grim xwayland mutter dbus dbus-bin python3-gi libdecor-0-plugin-1-cairo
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

# The web tests install puppeteer-core with npm. Some Node builds bring
# their own npm, which Debian's npm package would conflict with.
if [ "$web_wanted" -eq 1 ] && ! command -v npm > /dev/null; then packages+=(npm); fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends $(printf '%s\n' "${missing[@]}" | sort -u)
fi
