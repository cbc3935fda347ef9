#!/usr/bin/env bash
# The start-up tune through the real audio path: the clock plays into a private PulseAudio
# daemon's null sink via ALSA's pulse plugin; the sink's monitor is recorded with parec and the
# recording must hold the four notes 1976, 1760, 1568 and 1175 Hz (sounding at the timer's
# pitch), each a quarter note: 262 player ticks of tone and 37 of silence.
# Usage: pulse_startup_tune.sh /path/to/rodev-ezavu
set -u
binary=${1:?usage: $0 /path/to/rodev-ezavu}

for tool in pulseaudio parec pactl tmux python3 readelf; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

readelf -d "$binary" | grep -q 'libasound\.so' ||
  { echo "skipped: the binary was built without ALSA"; exit 77; }
compgen -G '/usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so' >/dev/null ||
  { echo "skipped: ALSA's pulse plugin is not installed"; exit 77; }

source "$(dirname "$0")/lib/sound_server.sh"
work=$(mktemp -d)
socket=rodev-pulse-$$
record_pid=

cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  [ -n "$record_pid" ] && kill "$record_pid" >/dev/null 2>&1
  sound_server_stop
  rm -rf "$work"
}
trap cleanup EXIT

if ! sound_server_start pulseaudio "$work"; then
  echo "FAIL: the PulseAudio daemon would not start"
  exit 1
fi

parec --device=rodev_sink.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=20 \
  --raw "$work/recording.raw" &
record_pid=$!
sleep 0.5

# NT keeps the seconds' ticks out of the recording; the tune plays regardless.
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "env TERM=xterm-256color RODEV_EZAVU_AUDIO_DEVICE=pulse PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR HOME=$HOME '$binary' NT; sleep 1"
sleep 4.5
tmux -L "$socket" send-keys Escape
sleep 2.5
kill "$record_pid"
wait "$record_pid" 2>/dev/null
record_pid=

python3 - "$work/recording.raw" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
samples = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
rate, pit = 48000, 1193180
# Runs of sound and silence.
runs = []
for i, s in enumerate(samples):
    sounding = s != 0
    if runs and runs[-1][0] == sounding:
        runs[-1][2] = i + 1
    else:
        runs.append([sounding, i, i + 1])
tones = [r for r in runs if r[0]]
def samples_of(ticks):
    return ticks * 2048 * rate / pit
failures = []
if len(tones) != 4:
    failures.append('expected 4 tones, heard %d: %s' % (len(tones), [(r[1], r[2] - r[1]) for r in tones][:10]))
else:
    for (sounding, start, end), f in zip(tones, [1976, 1760, 1568, 1175]):
        rises = [i for i in range(start + 1, end) if samples[i - 1] < 0 < samples[i]]
        measured = rate * (len(rises) - 1) / (rises[-1] - rises[0])
        expected = pit / (pit // f)
        length = end - start
        print('tone %4d Hz: measured %.2f Hz (timer pitch %.2f), %d samples (%.1f ms)' %
              (f, measured, expected, length, length * 1000.0 / rate))
        if abs(measured - expected) > expected * 0.002:
            failures.append('%d Hz sounded at %.2f Hz' % (f, measured))
        if abs(length - samples_of(262)) > 2:
            failures.append('%d Hz lasted %d samples, not %.1f' % (f, length, samples_of(262)))
    for (a, b) in zip(tones, tones[1:]):
        gap = b[1] - a[2]
        if abs(gap - samples_of(37)) > 2:
            failures.append('a gap of %d samples, not %.1f' % (gap, samples_of(37)))
if failures:
    print('FAIL: ' + '; '.join(failures))
    sys.exit(1)
print('ok: the start-up tune recorded from the sink, four notes at their pitch and length')
PY
