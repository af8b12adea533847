# Sourced by the compositor tests: a desktop session of an unprivileged
# user (compositors refuse to run as root), with its own 0700 runtime
# directory, home and helpers to run programs in it.
#   session_begin           work directory, user, runtime directory
#   as_user CMD...          runs CMD as the session's user in the session
#   start_sway N WxH [SCALE]  sway nested on a private Xvfb, N outputs side by side
#   start_session_bus       a D-Bus session bus (dbus-run-session) for the session
#   stop_session            ends everything session_begin and start_* started
here_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here_lib/../../cli/lib/xvfb.sh"

session_begin() {
  session_dir=$(mktemp -d)
  chmod 755 "$session_dir"
  mkdir -p "$session_dir/runtime" "$session_dir/home" "$session_dir/out"
  chmod 700 "$session_dir/runtime"
  session_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$session_dir/runtime" "$session_dir/home" "$session_dir/out"
    session_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  session_env=(HOME="$session_dir/home" XDG_RUNTIME_DIR="$session_dir/runtime" PATH="${SESSION_PATH:-/usr/bin:/bin}"
    XDG_CONFIG_HOME="$session_dir/home/.config" XDG_STATE_HOME="$session_dir/home/.local/state"
    MESA_SHADER_CACHE_DIR="$session_dir/home/.mesa" SDL_AUDIODRIVER=dummy LP_NUM_THREADS="${LP_NUM_THREADS:-2}")
  session_pids=()
}

as_user() { "${session_user[@]}" env -i "${session_env[@]}" "$@"; }

# Runs CMD in the background as the user, its output in out/NAME.log;
# the pid is in $!.
as_user_bg() {
  local name=$1
  shift
  # A simple command, so $! is the program itself once setpriv and env
  # have exec'd it.
  "${session_user[@]}" env -i "${session_env[@]}" "$@" > "$session_dir/out/$name.log" 2>&1 &
  session_pids+=("$!")
}

start_sway() {
  local outputs=$1 size=$2 scale=${3:-1}
  local width=${size%x*} height=${size#*x}
  start_xvfb "$((width * outputs))x${height}x24"
  local config=$session_dir/sway.config
  : > "$config"
  for i in $(seq "$outputs"); do
    echo "output X11-$i resolution $size position $(((i - 1) * width / scale)) 0 scale $scale" >> "$config"
  done
  cat >> "$config" << 'CONFIG'
default_border none
focus_follows_mouse no
CONFIG
  chmod 644 "$config"
  as_user_bg sway env DISPLAY="$DISPLAY" WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS="$outputs" \
    sway -c "$config"
  sway_pid=$!
  for _ in $(seq 100); do [ -S "$session_dir/runtime/wayland-1" ] && break; sleep 0.1; done
  [ -S "$session_dir/runtime/wayland-1" ] || { cat "$session_dir/out/sway.log"; return 1; }
  session_env+=(WAYLAND_DISPLAY=wayland-1)
  local ipc
  for _ in $(seq 50); do ipc=$(ls "$session_dir/runtime"/sway-ipc.* 2> /dev/null) && break; sleep 0.1; done
  session_env+=(SWAYSOCK="$ipc")
  # Without a window manager on the Xvfb every output's window lies at
  # its top-left: put them side by side as the outputs are.
  local i=0 window first=""
  for window in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }' | sort); do
    xdotool windowmove "$window" "$((i * width))" 0
    [ -n "$first" ] || first=$window
    i=$((i + 1))
  done
  # The nested compositor reads the keyboard through its windows, so one of
  # them holds the X server's focus, as a nested desktop's window would;
  # without a window manager nothing else gives it.
  xdotool windowfocus "$first"
}

# The bus lasts as long as the command dbus-run-session runs: that command
# is ended last, and dbus-run-session then ends the bus and itself.
start_session_bus() {
  local out=$session_dir/out
  "${session_user[@]}" env -i "${session_env[@]}" dbus-run-session -- \
    sh -c "echo \$\$ > $out/bus.pid; echo \"\$DBUS_SESSION_BUS_ADDRESS\" > $out/bus; exec sleep 3600" \
    > "$out/bus.log" 2>&1 &
  bus_runner=$!
  for _ in $(seq 100); do [ -s "$out/bus" ] && break; sleep 0.05; done
  [ -s "$out/bus" ] || { cat "$out/bus.log"; return 1; }
  session_pids=("$(cat "$out/bus.pid")" "${session_pids[@]}")
  session_env+=(DBUS_SESSION_BUS_ADDRESS="$(cat "$out/bus")")
}

# Ends the session's programs in the order they are listed, the user's own
# first (they were started last).
stop_session() {
  local pid i
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do kill "${session_pids[i]}" 2> /dev/null || true; done
  for pid in "${session_pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  [ -z "${bus_runner:-}" ] || wait "$bus_runner" 2> /dev/null || true
  bus_runner=""
  stop_xvfb
  [ -z "${session_dir:-}" ] || rm -rf "$session_dir"
}

# running PID: the process is there and not a zombie.
running() { [ -e "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2> /dev/null; }
# shows_bout PNG: the picture holds the ring and both figures.
shows_bout() {
  python3 "$here_lib/../../cli/lib/scene_parts.py" "$1" | awk '{ exit !($2 > 0.10 && $4 > 0.003 && $6 > 0.003) }'
}
mean_of() { convert "$1" -format '%[fx:mean]' info:; }
# grab_bout OUTPUT NAME: a screenshot of the output that shows the bout,
# taken with the test's own grab OUTPUT NAME; the camera may turn away
# from a figure for a moment, so it tries for 10 s.
grab_bout() {
  for _ in $(seq 20); do
    grab "$1" "$2"
    shows_bout "$out/$2" && return 0
    sleep 0.5
  done
  fail "no bout on output $1: $(python3 "$here_lib/../../cli/lib/scene_parts.py" "$out/$2")"
}
