# A sound server that hangs never freezes the clock: a server stopped with SIGSTOP, and a
# socket that accepts and never answers, at start and mid-run, reached through the server's
# own protocol (with ALSA's default behind it as the fall-back) and through ALSA's pulse
# plugin. In each case the title screen shows within 2 s and the face no more than 2 s later
# than with sound off (the start-up tune and a second's wait come first), the seconds advance,
# Escape ends the clock within 1.5 s with status 0 and SIGTERM with 143, and the terminal's
# modes are as before. Run against a private
# PulseAudio and, when PipeWire is installed, a private PipeWire with its PulseAudio service.
#
# Usage: sound_hang.sh BINARY [pulseaudio|pipewire]... (default: every server installed)
source "$(dirname "$0")/lib/harness.sh" "$1"
shift
source "$harness_dir/private_sound_servers.sh"

for tool in python3 pactl; do
  command -v "$tool" > /dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
kinds=("$@")
if ((${#kinds[@]} == 0)); then
  for kind in pulseaudio pipewire; do
    sound_server_installed "$kind" && kinds+=("$kind")
  done
fi
((${#kinds[@]} > 0)) || { echo "skipped: no sound server is installed"; exit 77; }

# No client of this test may start a sound server of its own.
printf 'autospawn = no\n' > "$work/client.conf"
export PULSE_CLIENTCONFIG=$work/client.conf
mute_pid=
stop_mute_socket() {
  [[ -n $mute_pid ]] && kill "$mute_pid" 2> /dev/null && wait "$mute_pid" 2> /dev/null
  mute_pid=
}
trap 'stop_mute_socket; private_server_stop; cleanup' EXIT

# start_mute_socket PATH: a socket at PATH that takes every connection and never says a word.
start_mute_socket() {
  rm -f "$1"
  python3 - "$1" << 'PY' &
import os, socket, sys, time
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(sys.argv[1])
listener.listen(64)
held = []
while True:
    held.append(listener.accept()[0])
PY
  mute_pid=$!
  poll_until 5 test -S "$1" || fail "the mute socket did not open"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The settings of each path: the server's own protocol, or ALSA's pulse plugin.
path_settings() {
  case $1 in
    server) echo "PULSE_SERVER=$PULSE_SERVER" ;;
    plugin) echo "PULSE_SERVER=$PULSE_SERVER RODEV_EZAVU_AUDIO_DEVICE=pulse" ;;
  esac
}

# run_case WHAT SETTINGS ENDING FAULT_MID_RUN: starts the clock, faults the server mid-run if
# asked (after the start-up tune began: the device is open and writing), then ends the clock
# by ENDING (Escape or TERM) and checks how fast and how it ended.
run_case() {
  local what="$1, $3" settings=$2 ending=$3 mid_run=$4 started shown ended
  started=$(now_ms)
  start_clock 80 25 tmux-256color "export $settings PULSE_CLIENTCONFIG=$work/client.conf \
XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR HOME=$HOME"
  if ! wait_for_text "$title_regex" 10; then
    fail "$what: no title screen in 10 s: $(screen_text | head -3)"
  else
    shown=$(($(now_ms) - started))
    ((shown <= 2000)) && pass "$what: the title in $shown ms" || fail "$what: the title after $shown ms"
  fi
  if ! wait_for_text "$face_regex" 10; then
    fail "$what: no face in 10 s: $(screen_text | head -3)"
  else
    shown=$(($(now_ms) - started - face_with_sound_off))
    ((shown <= 2000)) && pass "$what: the face $shown ms after it shows with sound off" ||
      fail "$what: the face $shown ms later than with sound off"
  fi
  if [[ -n $mid_run ]]; then
    sleep 0.5
    $mid_run
    sleep 1.5
  fi
  local pid first
  pid=$(clock_pid)
  first=$(screen_text | grep -oE -- "$face_regex" | head -1)
  sleep 1.1
  [[ $(screen_text | grep -oE -- "$face_regex" | head -1) != "$first" ]] &&
    pass "$what: the seconds advance" || fail "$what: the face stands still at $first"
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

# The title screen shows at once, and the face after the start-up tune and a second's wait:
# how long that takes with sound off is what a fault may add 2 s to.
started=$(now_ms)
start_clock 80 25 tmux-256color "export RODEV_EZAVU_SOUND=off"
wait_for_text "$face_regex" 10 || fail "sound off: no face"
face_with_sound_off=$(($(now_ms) - started))
echo "the face shows ${face_with_sound_off} ms after the start with sound off"
tmux_ send-keys Escape
expect_status 0 "sound off"

stop_server() { private_server_signal STOP; }
# The server goes away and a mute socket takes its place: the fail-over's next try, 10 s after
# the device that played failed, reaches it.
mute_server() {
  local socket_path=${PULSE_SERVER#unix:}
  private_server_stop
  start_mute_socket "$socket_path"
  sleep 10
}

for kind in "${kinds[@]}"; do
  for path in server plugin; do
    for ending in Escape TERM; do
      private_server_start "$kind" "$work/$kind" || { fail "$kind would not start"; continue 3; }
      private_server_signal STOP
      run_case "$kind stopped at start, $path" "$(path_settings "$path")" "$ending" ""
      private_server_stop

      private_server_start "$kind" "$work/$kind"
      run_case "$kind stopped mid-run, $path" "$(path_settings "$path")" "$ending" stop_server
      private_server_stop

      private_server_start "$kind" "$work/$kind"
      run_case "$kind gone mute mid-run, $path" "$(path_settings "$path")" "$ending" mute_server
      stop_mute_socket
    done
  done
done

# A socket that accepts and never answers from the start: no server behind it at all.
export PULSE_SERVER=unix:$work/mute/native
mkdir -p "$work/mute"
start_mute_socket "${PULSE_SERVER#unix:}"
for path in server plugin; do
  for ending in Escape TERM; do
    run_case "mute socket at start, $path" "$(path_settings "$path")" "$ending" ""
  done
done
finish
