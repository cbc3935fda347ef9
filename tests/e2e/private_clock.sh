# Menu command 3 in the real binary with RODEV_EZAVU_CLOCK=private: the time and date typed
# are what the face shows, a refused entry shows the recovery screen and the menu again, and
# the machine's own clock is never touched. Then how the setting is read: either word in any
# case with blanks around, unset meaning private for a process that may not set the machine's
# clock, and any other value refused before the screen is taken.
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

# Runs the clock without the privilege to set the machine's clock, as an ordinary user runs it.
unprivileged="job_host='setpriv --inh-caps=-sys_time --bounding-set=-sys_time'"

# expect_private WHAT: a date set shows on the face and leaves the machine's clock alone.
expect_private() {
  wait_for_text "$face_regex" 8 || fail "$1: no clock face: $(screen_text | head -5)"
  set_time_and_date 10:20:30 12/25/05
  wait_for_text '2005' 8 && pass "$1: the date set is shown (private)" || fail "$1: $(screen_text)"
  [[ $(date +%Y) == "$machine_year" ]] || fail "$1: the machine's year changed to $(date +%Y)"
  tmux_ send-keys Escape
  expect_status 0 "$1"
}

# Either word in any case, blanks around it ignored.
start_clock 80 25 tmux-256color "export RODEV_EZAVU_CLOCK=' Private ' TZ=UTC" NC NT
expect_private "RODEV_EZAVU_CLOCK=' Private '"
# Unset, without the privilege: private, so that setting the time works.
start_clock 80 25 tmux-256color "unset RODEV_EZAVU_CLOCK; export TZ=UTC; $unprivileged" NC NT
expect_private "unset, unprivileged"
# SYSTEM is the system clock, which refuses a process without the privilege.
start_clock 80 25 tmux-256color "export RODEV_EZAVU_CLOCK=SYSTEM TZ=UTC; $unprivileged" NC NT
wait_for_text "$face_regex" 8 || fail "SYSTEM: no clock face"
# The time it is now: were the setting to go through after all, it would change nothing.
set_time_and_date "$(TZ=UTC date +%H:%M:%S)" ""
wait_for_text 'Improper entry of time or date; please re-try\.' 5 &&
  pass "SYSTEM, unprivileged: the system clock refuses" || fail "SYSTEM, unprivileged: $(screen_text)"
[[ $(date +%Y) == "$machine_year" ]] || fail "SYSTEM: the machine's year changed to $(date +%Y)"
wait_for_text "$menu_regex" 6 && tmux_ send-keys 5 Enter
expect_status 0 "SYSTEM, unprivileged"

# Any other value: one line on stderr naming the setting, status 2, nothing drawn.
for value in privat 'system x' off; do
  start_clock 80 25 tmux-256color "export RODEV_EZAVU_CLOCK='$value'" NC NT
  expect_status 2 "RODEV_EZAVU_CLOCK='$value'"
  expect_restored "RODEV_EZAVU_CLOCK='$value'"
  [[ $(wc -l < "$work/stderr") == 1 ]] && grep -q "RODEV_EZAVU_CLOCK=\"$value\"" "$work/stderr" &&
    pass "RODEV_EZAVU_CLOCK='$value': one line naming it" ||
    fail "RODEV_EZAVU_CLOCK='$value': stderr was '$(cat "$work/stderr")'"
  screen_text | grep -Eq "$title_regex" && fail "RODEV_EZAVU_CLOCK='$value': the screen was taken" ||
    pass "RODEV_EZAVU_CLOCK='$value': nothing drawn"
done

finish
