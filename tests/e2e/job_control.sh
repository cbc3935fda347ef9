# The clock among processes and process groups, in a real terminal: the shell of menu command 2
# stopped with `suspend` (the clock stops with it under a job-control shell, and `fg` gives the
# shell back; where nobody could continue the clock, `suspend` returns at once); a signal
# while that shell runs ends both; and a clock outside the terminal's foreground group, which
# writes nothing, waits for the foreground and still ends on a signal.
source "$(dirname "$0")/lib/harness.sh" "$@"
command -v python3 > /dev/null || skip "python3 is not installed"

menu_regex='Would you like to:'
notice='Type exit to return to Rodev Ezavu\.'

# The user's shell for menu command 2: bash without start-up files, which has `suspend`.
printf '#!/bin/sh\nexport PS1="inner> "\nexec bash --norc --noprofile "$@"\n' > "$work/inner"
chmod 755 "$work/inner"
inner_settings="SHELL='$work/inner'"

# start_job_shell: a fresh pane with an interactive bash (job control on) at the prompt.
start_job_shell() {
  tmux_ kill-server 2> /dev/null
  end_runners
  rm -f "$work"/pid "$work"/inner_pid "$work"/stty_before "$work"/stty_after "$work"/stty_stopped
  cat > "$work/outer.sh" << OUTER
echo \$\$ >> '$work/runner_pids'
export TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME='$work' PS1='outer> '
exec bash --norc --noprofile -i
OUTER
  tmux_ start-server \; set-option -g status off \; \
    new-session -d -x 80 -y 25 "bash --norc --noprofile $work/outer.sh"
  wait_for_text '^outer>' 5 || fail "no interactive shell: $(screen_text)"
}

# type_line TEXT: types a line and Enter.
type_line() { tmux_ send-keys -l "$1"; tmux_ send-keys Enter; }

# open_shell: from the face, the menu, then choice 2, up to the inner shell's prompt.
open_shell() {
  tmux_ send-keys x
  wait_for_text "$menu_regex" 5 || { fail "no menu: $(screen_text | head -12)"; return 1; }
  tmux_ send-keys 2 Enter
  wait_for_text '^inner>' 5 || { fail "no inner shell: $(screen_text)"; return 1; }
}

# The command line that starts the clock from the job-control shell, its pid in $work/pid.
clock_command="sh -c 'echo \$\$ > \"$work/pid\"; exec \"\$0\" NC NT' '$binary'"

# quit_to_job_shell WHAT: Escape at the face; the clock ends with 0, as the shell reports.
quit_to_job_shell() {
  tmux_ send-keys Escape
  wait_for_exit "$pid" 5 || fail "$1: Escape did not end the clock"
  type_line 'echo "status=$?"'
  wait_for_text '^status=0' 5 && pass "$1: exit status 0 after Escape" || fail "$1: $(screen_text | tail -3)"
}

state_of() { ps -o stat= -p "$1" 2> /dev/null; }
is_stopped() { [[ $(state_of "$1") == T* ]]; }
is_not_stopped() { [[ -n $(state_of "$1") && $(state_of "$1") != T* ]]; }

# --- `suspend` under a job-control shell: the clock stops, `fg` gives the shell back.
start_job_shell
type_line "stty -g > '$work/stty_before'"
type_line "$inner_settings $clock_command"
wait_for_file "$work/pid" 5 || fail "suspend: the clock did not start"
wait_for_text "$face_regex" 8 || fail "suspend: no clock face: $(screen_text | head -5)"
pid=$(clock_pid)
open_shell
type_line "echo \$\$ > '$work/inner_pid'"
wait_for_file "$work/inner_pid" 5 || fail "suspend: no inner shell pid"
inner=$(cat "$work/inner_pid")
type_line suspend
poll_until 5 is_stopped "$pid" && pass "suspend: the clock stopped" || fail "suspend: clock state $(state_of "$pid")"
is_stopped "$inner" && pass "suspend: the shell stays stopped" || fail "suspend: shell state $(state_of "$inner")"
wait_for_text 'Stopped' 5 && pass "suspend: the job-control shell tells of the stop" ||
  fail "suspend: no Stopped: $(screen_text)"
type_line "stty -g > '$work/stty_stopped'"
wait_for_file "$work/stty_stopped" 5
cmp -s "$work/stty_before" "$work/stty_stopped" && pass "suspend: the terminal's modes as found" ||
  fail "suspend: modes while stopped $(cat "$work/stty_stopped")"
# Continued in the background, the clock leaves the terminal to the job-control shell.
type_line bg
type_line 'echo outer-$((4+4))'
wait_for_text '^outer-8' 5 && pass "bg: the job-control shell keeps the terminal" || fail "bg: $(screen_text)"
is_stopped "$inner" && pass "bg: the clock's shell stays stopped" || fail "bg: shell state $(state_of "$inner")"
type_line fg
poll_until 5 is_not_stopped "$inner" && pass "fg: the shell continued" || fail "fg: shell state $(state_of "$inner")"
is_not_stopped "$pid" && pass "fg: the clock continued" || fail "fg: clock state $(state_of "$pid")"
type_line 'echo back-$((3*3))'
wait_for_text '^back-9' 5 && pass "fg: the shell has the terminal" || fail "fg: no output: $(screen_text)"
type_line exit
wait_for_text "$face_regex" 8 && pass "fg: exit brings the face back" || fail "fg: no face: $(screen_text)"
quit_to_job_shell "suspend"
type_line "stty -g > '$work/stty_after'"
expect_restored "suspend and fg"

# --- Nobody could continue the clock: run by a script without job control, and as the
# pane's own command (the session's leader). `suspend` then returns at once.
start_clock 80 25 tmux-256color "export $inner_settings" NC NT
wait_for_text "$face_regex" 8 || fail "no job control: no clock face"
pid=$(clock_pid)
open_shell
type_line suspend
type_line 'echo again-$((2+5))'
wait_for_text '^again-7' 5 && pass "no job control: suspend returns at once" || fail "no job control: $(screen_text)"
is_not_stopped "$pid" && pass "no job control: the clock did not stop" || fail "no job control: clock state $(state_of "$pid")"
type_line exit
wait_for_text "$face_regex" 8 || fail "no job control: no face after exit"
tmux_ send-keys Escape
expect_status 0 "no job control"
expect_restored "no job control"

tmux_ kill-server 2> /dev/null
rm -f "$work/pid"
tmux_ start-server \; set-option -g status off \; new-session -d -x 80 -y 25 \
  "exec env TERM=tmux-256color LANG=C.UTF-8 $inner_settings $clock_command"
wait_for_file "$work/pid" 5 || fail "session leader: the clock did not start"
wait_for_text "$face_regex" 8 || fail "session leader: no clock face"
pid=$(clock_pid)
[[ $(ps -o sid= -p "$pid" | tr -d ' ') == "$pid" ]] || fail "session leader: the clock does not lead its session"
open_shell
type_line suspend
type_line 'echo again-$((2+6))'
wait_for_text '^again-8' 5 && pass "session leader: suspend returns at once" || fail "session leader: $(screen_text)"
type_line exit
wait_for_text "$face_regex" 8 || fail "session leader: no face after exit"
tmux_ send-keys Escape
wait_for_exit "$pid" 5 && pass "session leader: Escape ends the clock" || fail "session leader: still running"

# --- SIGTERM while the shell runs ends the shell (hung up; killed if it ignores that too) and
# then the clock, by SIGTERM, without drawing the face again.
for ignore in "" "trap '' HUP"; do
  what="SIGTERM in the shell${ignore:+ ignoring SIGHUP}"
  start_clock 80 25 tmux-256color "export $inner_settings; $death_reporter" NC NT
  wait_for_text "$face_regex" 8 || fail "$what: no clock face"
  pid=$(clock_pid)
  open_shell
  rm -f "$work/inner_pid"
  [[ -n $ignore ]] && type_line "$ignore"
  type_line "echo \$\$ > '$work/inner_pid'"
  wait_for_file "$work/inner_pid" 5 || fail "$what: no inner shell pid"
  inner=$(cat "$work/inner_pid")
  started=$(date +%s%N)
  kill -TERM "$pid"
  wait_for_exit "$pid" 5 && pass "$what: the clock ended" || fail "$what: the clock still runs"
  took_ms=$((($(date +%s%N) - started) / 1000000))
  process_gone "$inner" && pass "$what: the shell ended" || fail "$what: the shell is still there"
  if [[ -n $ignore ]]; then
    ((took_ms >= 1500)) && pass "$what: the shell had its grace time (${took_ms} ms)" ||
      fail "$what: ended after ${took_ms} ms, before the grace time"
  else
    ((took_ms < 1500)) && pass "$what: ended at once (${took_ms} ms)" || fail "$what: took ${took_ms} ms"
  fi
  expect_death "signal 15" "$what"
  expect_restored "$what"
  screen_text | grep -Eq "$face_regex|Any key for MENU" && fail "$what: the face was drawn again" ||
    pass "$what: the face was not drawn again"
done

# --- In a background process group: `timeout 3` from a script (timeout gives its child a
# group of its own) ends it with 124, with nothing drawn and nothing left behind.
start_clock 80 25 tmux-256color "job_host='timeout 3'" NC NT
pid=$(clock_pid)
sleep 1
[[ $(state_of "$pid") == S* ]] && pass "timeout: the clock waits, not stopped" ||
  fail "timeout: clock state $(state_of "$pid")"
expect_status 124 "timeout 3"
process_gone "$pid" && pass "timeout: no process left" || fail "timeout: the clock is still there"
screen_text | grep -Eq "$title_regex|$face_regex" && fail "timeout: drew on a terminal it did not own" ||
  pass "timeout: nothing drawn"
expect_restored "timeout 3"
expect_quiet_stderr "timeout 3"

# --- In a session of its own (`setsid -w`), where the terminal is not its controlling
# terminal: no foreground group to wait for, so the clock runs as usual and Escape ends it.
start_clock 80 25 tmux-256color "job_host='setsid -w'" NC NT
pid=$(clock_pid)
wait_for_text "$face_regex" 8 && pass "setsid: the face shown" || fail "setsid: no face: $(screen_text | head -5)"
[[ $(ps -o tty= -p "$pid" | tr -d ' ') == "?" ]] || fail "setsid: the clock has a controlling terminal"
tmux_ send-keys Escape
expect_status 0 "setsid"
expect_restored "setsid"
expect_quiet_stderr "setsid"

# catches SIGNAL PID: PID runs the clock's binary and has its own handler for SIGNAL (a number).
catches() {
  [[ $(readlink -f "/proc/$2/exe" 2> /dev/null) == "$(readlink -f "$binary")" ]] || return 1
  local caught
  caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$2/status" 2> /dev/null)
  [[ -n $caught ]] && (((0x$caught >> ($1 - 1)) & 1))
}

# Started with & from a job-control shell: it waits quietly, `fg` shows the face; another one
# in the background ends on SIGINT.
start_job_shell
type_line "stty -g > '$work/stty_before'"
type_line "$clock_command &"
wait_for_file "$work/pid" 5 || fail "background: the clock did not start"
pid=$(clock_pid)
sleep 1
screen_text | grep -Eq "$title_regex|$face_regex" && fail "background: drew on the terminal" ||
  pass "background: nothing drawn"
[[ $(state_of "$pid") == S* ]] && pass "background: the clock waits, not stopped" ||
  fail "background: clock state $(state_of "$pid")"
type_line fg
wait_for_text "$face_regex" 8 && pass "fg: the face shown" || fail "fg: no face: $(screen_text)"
quit_to_job_shell "background, then fg"
rm -f "$work/pid"
type_line "$clock_command &"
wait_for_file "$work/pid" 5 || fail "background SIGINT: the clock did not start"
# Sent only once the clock has its handler: before, any program would die of it.
poll_until 5 catches 2 "$(clock_pid)" || fail "background SIGINT: the clock never took SIGINT"
kill -INT "$(clock_pid)"
type_line 'wait $!; echo "bg-status=$?"'
wait_for_text '^bg-status=130' 5 && pass "background: SIGINT ends it (130)" || fail "background SIGINT: $(screen_text | tail -3)"
type_line "stty -g > '$work/stty_after'"
expect_restored "background"

finish
