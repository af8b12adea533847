# Sourced by the CLI tests that need a display: starts a private Xvfb and
# exports DISPLAY. Xvfb picks a free display itself (-displayfd), so tests
# running in parallel never race for one the way `xvfb-run -a` can.
# -noreset: without it the server resets whenever its last client leaves,
# and a client connecting during the reset fails.
#   start_xvfb [SIZE] [MORE XVFB ARGUMENTS, e.g. -screen 1 640x360x24]
start_xvfb() {
  local size=${1:-1280x720x24}
  shift || true
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$size" "$@" -nolisten tcp -noreset 3> "$fd_file" > /dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$fd_file" ] && break
    sleep 0.05
  done
  [ -s "$fd_file" ] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n 1 "$fd_file")"
  rm -f "$fd_file"
}
# Never fails: an EXIT trap that killed every job first may find the
# server gone already, and under set -e a failing kill there would turn a
# passing test into a failed one.
stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2> /dev/null || true
    wait "$xvfb_pid" 2> /dev/null || true
  fi
}
