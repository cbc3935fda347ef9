# Menu command 3 in the real binary with RODEV_EZAVU_CLOCK=private: the time and date typed
# are what the face shows, a refused entry shows the recovery screen and the menu again, and
# the machine's own clock is never touched.
source "$(dirname "$0")/lib/harness.sh" "$@"

menu_regex='Would you like to:'

# set_time_and_date TIME DATE: from the face, through the menu, into command 3.
set_time_and_date() {
  tmux_ send-keys x
  wait_for_text "$menu_regex" 5 || { fail "no menu: $(screen_text | head -12)"; return 1; }
  tmux_ send-keys 3 Enter
  wait_for_text 'Enter new time \(hh:mm:ss\): \?' 5 || { fail "no time prompt: $(screen_text)"; return 1; }
  tmux_ send-keys "$1" Enter
  [[ -z $2 ]] && return 0
  wait_for_text 'Enter new date \(mm/dd/yy\): \?' 5 || { fail "no date prompt: $(screen_text)"; return 1; }
  tmux_ send-keys "$2" Enter
}

machine_year=$(date +%Y)
start_clock 80 25 tmux-256color "export RODEV_EZAVU_CLOCK=private TZ=UTC" NC NT
wait_for_text "$face_regex" 8 || fail "no clock face: $(screen_text | head -5)"

set_time_and_date 10:20:30 12/25/05
wait_for_text '10:2[01]:[0-5][0-9]' 8 && pass "the face shows the time set" ||
  fail "time not shown: $(screen_text)"
screen_text | grep -q '2005' && pass "the face shows the year set (two digits: 2005)" ||
  fail "year 2005 not shown: $(screen_text)"
[[ $(date +%Y) == "$machine_year" ]] && pass "the machine's clock is untouched" ||
  fail "the machine's year changed to $(date +%Y)"

# A date the clock cannot hold: the recovery screen, then the menu again.
set_time_and_date "" 2/30/2024
wait_for_text 'Improper entry of time or date; please re-try\.' 5 && pass "refused date: recovery screen" ||
  fail "no recovery screen: $(screen_text)"
wait_for_text "$menu_regex" 6 && pass "refused date: the menu again" || fail "no menu after recovery: $(screen_text)"
tmux_ send-keys 5 Enter
expect_status 0 "quit after the refusal"
expect_restored "quit after the refusal"

finish
