# The clock draws on the terminal's normal screen and leaves it there, whichever way it ends:
# the terminal (tmux's own record of it) is never on the alternate screen once the clock has
# drawn, nor after Escape, SIGTERM or Ctrl+C; so the farewell stays on the screen and the next
# program finds the terminal as the user had it.
source "$(dirname "$0")/lib/harness.sh" "$@"

alternate_on() { tmux_ display-message -p '#{alternate_on}'; }

# expect_normal_screen WHAT: the pane is on its normal screen now.
expect_normal_screen() {
  local state; state=$(alternate_on)
  [[ $state == 0 ]] && pass "$1: on the normal screen" || fail "$1: alternate_on is '$state'"
}

for term in xterm xterm-256color screen tmux-256color; do
  start_clock 80 25 "$term" "" NC NT
  wait_for_text "$face_regex" 8 || fail "$term: no clock face"
  expect_normal_screen "$term, at the face"
  tmux_ send-keys Escape
  expect_status 0 "$term, Escape"
  expect_normal_screen "$term, after Escape"
  screen_text | grep -Eq "$title_regex" && pass "$term: the farewell stays" || fail "$term: farewell gone"
done

for term in xterm-256color tmux-256color; do
  start_clock 80 25 "$term" "" NC NT
  wait_for_text "$face_regex" 8 || fail "$term: no clock face"
  kill -TERM "$(clock_pid)"
  expect_status 143 "$term, SIGTERM"
  expect_normal_screen "$term, after SIGTERM"
  expect_restored "$term, SIGTERM"

  # Ctrl+C opens the menu as any key does; in its line entry it breaks the program off.
  start_clock 80 25 "$term" "" NC NT
  wait_for_text "$face_regex" 8 || fail "$term: no clock face"
  tmux_ send-keys C-c
  wait_for_text 'Would you like to:' 5 || fail "$term: Ctrl+C opened no menu"
  tmux_ send-keys C-c
  expect_status 130 "$term, Ctrl+C"
  expect_normal_screen "$term, after Ctrl+C"
  expect_restored "$term, Ctrl+C"
done

finish
