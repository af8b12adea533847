# The long tools show a progress line on stderr when it is a terminal (under
# a pseudo-terminal from script(1)), none when it is a pipe or a file, and
# their output is the same either way.
source "$(dirname "$0")/common.inc"
unset DISPLAY WAYLAND_DISPLAY || true
export SDL_VIDEODRIVER=offscreen

# Runs "$@" with stderr (and stdin) on a pseudo-terminal and stdout into
# $work/tty.out; what the terminal showed lands in $work/tty.log.
on_terminal() {
  local command
  command=$(printf '%q ' "$@")
  script -qefc "$command > $work/tty.out" "$work/tty.log" < /dev/null > /dev/null ||
    { cat "$work/tty.log"; fail "on a terminal: $*"; }
}

shows_bar() {  # shows_bar NAME: the last state drawn is the finished bar
  local last
  last=$(tr '\r' '\n' < "$work/tty.log" | grep -a '%' | tail -n 1)
  echo "$last" | grep -Eq '^100% \[#+\] +[0-9]+:[0-9]{2} elapsed +0:00 left' || fail "$1: last line '$last'"
  tr '\r' '\n' < "$work/tty.log" | grep -Eaq '^ *[0-9]{1,2}% \[#*\.+\]' || fail "$1: no bar before the end"
}

piped_quiet() {  # piped_quiet NAME: stderr got nothing
  [ ! -s "$work/pipe.err" ] || fail "$1 wrote to a piped stderr: $(cat "$work/pipe.err")"
}

# --simulate: the bout lines are the same, but for the measured speed.
on_terminal "$kelvanto" --simulate 3000 --seed 5
shows_bar --simulate
"$kelvanto" --simulate 3000 --seed 5 2> "$work/pipe.err" | cat > "$work/pipe.out"
piped_quiet --simulate
untimed() { sed -E 's/"ticksPerSecond":[0-9.]+,"wallSeconds":[0-9.]+//' "$1"; }
[ "$(untimed "$work/tty.out")" = "$(untimed "$work/pipe.out")" ] || fail "--simulate output differs on a terminal"
[ "$(wc -l < "$work/pipe.out")" -ge 1 ] || fail "--simulate wrote nothing"
# Bout lines on the terminal itself get no bar between them.
script -qefc "$(printf '%q ' "$kelvanto") --simulate 300 --seed 5" "$work/both.log" < /dev/null > /dev/null
! grep -aq 'elapsed' "$work/both.log" || fail "a bar among the bout lines on the terminal"

# --render-music: the same WAV.
on_terminal "$kelvanto" --render-music 20 --out "$work/tty.wav"
shows_bar --render-music
"$kelvanto" --render-music 20 --out "$work/pipe.wav" 2> "$work/pipe.err"
piped_quiet --render-music
cmp -s "$work/tty.wav" "$work/pipe.wav" || fail "--render-music wrote another WAV on a terminal"

# --frames: the same frames.
on_terminal "$kelvanto" --frames "$work/tty-frames" --ticks 240 --every 60 --size 64x36 --seed 5
shows_bar --frames
"$kelvanto" --frames "$work/pipe-frames" --ticks 240 --every 60 --size 64x36 --seed 5 2> "$work/pipe.err"
piped_quiet --frames
diff -r "$work/tty-frames" "$work/pipe-frames" > /dev/null || fail "--frames wrote other frames on a terminal"

# --record: the same clip.
on_terminal "$kelvanto" --record "$work/tty.mp4" --seconds 2 --size 64x36 --seed 5
shows_bar --record
"$kelvanto" --record "$work/pipe.mp4" --seconds 2 --size 64x36 --seed 5 2> "$work/pipe.err"
piped_quiet --record
cmp -s "$work/tty.mp4" "$work/pipe.mp4" || fail "--record made another clip on a terminal"
echo ok
