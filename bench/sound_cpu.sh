#!/usr/bin/env bash
# CPU cost of the audio path: runs the clock for a while (60 s by default) with the seconds'
# ticks on, then with NT, each through ALSA into a private PulseAudio null sink, and prints the
# CPU seconds used by the clock (all its threads) and by the sound daemon in each run.
# Usage: bench/sound_cpu.sh /path/to/rodev-ezavu [seconds]
set -u
binary=${1:?usage: $0 /path/to/rodev-ezavu [seconds]}
seconds=${2:-60}
ticks_per_second=$(getconf CLK_TCK)

source "$(dirname "$0")/../tests/e2e/lib/sound_server.sh"
work=$(mktemp -d)
socket=rodev-bench-$$
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  sound_server_stop
  rm -rf "$work"
}
trap cleanup EXIT

sound_server_start pulseaudio "$work" || { echo "the PulseAudio daemon would not start" >&2; exit 1; }

# utime + stime of process $1, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# One run with the switches $1; prints the CPU seconds of the clock and of the daemon.
measure() {
  local switches=$1
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "env TERM=xterm-256color RODEV_EZAVU_AUDIO_DEVICE=pulse PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native '$binary' $switches"
  sleep 3  # past the start-up tune
  local pid
  pid=$(pgrep -n -f "^$binary")
  local clock0 daemon0 clock1 daemon1
  clock0=$(cpu_ticks "$pid"); daemon0=$(cpu_ticks "$sound_server_pid")
  sleep "$seconds"
  clock1=$(cpu_ticks "$pid"); daemon1=$(cpu_ticks "$sound_server_pid")
  tmux -L "$socket" send-keys Escape
  sleep 2
  tmux -L "$socket" kill-server >/dev/null 2>&1
  awk -v s="$switches" -v c=$((clock1 - clock0)) -v d=$((daemon1 - daemon0)) -v t="$ticks_per_second" -v n="$seconds" \
    'BEGIN { printf "%-10s clock %.2f s CPU (%.2f%%), sound daemon %.2f s CPU over %d s\n", s, c / t, 100 * c / t / n, d / t, n }'
}

measure "NC"
measure "NC NT"
