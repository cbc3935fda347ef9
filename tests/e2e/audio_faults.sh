# The clock under audio faults, in a real terminal: no audio device at all, and a sound server
# that dies while the quarter chime plays; the clock goes on silent and on time, and nothing
# shows on the screen. And SIGTSTP during a tune: the sound stops with the process.
#
# The sound server is a private PulseAudio daemon with a null sink, reached through ALSA's
# pulse plugin; its monitor is recorded with parec. The quarter is brought near with
# libfaketime, which shifts only the wall clock (the waits run on the monotonic clock).
source "$(dirname "$0")/lib/harness.sh" "$@"

for tool in pulseaudio parec pactl faketime python3; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    skip "$tool is not installed"
  fi
done

binary_has_alsa || skip "the binary was built without ALSA"
alsa_pulse_plugin_installed || skip "ALSA's pulse plugin is not installed"

source "$harness_dir/sound_server.sh"
sound_dir=$work/sound
# No client of this test may start a sound server of its own, before a server runs too.
printf 'autospawn = no\n' > "$work/client.conf"
record_pid=

stop_sound_server() {
  [[ -n $record_pid ]] && kill "$record_pid" 2> /dev/null && wait "$record_pid" 2> /dev/null
  record_pid=
  sound_server_stop
}
trap 'stop_sound_server; cleanup' EXIT

# start_sound_server: a fresh daemon and a recording of its sink's monitor in $work/recording.raw.
start_sound_server() {
  stop_sound_server
  rm -f "$work/recording.raw"
  sound_server_start pulseaudio "$sound_dir" || { fail "the PulseAudio daemon would not start"; finish; }
  parec --device=rodev_sink.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=20 \
    --raw "$work/recording.raw" 2> "$work/parec.log" &
  record_pid=$!
  wait_for_file "$work/recording.raw" 5 || fail "parec records nothing"
}

pulse_env="RODEV_EZAVU_AUDIO_DEVICE=pulse PULSE_SERVER=unix:$sound_dir/run/pulse/native"

# Only the face: the title, a time and a date, and no word of any audio library or error.
noise_regex='ALSA|alsa|[Pp]ulse|PCM|pcm|snd_|[Aa]udio|[Cc]onnection|No such|[Bb]roken pipe|rror:'
expect_only_the_face() {
  local what=$1 screen
  screen=$(screen_text)
  if grep -Eq -- "$noise_regex" <<< "$screen"; then
    fail "$what: text on the screen: $(grep -E -- "$noise_regex" <<< "$screen" | head -3)"
  elif grep -q 'Quorval Rodev Ezavu' <<< "$screen" && grep -Eq -- "$face_regex" <<< "$screen"; then
    pass "$what: only the face on the screen"
  else
    fail "$what: not the face: $(head -8 <<< "$screen")"
  fi
}

# expect_escape_quits WHAT
expect_escape_quits() {
  tmux_ send-keys Escape
  expect_status 0 "$1: Escape"
  expect_restored "$1"
  expect_quiet_stderr "$1"
}

faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
[[ -n $faketime_library ]] || skip "libfaketime is not installed"

# (a) No audio device at all: a device name that does not exist, and ALSA's default with no
# card and no sound server to reach. Sounds are on: the start-up tune plays, silently. The
# clock starts mid-quarter, so that no chime holds the face still while the test watches it.
for case in "nonexistent:RODEV_EZAVU_AUDIO_DEVICE=rodev_no_such_device" \
  "no card, no server:PULSE_SERVER=unix:$work/no_server RODEV_EZAVU_AUDIO_DEVICE=default"; do
  what=${case%%:*} settings=${case#*:}
  start_clock 80 25 tmux-256color "export $settings PULSE_CLIENTCONFIG=$work/client.conf \
LD_PRELOAD=$faketime_library FAKETIME='@2024-03-05 10:20:05'"
  wait_for_text "$face_regex" 8 || fail "$what: no clock face: $(screen_text | head -5)"
  expect_face_runs "$what"
  expect_only_the_face "$what"
  expect_escape_quits "$what"
done

# (b) The sound server killed while the quarter chime plays. The clock starts a few seconds
# before a quarter; the repaint after the chime comes when the chime's call returns, about
# 2.64 s after the minute turned, and shows as the colour scheme changing.
start_sound_server
start_clock 80 25 tmux-256color "export $pulse_env LD_PRELOAD=$faketime_library \
FAKETIME='@2024-03-05 10:14:54'"

# colours_and_time: one line, the screen's set of colour sequences (hashed) and its time text.
colours_and_time() {
  local screen
  screen=$(tmux_ capture-pane -p -e)
  printf '%s %s\n' "$(grep -oE $'\e\\[[0-9;]*m' <<< "$screen" | sort -u | md5sum | cut -c1-8)" \
    "$(grep -oE -- "$face_regex" <<< "$screen" | head -1)"
}
if ! wait_for_text '10:14:5[0-9]' 10; then
  fail "sound server killed: no face before the quarter: $(screen_text | head -5)"
else
  # The minute turns: note the instant and the colours, then kill the server in the first note.
  wait_for_text '10:15:00' 10 || fail "sound server killed: the minute never turned"
  turned=$(date +%s%N)
  read -r colours_before _ <<< "$(colours_and_time)"
  sleep 0.7
  sound_server_stop
  # Poll for the repaint in the new colours.
  repainted=
  for ((tries = 0; tries < 200; tries++)); do
    read -r colours time_text <<< "$(colours_and_time)"
    if [[ $colours != "$colours_before" ]]; then repainted=$(date +%s%N); break; fi
    sleep 0.02
  done
  if [[ -z $repainted ]]; then
    fail "sound server killed: no repaint after the chime"
  else
    after_ms=$(((repainted - turned) / 1000000))
    echo "repaint after the quarter: ${after_ms} ms after the minute turned (showing $time_text)"
    if ((after_ms >= 2400 && after_ms <= 3100)); then
      pass "sound server killed: the repaint on time after the chime"
    else
      fail "sound server killed: the repaint ${after_ms} ms after the minute turned, not about 2640"
    fi
  fi
  expect_face_runs "sound server killed"
  expect_only_the_face "sound server killed"
fi
expect_escape_quits "sound server killed"


# (c) SIGTSTP during the start-up tune: the tone stops with the process (the last sound heard
# within 0.15 s of the stop: the device's 0.1 s buffer plays out), the process is stopped, and
# after SIGCONT the clock goes on without the rest of the tune: a stop that only froze the
# player would sound the remaining notes then. NT keeps the ticks and minute beeps out.
start_sound_server
start_clock 80 25 tmux-256color "export $pulse_env; job_host='python3 $harness_dir/job_host.py'" NT
# The samples recorded so far, and the first sounding one.
recorded_samples() { echo $(($(stat -c %s "$work/recording.raw") / 2)); }
first_sound() {
  python3 - "$work/recording.raw" << 'PY'
import sys
data = open(sys.argv[1], 'rb').read()
print(next((i // 2 for i in range(0, len(data) - 1, 2) if data[i:i + 2] != b'\0\0'), -1))
PY
}
for ((tries = 0; tries < 100; tries++)); do
  (($(first_sound) >= 0)) && break
  sleep 0.05
done
if (($(first_sound) < 0)); then
  fail "SIGTSTP: the start-up tune was never heard"
else
  sleep 0.6
  pid=$(clock_pid)
  kill -TSTP "$pid"
  stopped_at=$(recorded_samples)
  for ((tries = 0; tries < 100; tries++)); do
    [[ $(ps -o stat= -p "$pid") == T* ]] && break
    sleep 0.02
  done
  [[ $(ps -o stat= -p "$pid") == T* ]] && pass "SIGTSTP: the clock stopped" || fail "SIGTSTP: not stopped"
  sleep 1.5
  python3 - "$work/recording.raw" "$stopped_at" << 'PY' && pass "SIGTSTP: the tone stopped with the clock" || fail "SIGTSTP: the tone went on"
import sys
data = open(sys.argv[1], 'rb').read()
stopped = int(sys.argv[2])
last = max((i // 2 for i in range(0, len(data) - 1, 2) if data[i:i + 2] != b'\0\0'), default=-1)
heard_ms = (last - stopped) * 1000 / 48000
print('last sound %.0f ms after the stop (recorded %.1f s)' % (heard_ms, len(data) / 96000))
sys.exit(0 if heard_ms <= 150 else 1)
PY
  continued_at=$(recorded_samples)
  kill -CONT "$pid"
  wait_for_text "$face_regex" 8 && pass "SIGCONT: the face back" || fail "SIGCONT: no face"
  sleep 1.5
  python3 - "$work/recording.raw" "$continued_at" << 'PY' && pass "SIGCONT: the rest of the tune stays unheard" || fail "SIGCONT: the tune went on"
import sys
data = open(sys.argv[1], 'rb').read()[int(sys.argv[2]) * 2:]
sounding = sum(1 for i in range(0, len(data) - 1, 2) if data[i:i + 2] != b'\0\0')
print('%d sounding samples in the %.1f s after SIGCONT' % (sounding, len(data) / 96000))
sys.exit(0 if sounding == 0 else 1)
PY
fi
expect_escape_quits "SIGTSTP during the tune"

finish
