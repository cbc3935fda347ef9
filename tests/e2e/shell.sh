# Menu command 2 in a real terminal: the notice, the user's shell running typed commands in
# the clock's terminal, `exit` back to a repainted face, and the terminal's modes intact after
# the clock ends. Also a shell that cannot start: a message, then the clock again.
source "$(dirname "$0")/lib/harness.sh" "$@"

notice='Type exit to return to Rodev Ezavu\.'
menu_regex='Would you like to:'

# open_shell: from the face, the menu, then choice 2.
open_shell() {
  tmux_ send-keys x
  wait_for_text "$menu_regex" 5 || { fail "no menu: $(screen_text | head -12)"; return 1; }
  tmux_ send-keys 2 Enter
}

# The shell comes up under the notice and runs what is typed.
start_clock 80 25 tmux-256color "export SHELL=/bin/sh PS1='shell> '" NC NT
wait_for_text "$face_regex" 8 || fail "no clock face: $(screen_text | head -5)"
open_shell
wait_for_text "$notice" 5 && pass "notice shown" || fail "no notice: $(screen_text | head -5)"
wait_for_text 'shell>' 5 && pass "shell prompt shown" || fail "no shell prompt: $(screen_text)"
# The notice ends its line, so the shell starts at row 3, column 1.
[[ $(screen_text | sed -n 3p) == shell\>* ]] && pass "shell starts under the notice" ||
  fail "shell does not start at row 3, column 1: $(screen_text | grep -n 'shell>')"
tmux_ send-keys 'echo hello-$((6*7))' Enter
wait_for_text '^hello-42' 5 && pass "a command runs in the shell" || fail "command output missing: $(screen_text)"
screen_text | grep -Eq "$notice" && pass "notice still above the shell" || fail "notice gone: $(screen_text)"

# The shell owns the terminal: its own process group is in the foreground, Ctrl+C is its.
tmux_ send-keys 'sleep 30; echo after-$((1+1))' Enter
sleep 0.3
tmux_ send-keys C-c
tmux_ send-keys 'echo still-$((2+2))' Enter
# Typed before the shell's new prompt (a busy machine), the line runs after it and its output
# follows the prompt: only the output, never the typed line, reads still-4.
wait_for_text 'still-4' 5 && pass "Ctrl+C in the shell leaves the clock running" || fail "Ctrl+C: $(screen_text)"
kill -0 "$(clock_pid)" 2> /dev/null && pass "clock alive after Ctrl+C in the shell" || fail "the clock died"

# exit brings back the face, drawn anew.
tmux_ send-keys 'exit' Enter
wait_for_text "$face_regex" 8 && pass "face back after exit" || fail "no face after exit: $(screen_text)"
screen_text | grep -Eq 'shell>|hello-42' && fail "shell text left on the face: $(screen_text)" ||
  pass "face repainted over the shell"

# The menu works again, then Escape ends the clock with the terminal as it was.
open_shell
wait_for_text "$notice" 5 && pass "shell opens a second time" || fail "no second notice"
wait_for_text 'shell>' 5 || fail "no second shell prompt"
tmux_ send-keys 'exit' Enter
wait_for_text "$face_regex" 8 || fail "no face after the second exit"
tmux_ send-keys Escape
expect_status 0 "Escape after the shell"
expect_restored "after the shell"
expect_quiet_stderr "after the shell"

# A shell that cannot start: the clock says why and goes back to the face.
printf 'not a program\n' > "$work/broken-shell"
chmod 755 "$work/broken-shell"
start_clock 80 25 tmux-256color "export SHELL='$work/broken-shell'" NC NT
wait_for_text "$face_regex" 8 || fail "no clock face: $(screen_text | head -5)"
open_shell
wait_for_text 'cannot start .*broken-shell' 5 && pass "failure to start told" ||
  fail "no failure message: $(screen_text)"
wait_for_text "$face_regex" 8 && pass "face back after the failure" || fail "no face after the failure: $(screen_text)"
tmux_ send-keys Escape
expect_status 0 "Escape after the failed shell"
expect_restored "after the failed shell"

finish
