# The terminal's bell standing in for the speaker, counted as the BEL bytes the pane receives:
# RODEV_EZAVU_SOUND=bell rings once per note of a chime, the ticks silent;
# with sound on and no device that plays, the alarm tune rings the bell; and a value the clock
# does not know is refused before the screen is taken; the refusal beep of a line entry rings
# except with sound off. The hour is brought near with
# libfaketime, which shifts only the wall clock.
source "$(dirname "$0")/lib/harness.sh" "$@"

faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
[[ -n $faketime_library ]] || skip "libfaketime is not installed"

# Everything the clock writes to the pane from now on goes to $work/pane.out.
record_pane() {
  rm -f "$work/pane.out"
  tmux_ pipe-pane -o "cat >> '$work/pane.out'"
}
bells() { tr -cd '\a' < "$work/pane.out" 2> /dev/null | wc -c; }

# expect_bells N WHAT
expect_bells() {
  local got
  got=$(bells)
  if [[ $got -eq $1 ]]; then pass "$2: $got bells"; else fail "$2: $got bells, not $1"; fi
}

# (a) Bell mode at the quarter: the chime's four notes ring four bells. Recording starts on
# the face, after the start-up tune; the seconds tick silently meanwhile.
start_clock 80 25 tmux-256color "export RODEV_EZAVU_SOUND=' Bell ' LD_PRELOAD=$faketime_library \
FAKETIME='@2024-03-05 10:14:53'"
wait_for_text "$face_regex" 8 || fail "bell mode: no clock face: $(screen_text | head -5)"
record_pane
sleep 2
expect_bells 0 "bell mode: the ticks before the quarter"
wait_for_text '15:0[0-9]' 10 || fail "bell mode: the quarter never came"
sleep 3.5
expect_bells 4 "bell mode: the quarter chime"
tmux_ send-keys Escape
expect_status 0 "bell mode: Escape"
expect_restored "bell mode"

# (b) Sound on, a device that does not exist: the alarm still rings, once per note. The alarm
# is set for the current minute; it fires at its second 35.
start_clock 80 25 tmux-256color "export RODEV_EZAVU_AUDIO_DEVICE=rodev_no_such_device \
LD_PRELOAD=$faketime_library FAKETIME='@2024-03-05 10:20:20'" NC NT
wait_for_text "$face_regex" 8 || fail "alarm: no clock face: $(screen_text | head -5)"
tmux_ send-keys ' '
wait_for_text 'Enter' 5 || fail "alarm: no menu: $(screen_text | head -5)"
tmux_ send-keys 4 Enter
wait_for_text 'Alarm Time' 5 || fail "alarm: no alarm entry: $(screen_text | head -5)"
tmux_ send-keys '10:20' Enter
sleep 0.5
tmux_ send-keys 'Wake up' Enter
wait_for_text "$face_regex" 5 || fail "alarm: no face after the entry"
record_pane
wait_for_text 'Wake up' 30 || fail "alarm: it never fired"
sleep 5
expect_bells 8 "alarm with no device"
tmux_ send-keys Escape
expect_status 0 "alarm: Escape"

# (d) The refusal beep of a line entry: Up, Down and a byte the locale cannot read ring one
# bell each in bell mode and with sound on, and none at all with sound off.
for case in "bell 3" "on 3" "off 0"; do
  read -r mode expected <<<"$case"
  start_clock 80 25 tmux-256color "export RODEV_EZAVU_SOUND=$mode \
RODEV_EZAVU_AUDIO_DEVICE=rodev_no_such_device" NC NT
  wait_for_text "$face_regex" 8 || fail "refusals, $mode: no clock face: $(screen_text | head -5)"
  tmux_ send-keys ' '
  wait_for_text 'Enter' 5 || fail "refusals, $mode: no menu: $(screen_text | head -5)"
  tmux_ send-keys 1 Enter
  wait_for_text 'Type Message' 5 || fail "refusals, $mode: no message entry"
  record_pane
  # Apart by more than a tick, so that each is a run of its own and beeps.
  tmux_ send-keys Up
  sleep 0.2
  tmux_ send-keys Down
  sleep 0.2
  tmux_ send-keys -H ff
  sleep 0.2
  tmux_ send-keys zq
  wait_for_text 'zq' 5 || fail "refusals, $mode: the letter after them never showed"
  sleep 0.5
  expect_bells "$expected" "refusals with RODEV_EZAVU_SOUND=$mode"
  tmux_ send-keys Enter
  wait_for_text "$face_regex" 5 || fail "refusals, $mode: no face after the entry"
  tmux_ send-keys Escape
  expect_status 0 "refusals, $mode: Escape"
done

# (c) A value the clock does not know: one line on stderr, status 2, the terminal untouched.
start_clock 80 25 tmux-256color "export RODEV_EZAVU_SOUND=loud"
poll_until 5 test -s "$work/status" || fail "unknown value: the clock did not end"
expect_status 2 "unknown value"
if [[ $(wc -l < "$work/stderr") -eq 1 ]] && grep -q 'RODEV_EZAVU_SOUND' "$work/stderr"; then
  pass "unknown value: one line: $(cat "$work/stderr")"
else
  fail "unknown value: stderr: $(cat "$work/stderr")"
fi
expect_restored "unknown value"

finish
