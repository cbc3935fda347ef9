# A terminal that its parent left non-blocking (O_NONBLOCK on the open file of the pane's tty):
# the clock owns it blocking, so when the terminal stops taking output (here its tmux server is
# stopped and the clock made to repaint until the pseudo-terminal is full) the clock waits in its
# write instead of trying it again at full speed; afterwards the flag is back as the parent left it,
# after Escape and after a crash.
source "$(dirname "$0")/lib/harness.sh" "$@"

command -v python3 > /dev/null || skip "python3 is not installed"

o_nonblock=$(python3 -c 'import os; print(os.O_NONBLOCK)')
# The parent sets the flag and records what it then finds, before the clock starts.
set_nonblocking="python3 -c 'import fcntl, os; fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK); print((fcntl.fcntl(0, fcntl.F_GETFL) & os.O_NONBLOCK) != 0)' > '$work/parent_flag'"

# nonblocking PID FD: true when the process's FD has O_NONBLOCK.
nonblocking() {
  local flags
  flags=$(sed -n 's/^flags:[[:space:]]*//p' "/proc/$1/fdinfo/$2") || return 2
  (((8#$flags & o_nonblock) != 0))
}

# CPU ticks (user and system) the process has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

start_clock 80 25 tmux-256color "$set_nonblocking" NC NT
wait_for_text "$face_regex" 8 || fail "no clock face"
pid=$(clock_pid)
runner=$(tail -1 "$work/runner_pids")
[[ $(cat "$work/parent_flag") == True ]] && pass "the parent left the terminal non-blocking" ||
  fail "the parent's O_NONBLOCK did not take"
nonblocking "$pid" 1 && fail "the clock writes to a non-blocking terminal" ||
  pass "the clock owns the terminal blocking"

# Stop the terminal, then make the clock repaint the whole face until the pseudo-terminal's
# buffer is full and the clock's writes wait.
server=$(tmux_ display-message -p '#{pid}')
kill -STOP "$server"
for _ in $(seq 60); do kill -WINCH "$pid"; sleep 0.02; done
sleep 0.5
before=$(cpu_ticks "$pid")
sleep 3
used=$(($(cpu_ticks "$pid") - before))
clk_tck=$(getconf CLK_TCK)
echo "figure: CPU over 3 s with the terminal stopped: $used ticks of 1/$clk_tck s"
((used * 10 < clk_tck * 3)) && pass "the clock waits for a stopped terminal (CPU $used/$clk_tck s in 3 s)" ||
  fail "the clock spins on a stopped terminal: $used/$clk_tck s of CPU in 3 s"
grep -q '^State:[[:space:]]*S' "/proc/$pid/status" && pass "the clock sleeps meanwhile" ||
  fail "the clock's state: $(grep '^State' "/proc/$pid/status")"
kill -CONT "$server"

# The terminal goes on: the face shows again and Escape ends the clock as usual.
wait_for_text "$face_regex" 8 && pass "the face shows once the terminal goes on" || fail "no face after the stop"
tmux_ send-keys Escape
expect_status 0 "Escape after the stop"
expect_restored "Escape after the stop"
nonblocking "$runner" 0 && pass "O_NONBLOCK back as the parent left it" ||
  fail "the clock left the terminal blocking"

# A crash puts the flag back too, with the modes.
start_clock 80 25 tmux-256color "$set_nonblocking" NC NT
wait_for_text "$face_regex" 8 || fail "no clock face for the crash"
pid=$(clock_pid)
runner=$(tail -1 "$work/runner_pids")
nonblocking "$pid" 1 && fail "the clock writes to a non-blocking terminal before the crash" ||
  pass "blocking before the crash"
kill -SEGV "$pid"
expect_status 139 "SIGSEGV"
expect_restored "SIGSEGV"
nonblocking "$runner" 0 && pass "O_NONBLOCK back after a crash" ||
  fail "the crash left the terminal blocking"
finish
