# A paste far longer than any entry: 4 MB of letters pasted at the face (into the menu's entry)
# and into the message entry. The clock answers it at once (the menu, the entry's first
# characters within a second, where a clock that read the whole paste first stood still for
# tens of seconds), takes all of it in before the keys typed after it, its memory stays small
# while it does and comes back afterwards, and each run of refused characters beeps once. The
# figures are printed as "figure:" lines for the notes.
source "$(dirname "$0")/lib/harness.sh" "$@"

size=${PASTE_BYTES:-4194304}
head -c "$size" < <(yes abcdefghijklmnopqrstuvwxyz | tr -d '\n') > "$work/paste"

kib() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$(clock_pid)/status"; }
bells() { tr -cd '\a' < "$work/written" | wc -c; }

# A minute's last seconds hold the keys back by design (they wait for the new minute): the
# paste at the face starts early in a minute.
wait_for_early_seconds() {
  local seconds
  for _ in $(seq 200); do
    seconds=$(screen_text | grep -Eo "$face_regex" | head -1 | cut -d: -f3)
    [[ -n $seconds ]] && ((10#$seconds < 50)) && return 0
    sleep 0.1
  done
  return 1
}

# paste_and_follow WHAT ANSWER MARKER: pastes the file, then Home and Ctrl+End (which empty
# the entry; Escape would make Alt with the marker's first letter) and MARKER; keys tmux sends
# after the paste reach the clock after it, so MARKER shows once the paste has been taken in.
# $answered_ms: when the screen first matched ANSWER; $taken_in_ms: when MARKER showed.
paste_and_follow() {
  local what=$1 answer=$2 marker=$3 start now current
  answered_ms=never
  taken_in_ms=never
  start=$(now_ms)
  tmux_ load-buffer "$work/paste" \; paste-buffer -d \; send-keys Home C-End "$marker"
  for (( ; ; )); do
    now=$(now_ms)
    ((now - start > ${PASTE_LIMIT_S:-120} * 1000)) && { fail "$what: the marker never showed"; return 1; }
    current=$(screen_text)
    [[ $answered_ms == never ]] && grep -Eq "$answer" <<< "$current" && answered_ms=$((now - start))
    grep -q "$marker" <<< "$current" && break
    sleep 0.05
  done
  taken_in_ms=$(($(now_ms) - start))
  echo "figure: $size bytes $what: answered after ${answered_ms} ms, taken in after ${taken_in_ms} ms"
  [[ $answered_ms != never ]] && ((answered_ms <= 1000)) &&
    pass "$what: the clock answers the paste within a second (${answered_ms} ms)" ||
    fail "$what: the clock answered the paste after ${answered_ms} ms"
}

start_clock 80 25 tmux-256color "" NC NT
rm -f "$work/written"
tmux_ pipe-pane -o "cat >> '$work/written'"
wait_for_text "$face_regex" 8 || fail "no clock face"
sleep 1
rss_start=$(kib VmRSS)

# At the face: the first letter opens the menu, the rest goes into the menu's entry.
wait_for_early_seconds || fail "the face's seconds never showed"
paste_and_follow "at the face" 'Would you like to:' qq
# The menu's entry shows the marker alone: the letters before it were all taken in.
grep -q abc <<< "$(screen_text)" && fail "at the face: letters of the paste left in the entry" ||
  pass "at the face: the whole paste taken in before the keys after it"
[[ $(bells) -le 1 ]] && pass "at the face: $(bells) beep for the refused run" ||
  fail "at the face: $(bells) beeps"

# In the message entry.
tmux_ send-keys BSpace BSpace 1 Enter
wait_for_text 'Type Message in box:' 5 || fail "no message entry"
# The entry answers with its first row of pasted letters.
paste_and_follow "in the message entry" '(abcdefghijklmnopqrstuvwxyz){2}' flood-over
tmux_ send-keys Enter
wait_for_text 'MESSAGE: flood-over' 5 && pass "the message typed after the paste is the message" ||
  fail "message entry: $(screen_text | sed -n 18,22p)"
[[ $(bells) -le 2 ]] && pass "in the message entry: one beep for the refused run" ||
  fail "in the message entry: $(bells) beeps in all"

# The face goes on: its seconds change (within 3 s: a minute's last second may stand two).
first=$(face_time)
[[ -n $first ]] && poll_until 3 face_shows_other_than "$first" && pass "the face's seconds go on after the pastes" ||
  fail "the face stood at '$first'"

peak=$(kib VmHWM)
sleep 1
kept=$(kib VmRSS)
echo "figure: RSS $rss_start KiB before the pastes, peak $peak KiB, $kept KiB after"
((peak < 10240)) && pass "peak memory under 10 MiB" || fail "peak memory $peak KiB"
((kept - rss_start < 1024)) && pass "nothing kept after the pastes" ||
  fail "kept $((kept - rss_start)) KiB after the pastes"

tmux_ send-keys Escape
expect_status 0 "Escape after the pastes"
expect_restored "Escape after the pastes"
finish
