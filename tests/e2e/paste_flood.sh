# A paste far longer than any entry: 4 MB of letters pasted at the face (into the menu's entry)
# and into the message entry. The clock takes it in without holding the screen still for more
# than a second, its memory stays small while it does and comes back afterwards, and each run of
# refused characters beeps once. The figures are printed as "figure:" lines for the notes.
source "$(dirname "$0")/lib/harness.sh" "$@"

size=${PASTE_BYTES:-4194304}
head -c "$size" < <(yes abcdefghijklmnopqrstuvwxyz | tr -d '\n') > "$work/paste"

kib() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$(clock_pid)/status"; }
bells() { tr -cd '\a' < "$work/written" | wc -c; }
now_ms() { date +%s%3N; }

# paste_and_follow WHAT MARKER: pastes the file, then Home and Ctrl+End (which empty the entry;
# Escape would make Alt with the marker's first letter) and MARKER; keys tmux sends after the
# paste reach the clock after it, so MARKER shows once the paste has been taken in. Meanwhile the screen is read every 50 ms: the longest time it stood unchanged
# while the clock was still taking the paste in is $longest_still_ms.
paste_and_follow() {
  local what=$1 marker=$2 start last_change previous current now
  taken_in_ms=never
  start=$(now_ms)
  last_change=$start
  longest_still_ms=0
  previous=$(screen_text)
  tmux_ load-buffer "$work/paste" \; paste-buffer -d \; send-keys Home C-End "$marker"
  while ! grep -q "$marker" <<< "$previous"; do
    now=$(now_ms)
    ((now - start > ${PASTE_LIMIT_S:-120} * 1000)) && { fail "$what: the marker never showed"; return 1; }
    current=$(screen_text)
    [[ $current != "$previous" ]] && last_change=$now
    ((now - last_change > longest_still_ms)) && longest_still_ms=$((now - last_change))
    previous=$current
    sleep 0.05
  done
  taken_in_ms=$(($(now_ms) - start))
}

start_clock 80 25 tmux-256color "" NC NT
rm -f "$work/written"
tmux_ pipe-pane -o "cat >> '$work/written'"
wait_for_text "$face_regex" 8 || fail "no clock face"
sleep 1
rss_start=$(kib VmRSS)

# At the face: the first letter opens the menu, the rest goes into the menu's entry.
paste_and_follow "at the face" qq
echo "figure: $size bytes at the face: taken in after ${taken_in_ms} ms, screen still at most ${longest_still_ms} ms"
wait_for_text 'Would you like to:' 2 || fail "at the face: no menu"
# The menu's entry shows the marker alone: the letters before it were all taken in.
grep -q abc <<< "$(screen_text)" && fail "at the face: letters of the paste left in the entry" ||
  pass "at the face: the whole paste taken in before the keys after it"
[[ $(bells) -le 1 ]] && pass "at the face: $(bells) beep for the refused run" ||
  fail "at the face: $(bells) beeps"

# In the message entry.
tmux_ send-keys BSpace BSpace 1 Enter
wait_for_text 'Type Message in box:' 5 || fail "no message entry"
paste_and_follow "in the message entry" flood-over
echo "figure: $size bytes in the message entry: taken in after ${taken_in_ms} ms, screen still at most ${longest_still_ms} ms"
tmux_ send-keys Enter
wait_for_text 'MESSAGE: flood-over' 5 && pass "the message typed after the paste is the message" ||
  fail "message entry: $(screen_text | sed -n 18,22p)"
[[ $(bells) -le 2 ]] && pass "in the message entry: one beep for the refused run" ||
  fail "in the message entry: $(bells) beeps in all"

# The face goes on: its seconds change.
first=$(screen_text | grep -Eo "$face_regex" | head -1)
sleep 1.2
second=$(screen_text | grep -Eo "$face_regex" | head -1)
[[ -n $first && $first != "$second" ]] && pass "the face's seconds go on after the pastes" ||
  fail "the face stood at '$first', then '$second'"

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
