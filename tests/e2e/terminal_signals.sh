# Every way the clock can be ended from outside gives the terminal back as it was and leaves no
# process behind, and the clock then dies of the signal itself, as a parent sees it: every
# signal whose default action ends a process (crashes too, on a binary without sanitizers,
# whose own handlers would take them), and the pane killed, which is a hangup whether the
# clock hears SIGHUP or the end of the terminal first (SIGHUP ignored, as nohup leaves it).
# Also a stop with SIGTSTP and SIGCONT in between.
source "$(dirname "$0")/lib/harness.sh" "$@"
command -v python3 > /dev/null || skip "python3 is not installed"

# Each signal to a running clock: how it ended, the status a shell sees, and the modes after.
signals="HUP INT QUIT USR1 USR2 ALRM PIPE TERM VTALRM XCPU XFSZ"
if binary_has_sanitizers; then
  echo "skipped: crash signals (the binary has sanitizers)"
else
  signals+=" SEGV ABRT BUS FPE"
fi
for signal in $signals; do
  number=$(kill -l "$signal")
  start_clock 80 25 tmux-256color "ulimit -c 0; $death_reporter" NC NT
  wait_for_text "$face_regex" 8 || fail "SIG$signal: no clock face"
  pid=$(clock_pid)
  kill -"$signal" "$pid"
  wait_for_exit "$pid" 5 && pass "SIG$signal: the clock ended" || fail "SIG$signal: still running"
  expect_death "signal $number" "SIG$signal"
  expect_status $((128 + number)) "SIG$signal"
  expect_restored "SIG$signal"
  expect_quiet_stderr "SIG$signal"
done

# The pane killed: with SIGHUP as it comes, and with SIGHUP ignored as nohup leaves it, when
# the clock sees the terminal's end first. Either way the clock ends as by SIGHUP.
for prelude in "" "trap '' HUP"; do
  what="pane killed (${prelude:-SIGHUP delivered})"
  start_clock 80 25 tmux-256color "${prelude:+$prelude; }$death_reporter" NC NT
  wait_for_text "$face_regex" 8 || fail "$what: no clock face"
  pid=$(clock_pid)
  tmux_ kill-pane
  if wait_for_exit "$pid" 5; then
    pass "$what: the clock ended"
  else
    cpu=$(ps -o time= -p "$pid")
    fail "$what: still running, cpu $cpu"
    kill -KILL "$pid" 2> /dev/null
  fi
  expect_death "signal 1" "$what"
done

# SIGTSTP hands the terminal back (its own modes) and stops; SIGCONT takes it again and
# repaints everything, also what someone else drew over it meanwhile. The clock runs as a job
# of its own, as under a shell with job control.
start_clock 80 25 tmux-256color "job_host='python3 $harness_dir/job_host.py'" NC NT
wait_for_text "$face_regex" 8 || fail "SIGTSTP: no clock face"
pid=$(clock_pid)
tty=$(pane_tty)
running_modes=$(stty -F "$tty" -g)
kill -TSTP "$pid"
for ((tries = 0; tries < 100; tries++)); do
  [[ $(ps -o stat= -p "$pid") == T* ]] && break
  sleep 0.05
done
[[ $(ps -o stat= -p "$pid") == T* ]] && pass "SIGTSTP: the clock stopped" || fail "SIGTSTP: not stopped"
stopped_modes=$(stty -F "$tty" -g)
[[ $stopped_modes == "$(cat "$work/stty_before")" ]] && pass "SIGTSTP: the terminal's modes given back" ||
  fail "SIGTSTP: modes while stopped $stopped_modes"
[[ $running_modes != "$stopped_modes" ]] || fail "SIGTSTP: the clock never changed the modes"
printf '\033[H\033[2J' > "$tty"
wait_for_text "$face_regex" 1 && fail "SIGTSTP: the screen was not cleared for the test"
kill -CONT "$pid"
wait_for_text "$face_regex" 5 && pass "SIGCONT: the face repainted" || fail "SIGCONT: no repaint"
[[ $(stty -F "$tty" -g) == "$running_modes" ]] && pass "SIGCONT: the clock's modes taken again" ||
  fail "SIGCONT: modes not taken again"
tmux_ send-keys Escape
expect_status 0 "Escape after SIGCONT"
expect_restored "Escape after SIGCONT"

finish
