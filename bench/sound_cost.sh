#!/usr/bin/env bash
# The cost of a silent clock with its ticks on, heard through a sound server, beside its peers:
# the clock as started by default (ticks through a private PulseAudio daemon's null sink),
# `rodev-ezavu NC NT` and `tty-clock -s -c`, each in an 80x25 tmux pane, measured in the same
# window of SECONDS. For each: CPU (% of a core, all threads), voluntary wake-ups per second
# (all threads), peak RSS. Then the offset between the screen and the sound: the sink's
# monitor recorded with arrival stamps, the pane's output stamped the same way, for the ticks
# of the window and, in a second short run, a quarter chime's first note. Also the clock with
# RODEV_EZAVU_SOUND=off and with no device at all (the timer stand-in), and a short run through
# ALSA (its pulse plugin into the same server), the path of a machine without a server. The
# wall clock of the clocks is moved with libfaketime so that no chime falls in the window.
# It prints figures; it does not judge them.
#
# usage: bench/sound_cost.sh BINARY SECONDS
set -u
binary=${1:?usage: $0 BINARY SECONDS}
seconds=${2:?usage: $0 BINARY SECONDS}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/sound_server.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/rodev-sound-cost.XXXXXX")
socket=rodev-sound-cost-$$
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
recorder_pid=
cleanup() {
  tmux_ kill-server > /dev/null 2>&1
  [[ -n $recorder_pid ]] && pkill -P "$recorder_pid" > /dev/null 2>&1
  sound_server_stop
  rm -rf "$work"
}
trap cleanup EXIT

faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
[[ -n $faketime_library ]] || { echo "libfaketime is needed (Debian: faketime)" >&2; exit 1; }
command -v tty-clock > /dev/null || echo "tty-clock not installed: its row is left out"
sound_server_start "$work/server" || { echo "the PulseAudio daemon would not start" >&2; exit 1; }
printf 'autospawn = no\n' > "$work/client.conf"
server_env="PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native PULSE_CLIENTCONFIG=$work/client.conf \
XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR HOME=$HOME"
clock_env="LD_PRELOAD=$faketime_library"

# start NAME ENV COMMAND...: a pane of its own running COMMAND with the settings ENV (shell
# words); its pid lands in $work/NAME.pid.
start() {
  local name=$1 env=$2
  shift 2
  printf 'echo $$ > %s/%s.pid\nexport TERM=tmux-256color LANG=C.UTF-8 %s\nexec %s\n' \
    "$work" "$name" "$env" "$*" > "$work/$name.sh"
  if tmux_ has-session 2> /dev/null; then
    tmux_ new-window -d -t bench -n "$name" "sh $work/$name.sh"
  else
    tmux_ start-server \; set-option -g status off \; new-session -d -s bench -n "$name" \
      -x 80 -y 25 "sh $work/$name.sh"
  fi
  local i
  for ((i = 0; i < 100; i++)); do [[ -s $work/$name.pid ]] && break; sleep 0.05; done
}

# Sums over every thread of process $1: "schedstat_ns voluntary_switches".
threads_of() {
  local pid=$1 run=0 switches=0 task
  for task in /proc/"$pid"/task/*; do
    read -r ns _ < "$task/schedstat" 2> /dev/null || continue
    run=$((run + ns))
    switches=$((switches + $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2> /dev/null || echo 0)))
  done
  echo "$run $switches"
}

# The sink's monitor into $work/rec.raw, stamped in $work/rec.stamps, until stop_recording.
record() {
  (parec --device=rodev_sink.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=5 \
    --raw 2> /dev/null | python3 "$here/../scripts/stamped_capture.py" "$work/rec.raw" \
    "$work/rec.stamps" 960) 2> /dev/null &
  recorder_pid=$!
}
stop_recording() {
  pkill -P "$recorder_pid" 2> /dev/null
  wait "$recorder_pid" 2> /dev/null
  recorder_pid=
}

names=()
launch() { names+=("$1"); start "$@"; }
fake_at() { echo "FAKETIME='@2024-03-05 $1'"; }

launch ticks "$server_env $clock_env $(fake_at 10:20:02)" "$binary"
launch nc_nt "$server_env $clock_env $(fake_at 10:20:02)" "$binary" NC NT
launch sound_off "$server_env $clock_env $(fake_at 10:20:02) RODEV_EZAVU_SOUND=off" "$binary"
launch no_device "$clock_env $(fake_at 10:20:02) PULSE_SERVER=unix:$work/none \
PULSE_CLIENTCONFIG=$work/client.conf RODEV_EZAVU_AUDIO_DEVICE=rodev_no_such_device" "$binary"
command -v tty-clock > /dev/null && launch tty_clock "" tty-clock -s -c
sleep 3.5  # past the start-up tunes

# The ticks run's sound and screen, stamped.
record
tmux_ pipe-pane -t bench:ticks -o "python3 $here/../scripts/stamped_capture.py $work/pane.out $work/pane.stamps"

declare -A before
for name in "${names[@]}"; do before[$name]=$(threads_of "$(cat "$work/$name.pid")"); done
server_before=$(threads_of "$sound_server_pid")
sleep "$seconds"
declare -A after peak
for name in "${names[@]}"; do
  pid=$(cat "$work/$name.pid")
  after[$name]=$(threads_of "$pid")
  peak[$name]=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
done
server_after=$(threads_of "$sound_server_pid")
tmux_ pipe-pane -t bench:ticks
stop_recording

echo "window of $seconds s, load average $(cut -d' ' -f1-3 /proc/loadavg), binary $binary"
printf '%-28s %12s %14s %12s\n' "" "CPU % core" "wake-ups/s" "peak RSS"
for name in "${names[@]}" server; do
  if [[ $name == server ]]; then
    read -r r0 w0 <<< "$server_before"; read -r r1 w1 <<< "$server_after"; rss=-
  else
    read -r r0 w0 <<< "${before[$name]}"; read -r r1 w1 <<< "${after[$name]}"; rss=${peak[$name]}
  fi
  case $name in
    ticks) label="rodev-ezavu (ticks on)" ;;
    nc_nt) label="rodev-ezavu NC NT" ;;
    sound_off) label="RODEV_EZAVU_SOUND=off" ;;
    no_device) label="no device (timer)" ;;
    tty_clock) label="tty-clock -s -c" ;;
    server) label="sound server (all clients)" ;;
  esac
  awk -v l="$label" -v r=$((r1 - r0)) -v w=$((w1 - w0)) -v s="$seconds" -v m="$rss" 'BEGIN {
    printf "%-28s %12.4f %14.2f %12s\n", l, 100 * r / 1e9 / s, w / s, (m == "-" ? "-" : sprintf("%.1f MiB", m / 1024)) }'
done
python3 "$here/../scripts/sound_offsets.py" "$work/rec.raw" "$work/rec.stamps" "$work/pane.out" \
  "$work/pane.stamps" "ticks window: " | grep ticks
tmux_ kill-server > /dev/null 2>&1

# The floor: the tick alone through each path (rodev-tick-probe, built beside the binary), in a
# window of its own.
probe=$(dirname "$binary")/rodev-tick-probe
if [[ -x $probe ]]; then
  declare -A probe_pid
  for path in server "alsa pulse" timer; do
    env $server_env "$probe" $path "$((seconds + 3))" &
    probe_pid[$path]=$!
  done
  sleep 2
  for path in "${!probe_pid[@]}"; do before[$path]=$(threads_of "${probe_pid[$path]}"); done
  sleep "$seconds"
  echo "the tick alone, rodev-tick-probe, window of $seconds s, load $(cut -d' ' -f1-3 /proc/loadavg)"
  for path in server "alsa pulse" timer; do
    pid=${probe_pid[$path]}
    read -r r1 w1 <<< "$(threads_of "$pid")"
    read -r r0 w0 <<< "${before[$path]}"
    rss=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
    awk -v l="probe: $path" -v r=$((r1 - r0)) -v w=$((w1 - w0)) -v s="$seconds" -v m="$rss" 'BEGIN {
      printf "%-28s %12.4f %14.2f %9.1f MiB\n", l, 100 * r / 1e9 / s, w / s, m / 1024 }'
  done
  wait "${probe_pid[@]}"
else
  echo "no rodev-tick-probe beside the binary: the floor is left out"
fi

# short_run NAME LABEL TIME SECONDS [SETTINGS]: the clock alone in pane NAME, its wall clock
# at TIME, recorded with its pane for SECONDS; prints its cost and the offsets under LABEL.
short_run() {
  local name=$1 label=$2 time=$3 span=$4 settings=${5:-}
  tmux_ kill-server > /dev/null 2>&1
  rm -f "$work"/*.pid "$work"/rec.* "$work"/pane.*
  names=()
  launch "$name" "$server_env $clock_env $(fake_at "$time") $settings" "$binary"
  sleep 3.5
  record
  tmux_ pipe-pane -t "bench:$name" -o \
    "python3 $here/../scripts/stamped_capture.py $work/pane.out $work/pane.stamps"
  local pid r0 w0 r1 w1
  pid=$(cat "$work/$name.pid")
  read -r r0 w0 <<< "$(threads_of "$pid")"
  sleep "$span"
  read -r r1 w1 <<< "$(threads_of "$pid")"
  tmux_ pipe-pane -t "bench:$name"
  stop_recording
  awk -v l="$label" -v r=$((r1 - r0)) -v w=$((w1 - w0)) -v s="$span" 'BEGIN {
    printf "%s, %d s: CPU %.4f%% of a core, %.2f wake-ups/s\n", l, s, 100 * r / 1e9 / s, w / s }'
  python3 "$here/../scripts/sound_offsets.py" "$work/rec.raw" "$work/rec.stamps" "$work/pane.out" \
    "$work/pane.stamps" "$label: "
}

# A quarter chime: the clock started a few seconds before 10:15.
short_run chime "quarter chime run" 10:14:53 7
# Through ALSA (RODEV_EZAVU_AUDIO_DEVICE=pulse: ALSA's pulse plugin into the same server), the
# path of a machine without a sound server.
short_run alsa "through ALSA" 10:20:02 10 RODEV_EZAVU_AUDIO_DEVICE=pulse
