# The cursor gets the user's own shape back whenever the clock gives the terminal away (at exit,
# before the shell, and when it crashes): the shape the terminal was configured with (shape 0),
# never the description's fixed reset, which is a steady block on most terminals. A terminal
# that cannot set the shape is sent nothing about it.
source "$(dirname "$0")/lib/harness.sh" "$@"
command -v python3 > /dev/null || skip "python3 is not installed"

# shapes_sent: the cursor shapes written so far, in order, one a line.
shapes_sent() {
  python3 -c '
import re, sys
data = open(sys.argv[1], "rb").read()
for m in re.finditer(rb"\x1b\[(\d*) q", data): print(m.group(1).decode() or "default")
' "$work/written"
}

# The menu's line entry shows the cursor in its shape; choice 2 hands the terminal to a shell.
for term in tmux-256color xterm-256color; do
  start_clock 80 25 "$term" "export SHELL=/bin/sh PS1='shell> '" NC NT
  rm -f "$work/written"
  tmux_ pipe-pane -o "cat >> '$work/written'"
  wait_for_text "$face_regex" 8 || fail "$term: no clock face"
  tmux_ send-keys x
  wait_for_text 'Would you like to:' 5 || fail "$term: no menu"
  tmux_ send-keys 2 Enter
  wait_for_text 'shell>' 5 || fail "$term: no shell"
  [[ $(shapes_sent | tail -1) == 0 ]] && pass "$term: shape 0 before the shell" ||
    fail "$term: shapes before the shell: $(shapes_sent | tr '\n' ' ')"
  tmux_ send-keys 'exit' Enter
  wait_for_text "$face_regex" 8 || fail "$term: no face after the shell"
  tmux_ send-keys x
  wait_for_text 'Would you like to:' 5 || fail "$term: no menu"
  tmux_ send-keys 5 Enter
  expect_status 0 "$term, quit from the menu"
  tmux_ pipe-pane
  sent=$(shapes_sent | tr '\n' ' ')
  [[ $(shapes_sent | tail -1) == 0 ]] && pass "$term: shape 0 at exit" || fail "$term: shapes sent: $sent"
  shapes_sent | grep -qx 2 && fail "$term: a steady block was sent: $sent" || pass "$term: no steady block"
  [[ $(shapes_sent | grep -cvx 0) -ge 1 ]] && pass "$term: the line entry set a shape" ||
    fail "$term: the line entry set no shape: $sent"
done

# A crash writes the prepared reset before the clock dies of it (on a binary without
# sanitizers, whose own handlers would take the signal).
if binary_has_sanitizers; then
  echo "skipped: a crash (the binary has sanitizers)"
else
  for term in tmux-256color vt100; do
    start_clock 80 25 "$term" "ulimit -c 0" NC NT
    rm -f "$work/written"
    tmux_ pipe-pane -o "cat >> '$work/written'"
    wait_for_text "$face_regex" 8 || fail "$term, crash: no clock face"
    kill -SEGV "$(clock_pid)"
    expect_status 139 "$term, SIGSEGV"
    tmux_ pipe-pane
    sent=$(shapes_sent | tr '\n' ' ')
    if [[ $term == vt100 ]]; then
      [[ -z $sent ]] && pass "$term: no cursor shape sent at a crash" ||
        fail "$term: shapes sent at a crash: $sent"
    else
      [[ $sent == "0 " ]] && pass "$term: shape 0 at a crash" ||
        fail "$term: shapes sent at a crash: ${sent:-none}"
    fi
  done
fi

# vt100 cannot set the shape: nothing about it is sent.
start_clock 80 25 vt100 "" NC NT
tmux_ pipe-pane -o "cat >> '$work/written.vt100'"
wait_for_text "$face_regex" 8 || fail "vt100: no clock face"
tmux_ send-keys x
wait_for_text 'Would you like to:' 5 || fail "vt100: no menu"
tmux_ send-keys 5 Enter
expect_status 0 "vt100, quit from the menu"
tmux_ pipe-pane
grep -qaE $'\e\\[[0-9]* q' "$work/written.vt100" && fail "vt100: a cursor shape was sent" ||
  pass "vt100: no cursor shape sent"

finish
