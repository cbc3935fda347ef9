#!/usr/bin/env bash
# The cost of the clock heard through a sound server, on each kind of server side by side:
# PulseAudio and PipeWire's PulseAudio service (tests/e2e/lib/sound_server.sh), each instance
# private, with a null sink that suspends when idle as a desktop's does. In one window of
# SECONDS, for each kind, three clocks each on a server of its own: with its ticks on,
# `NT`, and `NC NT`; for each, the clock's CPU (% of a core, all threads), voluntary wake-ups
# per second (all threads) and peak RSS, and its server's processes' CPU and wake-ups (the
# server, and for PipeWire its session manager). Beside them, without a server: the clock with
# RODEV_EZAVU_SOUND=off, with no device at all (the timer stand-in) and `tty-clock -s -c`.
#
# Then, on each kind, short runs that are recorded, so that their recorders cost nothing in
# the window: the offset between the screen and the sound for ticks (the sink's monitor and
# the pane's output stamped on arrival), a quarter chime (its offset and each note's onset
# from its moment), and ticks through ALSA (its pulse plugin into the same server). Last, the
# floor: the tick alone through each path (rodev-tick-probe, built beside the binary). The wall
# clock of the clocks is moved with libfaketime so that no chime falls in the window.
# It prints figures; it does not judge them.
#
# usage: bench/sound_cost.sh BINARY SECONDS [KIND...]   (default: every kind installed)
set -u
binary=${1:?usage: $0 BINARY SECONDS [KIND...]}
seconds=${2:?usage: $0 BINARY SECONDS [KIND...]}
shift 2
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
here=$(cd "$(dirname "$0")" && pwd)
lib=$here/../tests/e2e/lib
source "$lib/sound_server.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/rodev-sound-cost.XXXXXX")
socket=rodev-sound-cost-$$
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
recorder_pid=
servers=()
cleanup() {
  tmux_ kill-server > /dev/null 2>&1
  [[ -n $recorder_pid ]] && pkill -P "$recorder_pid" > /dev/null 2>&1
  local server
  for server in "${servers[@]}"; do kill "$server" 2> /dev/null; done
  for server in "${servers[@]}"; do wait "$server" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

kinds=("$@")
if ((${#kinds[@]} == 0)); then
  for kind in pulseaudio pipewire; do sound_server_usable "$kind" && kinds+=("$kind"); done
fi
for kind in "${kinds[@]}"; do
  sound_server_usable "$kind" || { echo "$kind is not installed" >&2; exit 1; }
done
((${#kinds[@]} > 0)) || { echo "no sound server is installed" >&2; exit 1; }
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
[[ -n $faketime_library ]] || { echo "libfaketime is needed (Debian: faketime)" >&2; exit 1; }
command -v tty-clock > /dev/null || echo "tty-clock not installed: its row is left out"
printf 'autospawn = no\n' > "$work/client.conf"
clock_env="LD_PRELOAD=$faketime_library"

# serve KIND NAME: a private server of KIND in a subshell that keeps it until the subshell is
# ended; its pids land in $work/NAME/pids and the settings of its clients in $work/NAME/env.
serve() {
  local kind=$1 dir=$work/$2
  mkdir -p "$dir"
  (
    sleeper=
    trap '[[ -n $sleeper ]] && kill "$sleeper"; sound_server_stop; exit 0' TERM
    sound_server_start "$kind" "$dir/server" suspend || exit 1
    sound_server_env > "$dir/env.part"
    echo "${sound_server_pids[*]}" > "$dir/pids"
    mv "$dir/env.part" "$dir/env"
    sleep infinity &
    sleeper=$!
    wait "$sleeper"
  ) &
  servers+=($!)
  local tries
  for ((tries = 0; tries < 150; tries++)); do
    [[ -s $dir/env ]] && return 0
    sleep 0.1
  done
  echo "the $kind server for $2 would not start" >&2
  exit 1
}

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

# Sums over every thread of the processes named: "schedstat_ns voluntary_switches".
threads_of() {
  local pid run=0 switches=0 task ns
  for pid in "$@"; do
    for task in /proc/"$pid"/task/*; do
      read -r ns _ < "$task/schedstat" 2> /dev/null || continue
      run=$((run + ns))
      switches=$((switches + $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2> /dev/null || echo 0)))
    done
  done
  echo "$run $switches"
}

# The sink's monitor of the server whose settings are ENV into $work/rec.raw, stamped in
# $work/rec.stamps, until stop_recording.
record() {
  (env $1 parec --device=rodev_sink.monitor --format=s16le --rate=48000 --channels=1 \
    --latency-msec=5 --raw 2> /dev/null |
    python3 "$here/../scripts/stamped_capture.py" "$work/rec.raw" "$work/rec.stamps" 960) 2> /dev/null &
  recorder_pid=$!
}
stop_recording() {
  pkill -P "$recorder_pid" 2> /dev/null
  wait "$recorder_pid" 2> /dev/null
  recorder_pid=
}

fake_at() { echo "FAKETIME='@2024-03-05 $1'"; }
# cost LABEL SECONDS BEFORE AFTER [PEAK_KIB]: one row of the table.
cost() {
  local r0 w0 r1 w1
  read -r r0 w0 <<< "$3"
  read -r r1 w1 <<< "$4"
  awk -v l="$1" -v r=$((r1 - r0)) -v w=$((w1 - w0)) -v s="$2" -v m="${5:--}" 'BEGIN {
    printf "%-34s %12.4f %14.2f %12s\n", l, 100 * r / 1e9 / s, w / s, (m == "-" ? "-" : sprintf("%.1f MiB", m / 1024)) }'
}

# The window: every kind's three clocks, each on its own server, and the rows without one.
declare -A label switches
label[ticks]="ticks on" switches[ticks]=
label[nt]=NT switches[nt]=NT
label[nc_nt]="NC NT" switches[nc_nt]="NC NT"
clocks=()
for kind in "${kinds[@]}"; do
  for run in ticks nt nc_nt; do
    serve "$kind" "${kind}_$run"
    start "${kind}_$run" "$(cat "$work/${kind}_$run/env") $clock_env $(fake_at 10:20:02)" "$binary" ${switches[$run]}
    clocks+=("${kind}_$run")
  done
done
start sound_off "$clock_env $(fake_at 10:20:02) RODEV_EZAVU_SOUND=off" "$binary"
start no_device "$clock_env $(fake_at 10:20:02) PULSE_SERVER=unix:$work/none \
PULSE_CLIENTCONFIG=$work/client.conf RODEV_EZAVU_AUDIO_DEVICE=rodev_no_such_device" "$binary"
others=(sound_off no_device)
command -v tty-clock > /dev/null && start tty_clock "" tty-clock -s -c && others+=(tty_clock)
sleep 3.5  # past the start-up tunes

declare -A before after peak
for name in "${clocks[@]}" "${others[@]}"; do before[$name]=$(threads_of "$(cat "$work/$name.pid")"); done
for name in "${clocks[@]}"; do before[server_$name]=$(threads_of $(cat "$work/$name/pids")); done
sleep "$seconds"
for name in "${clocks[@]}" "${others[@]}"; do
  pid=$(cat "$work/$name.pid")
  after[$name]=$(threads_of "$pid")
  peak[$name]=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
done
for name in "${clocks[@]}"; do after[server_$name]=$(threads_of $(cat "$work/$name/pids")); done
tmux_ kill-server > /dev/null 2>&1

echo "window of $seconds s, load average $(cut -d' ' -f1-3 /proc/loadavg), binary $binary"
printf '%-34s %12s %14s %12s\n' "" "CPU % core" "wake-ups/s" "peak RSS"
for kind in "${kinds[@]}"; do
  for run in ticks nt nc_nt; do
    name=${kind}_$run
    cost "$kind: rodev-ezavu ${label[$run]}" "$seconds" "${before[$name]}" "${after[$name]}" "${peak[$name]}"
    cost "$kind: its server, ${label[$run]}" "$seconds" "${before[server_$name]}" "${after[server_$name]}"
  done
done
for name in "${others[@]}"; do
  case $name in
    sound_off) row="RODEV_EZAVU_SOUND=off" ;;
    no_device) row="no device (timer)" ;;
    tty_clock) row="tty-clock -s -c" ;;
  esac
  cost "$row" "$seconds" "${before[$name]}" "${after[$name]}" "${peak[$name]}"
done

# short_run ENV NAME LABEL TIME SECONDS [SETTINGS]: the clock alone in pane NAME on the server
# whose settings are ENV, its wall clock at TIME, recorded with its pane for SECONDS; prints
# its cost and the offsets under LABEL. The recording stays in $work/rec.raw.
short_run() {
  local server_env=$1 name=$2 label=$3 time=$4 span=$5 settings=${6:-}
  tmux_ kill-server > /dev/null 2>&1
  rm -f "$work"/*.pid "$work"/rec.* "$work"/pane.*
  start "$name" "$server_env $clock_env $(fake_at "$time") $settings" "$binary"
  sleep 3.5
  record "$server_env"
  tmux_ pipe-pane -t "bench:$name" -o \
    "python3 $here/../scripts/stamped_capture.py $work/pane.out $work/pane.stamps"
  local pid before_run after_run
  pid=$(cat "$work/$name.pid")
  before_run=$(threads_of "$pid")
  sleep "$span"
  after_run=$(threads_of "$pid")
  tmux_ pipe-pane -t "bench:$name"
  tmux_ kill-server > /dev/null 2>&1
  stop_recording
  cost "$label, $span s" "$span" "$before_run" "$after_run"
  python3 "$here/../scripts/sound_offsets.py" "$work/rec.raw" "$work/rec.stamps" "$work/pane.out" \
    "$work/pane.stamps" "$label: "
}

quarter_chime=988/397,880/397,784/397,587/397,0/399
for kind in "${kinds[@]}"; do
  echo "recorded short runs on $kind (CPU % of a core, wake-ups/s; offsets screen to sound)"
  serve "$kind" "${kind}_short"
  server_env=$(cat "$work/${kind}_short/env")
  short_run "$server_env" ticks "$kind: ticks" 10:20:02 10
  # A quarter chime: the clock started a few seconds before 10:15.
  short_run "$server_env" chime "$kind: quarter chime" 10:14:53 7
  python3 "$lib/recorded_tones.py" "$work/rec.raw" --expect "$quarter_chime" | sed "s/^/$kind: /"
  # Through ALSA (RODEV_EZAVU_AUDIO_DEVICE=pulse: ALSA's pulse plugin into the same server),
  # the path of a machine where ALSA's default leads to the server.
  short_run "$server_env" alsa "$kind: through ALSA" 10:20:02 10 RODEV_EZAVU_AUDIO_DEVICE=pulse

  # The floor: the tick alone through each path, in a window of its own.
  probe=$(dirname "$binary")/rodev-tick-probe
  if [[ -x $probe ]]; then
    declare -A probe_pid=()
    for path in server "alsa pulse" timer; do
      env $server_env "$probe" $path "$((seconds + 3))" &
      probe_pid[$path]=$!
    done
    sleep 2
    for path in "${!probe_pid[@]}"; do before[$path]=$(threads_of "${probe_pid[$path]}"); done
    sleep "$seconds"
    echo "$kind: the tick alone, rodev-tick-probe, window of $seconds s, load $(cut -d' ' -f1-3 /proc/loadavg)"
    for path in server "alsa pulse" timer; do
      pid=${probe_pid[$path]}
      cost "$kind: probe $path" "$seconds" "${before[$path]}" "$(threads_of "$pid")" \
        "$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")"
    done
    wait "${probe_pid[@]}"
  else
    echo "no rodev-tick-probe beside the binary: the floor is left out"
  fi
done
