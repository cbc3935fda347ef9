#!/usr/bin/env bash
# Idle cost of the clock: runs it with NC NT in an 80x25 tmux pane for a while and prints the
# CPU seconds, the bytes it wrote to the terminal, its voluntary context switches and its peak
# resident memory. It prints figures; it does not judge them.
#
# usage: bench/idle_cost.sh [path/to/rodev-ezavu] [seconds]   (defaults: build/rodev-ezavu, 60)
set -u
binary=${1:-build/rodev-ezavu}
seconds=${2:-60}
[[ -x $binary ]] || { echo "not executable: $binary" >&2; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
work=$(mktemp -d "${TMPDIR:-/tmp}/rodev-idle.XXXXXX")
socket="rodev-idle-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2> /dev/null; rm -rf "$work"' EXIT

tmux_ start-server \; set-option -g status off \; new-session -d -x 80 -y 25 \
  "env TERM=tmux-256color LANG=C.UTF-8 sh -c 'echo \$\$ > $work/pid; exec $binary NC NT'"
for ((i = 0; i < 100; i++)); do [[ -s $work/pid ]] && break; sleep 0.05; done
pid=$(cat "$work/pid")
# Let the start-up (title screen, first face) pass before measuring.
sleep 3
tmux_ pipe-pane -o "cat > '$work/written'"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# CPU time in nanoseconds as the scheduler counts it, over all the clock's threads: an idle
# clock uses a few clock ticks a minute, too few for the tick counts to compare runs.
cpu_ns() { cat /proc/"$pid"/task/*/schedstat 2> /dev/null | awk '{ n += $1 } END { print n + 0 }'; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
written() { awk '/^wchar/ { print $2 }' "/proc/$pid/io"; }

ns_before=$(cpu_ns) cpu_before=$(cpu_ticks) switches_before=$(switches) wchar_before=$(written)
sleep "$seconds"
ns_after=$(cpu_ns) cpu_after=$(cpu_ticks) switches_after=$(switches) wchar_after=$(written)
peak=$(awk '/^VmHWM/ { print $2, $3 }' "/proc/$pid/status")
tmux_ pipe-pane
piped=$(stat -c %s "$work/written" 2> /dev/null || echo 0)
tmux_ send-keys Escape

awk -v s="$seconds" -v t="$ticks" -v c0="$cpu_before" -v c1="$cpu_after" \
    -v n0="$ns_before" -v n1="$ns_after" \
    -v w0="$switches_before" -v w1="$switches_after" -v b0="$wchar_before" -v b1="$wchar_after" \
    -v piped="$piped" -v peak="$peak" 'BEGIN {
  printf "idle run of %d s, NC NT, 80x25\n", s
  printf "cpu seconds:                 %.3f\n", (c1 - c0) / t
  printf "cpu seconds (scheduler):     %.6f\n", (n1 - n0) / 1e9
  printf "bytes written (wchar):       %d (%.1f/s)\n", b1 - b0, (b1 - b0) / s
  printf "bytes seen by the pane:      %d (%.1f/s)\n", piped, piped / s
  printf "voluntary context switches:  %d (%.2f/s)\n", w1 - w0, (w1 - w0) / s
  printf "peak RSS:                    %s\n", peak
}'
