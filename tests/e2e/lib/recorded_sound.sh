# The clock heard through a private sound server, as a user of that server would hear it: the
# start-up tune and the hour with its stroke, each note at its moment; the ticks, each whole;
# one stream in the mixer whose volume the ticks follow; the sink let go to sleep when the
# clock is silent. Sourced after harness.sh by a script that names the server.
#
#   recorded_sound_checks KIND [OPTION...]   every check on server KIND (sound_server.sh);
#                                            the options go to sound_server_start

source "$harness_dir/sound_server.sh"
recorded_faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
recorded_pid=
recorded_stop() {
  [[ -n $recorded_pid ]] || return 0
  kill "$recorded_pid" 2> /dev/null
  wait "$recorded_pid" 2> /dev/null
  recorded_pid=
}
trap 'recorded_stop; sound_server_stop; cleanup' EXIT

# recorded_skip_unless KIND: exits 77 (skipped) when the server or a tool is missing.
recorded_skip_unless() {
  sound_server_usable "$1" || { echo "skipped: $1 is not installed"; exit 77; }
  local tool
  for tool in parec python3; do
    command -v "$tool" > /dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
  done
  [[ -n $recorded_faketime ]] || { echo "skipped: libfaketime not found"; exit 77; }
}

# recorded_start NAME: the sink's monitor into $work/NAME.raw. A recorder asking for a short
# latency would make PipeWire run its graph in 5 ms blocks and drop some on a busy machine.
recorded_start() {
  parec --device=rodev_sink.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=40 \
    --raw "$work/$1.raw" 2> /dev/null &
  recorded_pid=$!
  wait_for_file "$work/$1.raw" 5 || true
  sleep 0.3
}

# recorded_clock TIME ARGS: the clock on the server, its wall clock at TIME.
recorded_clock() {
  local at=$1
  shift
  start_clock 80 25 tmux-256color "export $(sound_server_env) RODEV_EZAVU_CLOCK=private TZ=UTC \
LD_PRELOAD=$recorded_faketime FAKETIME='@2024-03-05 $at'" "$@"
  wait_for_text "$face_regex" 8 || fail "$label: no clock face: $(screen_text | head -5)"
}

recorded_quit() {
  tmux_ send-keys Escape
  expect_status 0 "$label: Escape"
}

# The tunes as the player sounds them: element frequency / player ticks to the next onset.
startup_tune=1976/299,1760/299,1568/299,1175/299
third() { local n out=; for n in "$@"; do out+=$n/397,; done; echo "${out}0/399"; }
hour_chime="$(third 784 988 880 587),$(third 587 880 988 784),$(third 988 784 880 587),$(third 587 880 988 784)"
one_stroke=523/35,262/397,0/399

recorded_sound_checks() {
  local kind=$1
  shift
  label="$kind${*:+ ($*)}"
  sound_server_start "$kind" "$work/server" "$@" || { fail "$label: the server would not start"; return; }

  # The start-up tune, then the hour at 13:00 with its one stroke, every note at its moment.
  # The hour is chimed by the minute's rollover, which the face enters from the 58th second,
  # and the start-up tune and the wait after it take nearly three seconds: started three
  # seconds before the hour, a start a second slower on a busy machine reached the face past
  # the 58th second and missed the hour's chime altogether.
  recorded_start hour
  recorded_clock 12:59:55 NT
  sleep 20
  recorded_quit
  recorded_stop
  python3 "$harness_dir/recorded_tones.py" "$work/hour.raw" --expect "$startup_tune" \
    --expect "$hour_chime,$one_stroke" && pass "$label: the start-up tune and the hour, each note on time" ||
    fail "$label: the start-up tune and the hour"
  # Without shared memory or over TCP only the hand-over differs: the tunes are what it moves.
  [[ " $* " == *" no-shm "* || " $* " == *" tcp "* ]] && { sound_server_stop; return; }

  # Ticks over ten seconds and the minute beep, each whole; one stream for all of them; the
  # mixer's volume obeyed.
  pactl subscribe > "$work/events" 2>&1 &
  local subscriber=$!
  recorded_start ticks
  recorded_clock 10:20:52 NC
  sleep 5
  local input
  input=$(pactl list short sink-inputs | awk 'NR == 1 { print $1 }')
  [[ -n $input ]] && pactl set-sink-input-volume "$input" 30%
  sleep 6
  recorded_quit
  recorded_stop
  kill "$subscriber" 2> /dev/null
  wait "$subscriber" 2> /dev/null
  python3 "$harness_dir/recorded_tones.py" "$work/ticks.raw" --ticks 9 --beeps 1 &&
    pass "$label: every tick and the minute beep heard whole" || fail "$label: the ticks"
  local created
  created=$(grep -c "'new' on sink-input" "$work/events")
  ((created == 1)) && pass "$label: one stream for all the ticks" ||
    fail "$label: $created streams made for the ticks"
  # 30% on the mixer's scale is 0.3 cubed of the full amplitude.
  python3 "$harness_dir/recorded_tones.py" "$work/ticks.raw" | awk '$3 < 15 { print $7 }' |
    python3 -c 'import sys
peaks = [int(x) for x in sys.stdin.read().split()]
full, low = max(peaks, default=0), min(peaks, default=0)
print("tick peaks: %d before the mixer, %d after (%.3f of full; 0.027 asked)" % (full, low, low / max(full, 1)))
sys.exit(0 if full > 0 and 0.018 <= low / full <= 0.040 else 1)' &&
    pass "$label: the ticks follow the mixer's volume" || fail "$label: the mixer's volume ignored"

  # The server frozen for 6 s while the clock ticks: the ticks due meanwhile are dropped, not
  # heard in a bunch when it wakes, and the ticks go on after it. (The monitor of a frozen
  # server records nothing, so the freeze does not show as a gap in every recording.)
  recorded_start frozen
  recorded_clock 10:20:02 NC
  sleep 4
  kill -STOP "${sound_server_pids[@]}"
  sleep 6
  kill -CONT "${sound_server_pids[@]}"
  # About 4 ticks before the freeze and 6 after it: 8 leaves room for a slow start on a busy
  # machine, and for the first tick after the wake, which may come too late to be played.
  sleep 6
  recorded_quit
  recorded_stop
  python3 "$harness_dir/recorded_tones.py" "$work/frozen.raw" | awk '$3 < 15 { print $1 }' |
    python3 -c 'import sys
onsets = [float(x) for x in sys.stdin.read().split()]
gaps = [b - a for a, b in zip(onsets, onsets[1:])]
print("ticks around the freeze: %d, closest %.0f ms apart" % (len(onsets), min(gaps, default=0)))
sys.exit(0 if len(onsets) >= 8 and min(gaps) > 900 else 1)' &&
    pass "$label: no ticks bunched after a frozen server wakes" ||
    fail "$label: ticks bunched or lost around a frozen server"

  # With NT the clock is silent after its tune: the server may let the sink sleep.
  sound_server_start "$kind" "$work/server" suspend "$@" || { fail "$label: no server"; return; }
  recorded_clock 10:20:02 NT
  local state= tries
  for ((tries = 0; tries < 60; tries++)); do
    state=$(pactl list short sinks | awk '$2 == "rodev_sink" { print $NF }')
    [[ $state == SUSPENDED ]] && break
    sleep 0.2
  done
  [[ $state == SUSPENDED ]] && pass "$label: the sink sleeps within 12 s of the start with NT" ||
    fail "$label: the sink stays $state with NT"
  pactl list sink-inputs | grep -q 'application.name = "Rodev Ezavu"' &&
    pass "$label: the clock's one entry stays in the mixer" || fail "$label: the clock's entry is gone"
  recorded_quit
  sound_server_stop
}
