# scripts/setup.sh gets root for apt the way the machine allows: directly
# as root, through sudo, or, where sudo is not installed (a Debian set up
# with a root password), not at all: then it names the command to run as
# root and installs nothing.
source "$(dirname "$0")/common.inc"
source_dir=$2

# A PATH of stand-ins: every package reads as missing, and apt-get and
# sudo only note how they were called.
bin=$work/bin
mkdir "$bin"
for tool in bash dirname grep sort; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
printf '#!/bin/bash\nexit 1\n' > "$bin/dpkg-query"
printf '#!/bin/bash\necho "apt-get $1" >> "%s/calls"\n' "$work" > "$bin/apt-get"
printf '#!/bin/bash\necho "sudo $1" >> "%s/calls"\n"$@"\n' "$work" > "$bin/sudo.tool"
chmod +x "$bin/dpkg-query" "$bin/apt-get" "$bin/sudo.tool"

# uid|sudo|status|calls|message
cases=(
  "0|no|0|apt-get update,apt-get install|-"
  "1000|yes|0|sudo apt-get,apt-get update,sudo apt-get,apt-get install|-"
  "1000|no|1|-|su -c 'bash $source_dir/scripts/setup.sh linux'"
)
for entry in "${cases[@]}"; do
  IFS="|" read -r uid sudo want_status want_calls want_message <<< "$entry"
  printf '#!/bin/bash\necho %s\n' "$uid" > "$bin/id"
  chmod +x "$bin/id"
  rm -f "$bin/sudo" "$work/calls"
  [ "$sudo" = no ] || ln -s sudo.tool "$bin/sudo"
  status=0
  PATH=$bin bash "$source_dir/scripts/setup.sh" linux > "$work/out" 2> "$work/err" || status=$?
  calls=$(paste -sd, "$work/calls" 2> /dev/null || echo -)
  [ "$status" = "$want_status" ] || fail "uid $uid, sudo $sudo: status $status, expected $want_status: $(cat "$work/err")"
  [ "$calls" = "$want_calls" ] || fail "uid $uid, sudo $sudo: calls '$calls', expected '$want_calls'"
  [ "$want_message" = - ] || grep -qF "$want_message" "$work/err" ||
    fail "uid $uid, sudo $sudo: no '$want_message' in: $(cat "$work/err")"
done
echo "ok: setup.sh as root, through sudo, and without sudo"
