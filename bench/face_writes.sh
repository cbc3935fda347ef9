#!/usr/bin/env bash
# How the face reaches the terminal: write() calls and bytes to the terminal in one minute at
# the face (a minute's repaint and every second's update), counted by strace, in an 80x25 tmux
# pane and in a real xterm under a private X server (skipped when Xvfb or xterm is missing).
# It prints figures; it does not judge them.
#
# usage: bench/face_writes.sh [path/to/rodev-ezavu] [seconds]   (defaults: build/rodev-ezavu, 60)
set -u
binary=${1:-build/rodev-ezavu}
seconds=${2:-60}
[[ -x $binary ]] || { echo "not executable: $binary" >&2; exit 1; }
command -v strace > /dev/null || { echo "strace is needed" >&2; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
work=$(mktemp -d "${TMPDIR:-/tmp}/rodev-writes.XXXXXX")
socket="rodev-writes-$$"
xvfb_pid=
xterm_pid=
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_ kill-server 2> /dev/null
  [[ -n $xterm_pid ]] && kill "$xterm_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The command a terminal runs: the clock under strace, its writes to the terminal recorded.
cat > "$work/run.sh" << RUN
export LANG=C.UTF-8 LC_ALL=C.UTF-8 RODEV_EZAVU_CLOCK=private
exec strace -qq -e trace=write -e signal=none -o "\$1" '$binary' NC NT
RUN

# count TRACE: the writes to the terminal (fd 1) and their bytes so far.
count() { awk '/^write\(1,/ { n++; b += $NF } END { printf "%d %d\n", n, b }' "$1"; }

# measure NAME TRACE: waits past the title, then counts one window.
measure() {
  local name=$1 trace=$2 tries
  for ((tries = 0; tries < 100; tries++)); do [[ -s $trace ]] && break; sleep 0.05; done
  sleep 4 # past the title screen
  read -r writes_before bytes_before <<< "$(count "$trace")"
  sleep "$seconds"
  read -r writes_after bytes_after <<< "$(count "$trace")"
  printf '%-22s %4d writes %7d bytes in %ds\n' "$name" $((writes_after - writes_before)) \
    $((bytes_after - bytes_before)) "$seconds"
}

tmux_ start-server \; set-option -g status off \; new-session -d -x 80 -y 25 \
  "TERM=tmux-256color bash $work/run.sh $work/tmux.trace"
measure "tmux (tmux-256color)" "$work/tmux.trace" &
tmux_measure=$!

if command -v Xvfb > /dev/null && command -v xterm > /dev/null; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
  xvfb_pid=$!
  for ((tries = 0; tries < 100; tries++)); do [[ -s $work/display ]] && break; sleep 0.05; done
  DISPLAY=:$(cat "$work/display") TERM=xterm xterm -geometry 80x25 \
    -e env TERM=xterm bash "$work/run.sh" "$work/xterm.trace" > /dev/null 2>&1 &
  xterm_pid=$!
  measure "xterm (xterm)" "$work/xterm.trace"
else
  echo "xterm: skipped (Xvfb or xterm missing)"
fi
wait "$tmux_measure"
