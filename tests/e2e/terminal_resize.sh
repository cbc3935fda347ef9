# Resizes repaint at once: too small shows a notice, larger centres the 80x25 face with
# the margin in the border colour, and back to 80x25 shows the face where it belongs.
source "$(dirname "$0")/lib/harness.sh" "$@"

# The row and column (1-based) where the time of day shows.
time_position() {
  screen_text | awk -v regex="$face_regex" '{ if (match($0, regex)) { print NR, RSTART; exit } }'
}

# wait_for_time_at ROW COLUMN SECONDS: the time shows there (old content may linger a moment).
wait_for_time_at() {
  local tries
  for ((tries = 0; tries < $3 * 20; tries++)); do
    [[ $(time_position) == "$1 $2" ]] && return 0
    sleep 0.05
  done
  return 1
}

start_clock 80 25 tmux-256color "" NC NT
wait_for_text "$face_regex" 8 || fail "no clock face"
read -r row col <<< "$(time_position)"

tmux_ resize-window -x 60 -y 20
wait_for_text "at least 80 columns by 24 rows" 3 && pass "60x20: the notice" || fail "60x20: no notice: $(screen_text)"
[[ $(screen_text | grep -c .) == 2 ]] && pass "60x20: the notice and nothing else" || fail "60x20: more than the notice"

tmux_ resize-window -x 120 -y 40
wait_for_time_at $((row + 7)) $((col + 20)) 3 && pass "120x40: the face centred" ||
  fail "120x40: time at $(time_position), was $row $col at 80x25"
# The margin's first row is blanks painted in a colour (or the terminal's own for border 0).
margin=$(screen_text -e | head -1)
[[ $(screen_text | head -1 | tr -d ' ') == "" ]] && pass "120x40: margin blank" || fail "120x40: margin not blank"
echo "margin row as sent: $(printf %q "${margin:0:40}")"

tmux_ resize-window -x 80 -y 25
wait_for_time_at "$row" "$col" 3 && pass "80x25 again: the face in place" ||
  fail "80x25 again: time at $(time_position)"

tmux_ send-keys Escape
expect_status 0 "Escape after resizes"
expect_restored "Escape after resizes"
finish
