# The real binary on a machine whose clock reads a date outside the years the clock can be set
# to (a board without a clock battery starts at 1970-01-01; libfaketime plays it), with the
# private clock: menu command 3 takes a well-formed time, asks for the date as usual and sets
# both together; a date left empty then is refused. And in 2100, which is not a leap year,
# March 1st is day 60.
source "$(dirname "$0")/lib/harness.sh" "$@"

faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
[[ -n $faketime_library ]] || skip "libfaketime is not installed"
menu_regex='Would you like to:'
time_prompt='Enter new time \(hh:mm:ss\): \?'
date_prompt='Enter new date \(mm/dd/yy\): \?'

# start_at 'YYYY-MM-DD hh:mm:ss': the clock with the machine's clock reading that (UTC), given
# to libfaketime as an offset from now. The library is preloaded rather than run through the
# faketime command, whose semaphore is named after its process number and outlives it when the
# pane is killed: once process numbers wrap, a later run with the same number cannot start.
start_at() {
  local offset=$(($(date -u -d "$1" +%s) - $(date +%s)))
  ((offset >= 0)) && offset="+$offset"
  start_clock 80 25 tmux-256color \
    "export RODEV_EZAVU_CLOCK=private TZ=UTC LD_PRELOAD=$faketime_library FAKETIME=$offset \
DONT_FAKE_MONOTONIC=1" NC NT
  wait_for_text "$face_regex" 8 || fail "$1: no clock face: $(screen_text | head -5)"
}

# enter TEXT PROMPT_REGEX WHAT: waits for the prompt, then types TEXT and Enter.
enter() {
  wait_for_text "$2" 5 || { fail "$3: no prompt: $(screen_text | head -12)"; return 1; }
  tmux_ send-keys -l "$1"
  tmux_ send-keys Enter
}

start_at '1970-01-01 00:00:05'
screen_text | grep -q 'Jan 1 1970' && pass "1970: the face shows the machine's date" ||
  fail "1970: date not shown: $(screen_text | head -5)"
tmux_ send-keys x
enter 3 "$menu_regex" "1970, menu"
enter 12:00 "$time_prompt" "1970, time"
enter 6/15/2026 "$date_prompt" "1970: the date is asked after a time"
wait_for_text 'Jun 15 2026' 8 && pass "1970: time and date set together" ||
  fail "1970: date set not shown: $(screen_text)"
screen_text | grep -Eq '12:0[01]:[0-5][0-9] pm' && pass "1970: the face shows the time set" ||
  fail "1970: time set not shown: $(screen_text | head -5)"
tmux_ send-keys Escape
expect_status 0 "1970, time and date"

start_at '1970-01-01 00:00:05'
tmux_ send-keys x
enter 3 "$menu_regex" "1970, menu"
enter 12:00 "$time_prompt" "1970, time"
enter "" "$date_prompt" "1970, an empty date"
wait_for_text 'Improper entry of time or date; please re-try\.' 5 &&
  pass "1970: a time without a date is refused" || fail "1970: no recovery screen: $(screen_text)"
wait_for_text "$menu_regex" 6 && tmux_ send-keys 5 Enter
expect_status 0 "1970, the empty date"
expect_restored "1970, the empty date"

start_at '2100-03-01 12:00:00'
wait_for_text 'Day of year: +60( |$)' 5 && pass "2100: March 1st is day 60" ||
  fail "2100: $(screen_text | sed -n 9,11p)"
screen_text | grep -q 'Mar 1 2100' || fail "2100: date box: $(screen_text | head -4)"
tmux_ send-keys Escape
expect_status 0 "2100"

finish
