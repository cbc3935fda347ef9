# The cases of a sound server that hangs, shared by the sound_hang_*.sh scripts: the clock
# started against a server stopped with SIGSTOP, one stopped or gone mute mid-run, or a socket
# that takes every connection and never says a word, reached through the server's own
# protocol (ALSA's default behind it as the fall-back) and through ALSA's pulse plugin. In
# each case the title screen shows within 2 s and the face no more than 2 s later than with
# sound off (the start-up tune and a second's wait come first), the seconds advance, Escape
# ends the clock within 1.5 s with status 0 and SIGTERM with 143, and the terminal's modes are
# as before. Each case checks that its fault met the clock: a mid-run fault hits a clock that
# is connected, and a mute socket sees the clock's connection.
#
# Every clock runs on the private clock from 10:20:01 UTC (libfaketime), so no case meets the
# minute's turn, whose two one-second waits hold the face and the keys by design.
#
# Source after harness.sh, then call hang_cases_on_server KIND or hang_cases_on_mute_socket,
# and finish.
source "$harness_dir/sound_server.sh"

for tool in python3 pactl; do
  command -v "$tool" > /dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
[[ -n $faketime_library ]] || { echo "skipped: libfaketime is not installed"; exit 77; }
clock_prelude="RODEV_EZAVU_CLOCK=private TZ=UTC LD_PRELOAD=$faketime_library \
FAKETIME='@2024-03-05 10:20:01'"

mute_pid=
stop_mute_socket() {
  [[ -n $mute_pid ]] && kill "$mute_pid" 2> /dev/null && wait "$mute_pid" 2> /dev/null
  mute_pid=
}
trap 'stop_mute_socket; sound_server_stop; cleanup' EXIT

# start_mute_socket PATH: a socket at PATH that takes every connection, notes it in
# $work/mute_connections, and never says a word.
start_mute_socket() {
  rm -f "$1" "$work/mute_connections"
  python3 - "$1" "$work/mute_connections" << 'PY' &
import socket, sys
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(sys.argv[1])
listener.listen(64)
held = []
while True:
    held.append(listener.accept()[0])
    with open(sys.argv[2], "a") as log:
        log.write("connected\n")
PY
  mute_pid=$!
  poll_until 5 test -S "$1" || fail "the mute socket did not open"
}
mute_connections() {
  if [[ -f $work/mute_connections ]]; then wc -l < "$work/mute_connections"; else echo 0; fi
}

# sleep_until_ms INSTANT: sleeps until the instant of now_ms given.
sleep_until_ms() {
  local left=$(($1 - $(now_ms)))
  ((left > 0)) && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
  return 0
}

# The settings of each path: the server's own protocol, or ALSA's pulse plugin.
path_settings() {
  case $1 in
    server) echo "PULSE_SERVER=$PULSE_SERVER" ;;
    plugin) echo "PULSE_SERVER=$PULSE_SERVER RODEV_EZAVU_AUDIO_DEVICE=pulse" ;;
  esac
}

start_server() { sound_server_start "$1" "$work/$1" || { fail "$1 would not start"; return 1; }; }
# Every process of the server stops (PipeWire's and its session manager's alike).
stop_server_processes() {
  local pid
  for pid in "${sound_server_pids[@]}"; do kill -STOP "$pid"; done
}

clock_is_connected() {
  pactl list clients 2> /dev/null | grep -q 'application.process.binary = "rodev-ezavu"'
}

# The faults a case may bring mid-run, each called with the case's start (now_ms). The
# server stops: the clock is connected and sounding its ticks.
stop_server() {
  poll_until 3 clock_is_connected || fail "$what: the clock never connected before the stop"
  stop_server_processes
}
# The server goes away and a mute socket takes its place: the fail-over's next try, 10 s after
# the opening of the device that played (at the start-up tune), reaches it.
mute_server() {
  local socket_path=${PULSE_SERVER#unix:}
  poll_until 3 clock_is_connected || fail "$what: the clock never connected before the fault"
  sound_server_stop
  start_mute_socket "$socket_path"
  sleep_until_ms $(($1 + 11000))
  poll_until 3 test "$(mute_connections)" -gt 0 || fail "$what: the clock never tried the mute socket"
}

# The face shows after the start-up tune and a second's wait: how long that takes with sound
# off is what a fault may add 2 s to.
measure_face_with_sound_off() {
  local started
  started=$(now_ms)
  start_clock 80 25 tmux-256color "export $clock_prelude RODEV_EZAVU_SOUND=off"
  wait_for_text "$face_regex" 10 || fail "sound off: no face"
  face_with_sound_off=$(($(now_ms) - started))
  echo "the face shows ${face_with_sound_off} ms after the start with sound off"
  tmux_ send-keys Escape
  expect_status 0 "sound off"
}

# run_case WHAT SETTINGS ENDING [FAULT_MID_RUN]: starts the clock, brings the fault mid-run if
# asked (once the face shows: the device is open and sounding the ticks), then ends the clock
# by ENDING (Escape or TERM) and checks how fast and how it ended.
run_case() {
  what="$1, $3"
  local settings=$2 ending=$3 mid_run=${4:-} started shown ended pid
  started=$(now_ms)
  start_clock 80 25 tmux-256color "export $clock_prelude $settings \
PULSE_CLIENTCONFIG=$PULSE_CLIENTCONFIG XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR HOME=$HOME"
  if wait_for_text "$title_regex" 10; then
    shown=$(($(now_ms) - started))
    ((shown <= 2000)) && pass "$what: the title in $shown ms" || fail "$what: the title after $shown ms"
  else
    fail "$what: no title screen in 10 s: $(screen_text | head -3)"
  fi
  if wait_for_text "$face_regex" 10; then
    shown=$(($(now_ms) - started - face_with_sound_off))
    ((shown <= 2000)) && pass "$what: the face $shown ms after it shows with sound off" ||
      fail "$what: the face $shown ms later than with sound off"
  else
    fail "$what: no face in 10 s: $(screen_text | head -3)"
  fi
  if [[ -n $mid_run ]]; then
    $mid_run "$started"
    sleep 1.5
  fi
  pid=$(clock_pid)
  expect_face_runs "$what"
  started=$(now_ms)
  if [[ $ending == Escape ]]; then tmux_ send-keys Escape; else kill -TERM "$pid"; fi
  if wait_for_file "$work/status" 5; then
    ended=$(($(now_ms) - started))
    ((ended <= 1500)) && pass "$what: ended in $ended ms" || fail "$what: ended after $ended ms"
  else
    fail "$what: still running 5 s after $ending"
    kill -KILL "$pid" 2> /dev/null
  fi
  expect_status "$([[ $ending == Escape ]] && echo 0 || echo 143)" "$what"
  expect_restored "$what"
}

# hang_cases_on_server KIND: the server stopped at start, stopped mid-run and gone mute
# mid-run, on both paths, each ended by Escape and by SIGTERM.
hang_cases_on_server() {
  local kind=$1 path ending
  sound_server_usable "$kind" || { echo "skipped: $kind is not installed"; exit 77; }
  sound_server_start "$kind" "$work/$kind" || { echo "skipped: $kind would not start here"; exit 77; }
  sound_server_stop
  measure_face_with_sound_off
  for path in server plugin; do
    for ending in Escape TERM; do
      start_server "$kind" || return
      stop_server_processes
      run_case "$kind stopped at start, $path" "$(path_settings "$path")" "$ending"

      start_server "$kind" || return
      run_case "$kind stopped mid-run, $path" "$(path_settings "$path")" "$ending" stop_server

      start_server "$kind" || return
      run_case "$kind gone mute mid-run, $path" "$(path_settings "$path")" "$ending" mute_server
      stop_mute_socket
    done
  done
  sound_server_stop
}

# A socket that accepts and never answers from the start: no server behind it at all.
hang_cases_on_mute_socket() {
  local path ending
  export XDG_RUNTIME_DIR=$work/mute/run HOME=$work/mute/home
  mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/native PULSE_CLIENTCONFIG=$work/mute/client.conf
  printf 'autospawn = no\n' > "$PULSE_CLIENTCONFIG"
  measure_face_with_sound_off
  start_mute_socket "${PULSE_SERVER#unix:}"
  for path in server plugin; do
    for ending in Escape TERM; do
      local before
      before=$(mute_connections)
      run_case "mute socket at start, $path" "$(path_settings "$path")" "$ending"
      (($(mute_connections) > before)) || fail "mute socket at start, $path, $ending: no connection"
    done
  done
}
