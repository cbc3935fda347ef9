# The clock with sound on through a sound server (a private PulseAudio daemon with a null
# sink, reached through its own protocol): each sound heard with the screen change it belongs
# to, and a server that dies mid-chime and comes back. The sink's monitor and the pane's
# output are both stamped on arrival (scripts/stamped_capture.py); the offsets are bounded
# loosely (60 ms) so that a busy machine never fails them; bench/sound_cost.sh reports them
# precisely. The time is set through the private clock; libfaketime puts the first quarter
# near.
source "$(dirname "$0")/lib/harness.sh" "$@"
scripts_dir=$harness_dir/../../../scripts

for tool in pulseaudio parec pactl python3; do
  command -v "$tool" > /dev/null 2>&1 || skip "$tool is not installed"
done
binary_has_pulse || skip "the binary was built without the sound server's library"
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
[[ -n $faketime_library ]] || skip "libfaketime is not installed"

source "$harness_dir/sound_server.sh"
sound_dir=$work/sound
record_pid=
stop_recording() {
  [[ -n $record_pid ]] || return 0
  pkill -P "$record_pid" 2> /dev/null
  wait "$record_pid" 2> /dev/null
  record_pid=
}
trap 'stop_recording; sound_server_stop; cleanup' EXIT

# record NAME: the monitor into $work/NAME.raw, stamped in $work/NAME.stamps.
record() {
  (parec --device=rodev_sink.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=5 \
    --raw 2> /dev/null | python3 "$scripts_dir/stamped_capture.py" "$work/$1.raw" "$work/$1.stamps" 960) 2> /dev/null &
  record_pid=$!
}
stamp_pane() { tmux_ pipe-pane -o "python3 $scripts_dir/stamped_capture.py $work/$1.out $work/$1.pane"; }
offsets() {
  python3 "$scripts_dir/sound_offsets.py" "$work/$1.raw" "$work/$1.stamps" "$work/$1.out" "$work/$1.pane"
}

# within_ms LIMIT LINE: LINE holds offsets (median and worst), all within LIMIT ms.
within_ms() {
  awk -v limit="$1" '{ for (i = 1; i <= NF; i++) if ($i ~ /^[-+][0-9.]+$/) { v = $i + 0;
    if (v < -limit || v > limit) bad = 1; n++ } } END { exit (bad || n < 1) }' <<< "$2"
}

sound_server_start pulseaudio "$sound_dir" || { fail "the PulseAudio daemon would not start"; finish; }
server_env="PULSE_SERVER=unix:$sound_dir/run/pulse/native XDG_RUNTIME_DIR=$sound_dir/run"
start_clock 80 25 tmux-256color "export $server_env RODEV_EZAVU_CLOCK=private TZ=UTC \
LD_PRELOAD=$faketime_library FAKETIME='@2024-03-05 10:14:53'"
wait_for_text "$face_regex" 8 || fail "no clock face: $(screen_text | head -5)"
sleep 1
record quarter
stamp_pane quarter

# (a) The ticks before the quarter and the chime's first note, each against the screen.
wait_for_text '10:15:0[0-9]' 10 || fail "the quarter never came"
sleep 0.7
sound_server_stop  # (b) in the chime's first note
stop_recording
tmux_ pipe-pane
report=$(offsets quarter)
echo "$report"
ticks_line=$(grep 'ticks:' <<< "$report")
chime_line=$(grep 'first long tone' <<< "$report")
within_ms 60 "$ticks_line" && pass "the ticks heard with the seconds" || fail "ticks: $ticks_line"
within_ms 60 "$chime_line" && pass "the chime heard with 10:15:00" || fail "chime: ${chime_line:-not heard}"

# (b) The server comes back; the clock finds it again by itself, with nothing on the screen,
# and the half-hour chime is heard. The time is set close to it.
sleep 1
sound_server_start pulseaudio "$sound_dir" || fail "the server would not start again"
record half
tmux_ send-keys x
wait_for_text 'Would you like to:' 8 || fail "no menu: $(screen_text | head -12)"
tmux_ send-keys 3 Enter
wait_for_text 'Enter new time' 5 || fail "no time prompt"
tmux_ send-keys 10:29:45 Enter
wait_for_text 'Enter new date' 5 || fail "no date prompt"
tmux_ send-keys Enter
wait_for_text '10:29:4[5-9]' 8 || fail "the time set is not shown: $(screen_text | head -12)"
wait_for_text '10:30:0[0-9]' 20 || fail "the half hour never came"
sleep 3
stop_recording
if screen_text | grep -Eq '[Pp]ulse|ALSA|[Aa]udio|rror'; then
  fail "a message on the screen: $(screen_text | grep -E '[Pp]ulse|ALSA|[Aa]udio|rror' | head -2)"
else
  pass "nothing but the face while the server was away"
fi
python3 - "$work/half.raw" << 'PY' && pass "the half-hour chime heard after the restart" || fail "no chime after the restart"
import struct, sys
data = open(sys.argv[1], 'rb').read()
samples = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
longest = run = 0
for s in samples:
    run = run + 1 if s != 0 else 0
    longest = max(longest, run)
print('longest tone after the restart: %.0f ms' % (longest / 48.0))
sys.exit(0 if longest > 48 * 400 else 1)
PY
tmux_ send-keys Escape
expect_status 0 "Escape"
expect_restored "after the restart"
expect_quiet_stderr "after the restart"

# (c) SIGTSTP in the start-up tune: what was placed ahead is taken back, the last sound heard
# within 30 ms of the signal (the recording's own stamps may add a few).
record stop
start_clock 80 25 tmux-256color "export $server_env" NT
sleep 0.8
stopped_ns=$(python3 -c 'import os, signal, sys, time
t = time.monotonic_ns(); os.kill(int(sys.argv[1]), signal.SIGTSTP); print(t)' "$(clock_pid)")
sleep 1
stop_recording
python3 - "$work/stop.raw" "$work/stop.stamps" "$stopped_ns" << 'PY' && pass "SIGTSTP: silent within 30 ms" || fail "SIGTSTP: the tune went on"
import bisect, struct, sys
data = open(sys.argv[1], 'rb').read()
stamps = [tuple(map(int, line.split())) for line in open(sys.argv[2])]
stopped = int(sys.argv[3])
last = max((i // 2 for i in range(0, len(data) - 1, 2) if data[i:i + 2] != b'\0\0'), default=-1)
if last < 0:
    print('nothing heard at all'); sys.exit(1)
ends = [total // 2 for _, total in stamps]
ns, total = stamps[min(bisect.bisect_right(ends, last), len(stamps) - 1)]
heard = ns - (total // 2 - 1 - last) * 1e9 / 48000
print('last sound %.1f ms after the signal' % ((heard - stopped) / 1e6))
sys.exit(0 if heard - stopped <= 30e6 else 1)
PY
kill -CONT "$(clock_pid)"
tmux_ send-keys Escape
expect_status 0 "SIGTSTP: Escape after SIGCONT"

finish
