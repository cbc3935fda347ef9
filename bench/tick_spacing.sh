#!/usr/bin/env bash
# Spacing of the once-a-second ticks as heard: runs the clock with its ticks on (NC) through
# ALSA into a private PulseAudio null sink, records the sink's monitor for a while, and prints
# the median and spread of the gaps between tick onsets. It prints figures; it does not judge.
# Usage: bench/tick_spacing.sh /path/to/rodev-ezavu [seconds]   (default 30)
set -u
binary=${1:?usage: $0 /path/to/rodev-ezavu [seconds]}
seconds=${2:-30}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
source "$(dirname "$0")/../tests/e2e/lib/sound_server.sh"
work=$(mktemp -d)
socket=rodev-ticks-$$
recorder_pid=
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  [ -n "$recorder_pid" ] && kill "$recorder_pid" >/dev/null 2>&1
  sound_server_stop
  rm -rf "$work"
}
trap cleanup EXIT

sound_server_start pulseaudio "$work" || { echo "the PulseAudio daemon would not start" >&2; exit 1; }

parec --device=rodev_sink.monitor --format=s16le --rate=48000 --channels=1 --raw \
  >"$work/recording.raw" 2>/dev/null &
recorder_pid=$!
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "env TERM=xterm-256color RODEV_EZAVU_AUDIO_DEVICE=pulse PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native '$binary' NC"
sleep "$seconds"
tmux -L "$socket" send-keys Escape
sleep 2
kill "$recorder_pid" 2>/dev/null; wait "$recorder_pid" 2>/dev/null; recorder_pid=

python3 - "$work/recording.raw" <<'PY'
import array, statistics, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    samples.frombytes(f.read())
rate = 48000
# A burst starts where sound follows at least 50 ms of silence.
onsets, last_loud = [], -rate
for i, s in enumerate(samples):
    if abs(s) > 200:
        if i - last_loud > rate // 20:
            onsets.append(i)
        last_loud = i
gaps = [(b - a) / rate for a, b in zip(onsets, onsets[1:])]
# Gaps around the minute (its beep and the repaint) are not tick-to-tick gaps.
ticks = [g for g in gaps if 0.5 < g < 1.5]
import os
if os.environ.get("RODEV_SHOW_GAPS"): print(" ".join(f"{g*1000:.1f}" for g in gaps))
print(f"recorded {len(samples) / rate:.1f} s, {len(onsets)} sound onsets, {len(ticks)} tick-to-tick gaps")
if ticks:
    print(f"median gap {statistics.median(ticks) * 1000:.1f} ms, "
          f"min {min(ticks) * 1000:.1f} ms, max {max(ticks) * 1000:.1f} ms, "
          f"stdev {statistics.pstdev(ticks) * 1000:.1f} ms")
PY
