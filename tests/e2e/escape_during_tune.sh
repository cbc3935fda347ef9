# Escape during the hour chime at the face ends the clock at once: within 1.5 s, with the
# farewell left on the terminal and status 0, where the chime and its twelve strokes would hold
# it for half a minute. The hour is brought near with libfaketime, which shifts only the wall
# clock; sound is off, which keeps the tunes' timing.
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
[[ -n $faketime_library ]] || { echo "skipped: libfaketime not found"; exit 77; }
command -v tmux > /dev/null || { echo "skipped: tmux not found"; exit 77; }
source "$(dirname "$0")/lib/harness.sh" "$@"

start_clock 80 25 tmux-256color "export RODEV_EZAVU_SOUND=off LD_PRELOAD=$faketime_library \
FAKETIME='@2024-03-05 11:59:56'" NT
wait_for_text "$face_regex" 8 || fail "no clock face: $(screen_text | head -5)"
wait_for_text '12:00:0[0-9]' 10 || fail "the hour never came: $(screen_text | head -5)"
sleep 2  # well into the chime's sixteen notes
tmux_ send-keys Escape
pressed=$(date +%s%N)
wait_for_file "$work/status" 40 || fail "the clock never ended after Escape"
elapsed_ms=$(( ($(date +%s%N) - pressed) / 1000000 ))
if ((elapsed_ms <= 1500)); then
  pass "ended ${elapsed_ms} ms after Escape during the chime"
else
  fail "ended ${elapsed_ms} ms after Escape during the chime, not within 1500"
fi
expect_status 0 "Escape during the chime"
screen_matches 'Quorval Rodev Ezavu' && pass "the farewell stays" || fail "no farewell: $(screen_text | head -12)"
expect_restored "Escape during the chime"

finish
