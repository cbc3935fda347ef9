# Shared helpers for the terminal tests: a private tmux server, a pane that runs the clock
# from a small runner script, and waits that poll the pane instead of sleeping blindly.
# A script that cannot run where it is calls `skip REASON` (status 77: ctest counts it skipped).
#
# The runner records `stty -g` before and after the clock, the clock's pid and exit status in
# files under $work, then keeps the pane open so the screen can be read after the clock ended.
# A runner that outlives its pane (one that ignores SIGHUP) is ended before the next start, so
# that its late exit status never lands in the next case's files.

set -u

harness_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

binary=${1:?usage: bash script.sh /path/to/rodev-ezavu}
[[ -x $binary ]] || { echo "not executable: $binary"; exit 1; }
command -v tmux > /dev/null || { echo "skipped: tmux is not installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/rodev-e2e.XXXXXX")
socket="rodev-e2e-$$"
failures=0

tmux_() { tmux -L "$socket" -f /dev/null "$@"; }

# Ends the runners and clocks started so far, also those that outlived their pane. A pid
# noted earlier may since have ended and been given to a process of another test running
# beside this one, so only a process that still carries this run's folder in its environment
# (given to the runner as it starts, inherited by the clock) is killed.
end_runners() {
  local pid
  for pid in $(cat "$work/runner_pids" 2> /dev/null) $(cat "$work/pid" 2> /dev/null); do
    grep -qzxF "RODEV_E2E_WORK=$work" "/proc/$pid/environ" 2> /dev/null && kill -KILL "$pid" 2> /dev/null
  done
}

cleanup() {
  tmux_ kill-server 2> /dev/null
  end_runners
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "skipped: $*"; exit 77; }
pass() { echo "ok: $*"; }
finish() {
  if ((failures > 0)); then echo "$failures check(s) failed"; exit 1; fi
  echo "all checks passed"; exit 0
}

# start_clock WIDTH HEIGHT TERM [prelude] [-- clock arguments]: a fresh server and pane.
# The prelude is shell code run in the pane before the clock (e.g. "trap '' HUP").
start_clock() {
  local width=$1 height=$2 term=$3 prelude=${4:-}
  shift 4 2> /dev/null || shift $#
  tmux_ kill-server 2> /dev/null
  end_runners
  rm -f "$work"/pid "$work"/status "$work"/stty_before "$work"/stty_after "$work"/stderr \
    "$work"/death
  cat > "$work/runner.sh" <<RUNNER
echo \$\$ >> '$work/runner_pids'
export TERM='$term' LANG=C.UTF-8 LC_ALL=C.UTF-8
stty -g > '$work/stty_before'
$prelude
\${job_host:-} sh -c 'echo \$\$ > "$work/pid.tmp"; mv "$work/pid.tmp" "$work/pid"; exec "\$0" "\$@"' '$binary' $* 2> '$work/stderr'
echo \$? > '$work/status.tmp'; mv '$work/status.tmp' '$work/status'
stty -g > '$work/stty_after'
exec sleep 3600
RUNNER
  # A short escape-time: tmux itself then holds a typed Escape back no longer than the clock does.
  # With $pane_log set, every byte written to the pane from its first is kept there.
  local log_pane=()
  [[ -n ${pane_log:-} ]] && log_pane=(\; pipe-pane "cat >> '$pane_log'")
  tmux_ start-server \; set-option -g status off \; set-option -s escape-time 10 \; \
    new-session -d -x "$width" -y "$height" \
    "env RODEV_E2E_WORK='$work' bash --norc --noprofile $work/runner.sh" "${log_pane[@]}"
  wait_for_file "$work/pid" 10 || fail "the clock did not start"
}

clock_pid() { cat "$work/pid"; }
pane_tty() { tmux_ display-message -p '#{pane_tty}'; }
screen_text() { tmux_ capture-pane -p "$@"; }

# poll_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds (true) or the
# seconds are up (false).
poll_until() {
  local limit=$1 tries
  shift
  for ((tries = 0; tries < limit * 20; tries++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

screen_matches() { screen_text | grep -Eq -- "$1"; }
file_filled() { [[ -s $1 ]]; }
process_gone() { ! kill -0 "$1" 2> /dev/null; }

# wait_for_text REGEX SECONDS: polls the pane until its text matches.
wait_for_text() { poll_until "$2" screen_matches "$1"; }

# wait_for_file PATH SECONDS
wait_for_file() { poll_until "$2" file_filled "$1"; }

# wait_for_exit PID SECONDS: true once the process is gone.
wait_for_exit() { poll_until "$2" process_gone "$1"; }

# The clock's face shows a time of day.
face_regex='[0-9]?[0-9]:[0-5][0-9]:[0-5][0-9]'

now_ms() { date +%s%3N; }

# The time of day the pane shows first.
face_time() { screen_text | grep -oE -- "$face_regex" | head -1; }
face_shows_other_than() { [[ $(face_time) != "$1" ]]; }

# expect_face_runs WHAT: the face's time changes, and again, each within 3 s. The face reads
# the clock once a second and shows it rounded, so one second may show twice, about 2 s.
expect_face_runs() {
  local first second third
  first=$(face_time)
  poll_until 3 face_shows_other_than "$first"
  second=$(face_time)
  poll_until 3 face_shows_other_than "$second"
  third=$(face_time)
  if [[ -n $first && $first != "$second" && $second != "$third" ]]; then
    pass "$1: the seconds advance ($first, $second, $third)"
  else
    fail "$1: the face stands still ($first, $second, $third)"
  fi
}
title_regex='Quorval Rodev Ezavu ver\. 3\.0'

# expect_restored: the clock ended with the terminal's modes as they were.
expect_restored() {
  local what=$1
  if wait_for_file "$work/stty_after" 5; then
    if cmp -s "$work/stty_before" "$work/stty_after"; then pass "$what: stty -g as before"
    else fail "$what: stty -g changed ($(cat "$work/stty_before") -> $(cat "$work/stty_after"))"; fi
  else
    fail "$what: the clock did not end"
  fi
}

# expect_recorded FILE EXPECTED WHAT NOUN: waits for FILE and checks the line it holds.
expect_recorded() {
  local file=$1 expected=$2 what=$3 noun=$4
  if wait_for_file "$file" 5; then
    local value; value=$(cat "$file")
    if [[ $value == "$expected" ]]; then pass "$what: $noun $value"
    else fail "$what: $noun $value, expected $expected"; fi
  else
    fail "$what: no $noun recorded"
  fi
}

# expect_status N WHAT
expect_status() { expect_recorded "$work/status" "$1" "$2" "exit status"; }

# A prelude for start_clock that runs the clock under death_report.py, which writes to
# $work/death how the clock ended and outlives the pane.
death_reporter="job_host='python3 $harness_dir/death_report.py $work/death'"

# expect_death "signal N" | "exit N" WHAT: how the clock ended, as death_report.py saw it.
expect_death() { expect_recorded "$work/death" "$1" "$2" "ended by"; }

# The audio paths the binary was built with: ALSA is linked, the sound server's library is
# loaded by its name at run time. Without readelf the answer is not known, which is no reason
# to take the binary for one without ALSA.
binary_has_alsa() {
  command -v readelf > /dev/null || skip "readelf is not installed"
  readelf -d "$binary" | grep -q 'libasound\.so'
}
binary_has_pulse() { grep -aqF 'libpulse.so.0' "$binary"; }
alsa_pulse_plugin_installed() { compgen -G '/usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so' > /dev/null; }

# True when the binary carries the address sanitizer, whose own handlers take the crashes.
binary_has_sanitizers() { nm -D "$binary" 2> /dev/null | grep -q '__asan_init\|__ubsan_handle'; }

# expect_no_output_on_stderr WHAT
expect_quiet_stderr() {
  if [[ -s $work/stderr ]]; then fail "$1: wrote to stderr: $(head -c 200 "$work/stderr")"; else pass "$1: nothing on stderr"; fi
}
