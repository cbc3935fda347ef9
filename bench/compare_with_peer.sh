#!/usr/bin/env bash
# The clock's running cost beside a peer terminal clock, in the same time window: the clock
# with NC NT, the clock with its sounds on, and `tty-clock -s -c`, each in its own 80x25 tmux
# pane for the same seconds. Prints CPU seconds (all threads, from schedstat), bytes written to
# the terminal (what the pane received), voluntary context switches (all threads), peak RSS,
# and at the end of the window the memory as the machine pays it (/proc/PID/smaps_rollup):
# RSS, PSS (shared pages divided among the processes that map them) and private memory (pages
# no other process maps), with the clock's ratios to the peer. A second clock binary (another
# build, say with the static C++ runtime) runs as "other-NC-NT" in the same window. It prints
# figures; it does not judge them.
#
# usage: bench/compare_with_peer.sh [path/to/rodev-ezavu] [seconds] [path/to/other/rodev-ezavu]
#        (defaults: build/rodev-ezavu, 60, none)
set -u
binary=${1:-build/rodev-ezavu}
seconds=${2:-60}
other=${3:-}
[[ -x $binary ]] || { echo "not executable: $binary" >&2; exit 1; }
[[ -z $other || -x $other ]] || { echo "not executable: $other" >&2; exit 1; }
command -v tty-clock > /dev/null || "$(dirname "$0")/../scripts/install_packages.sh" tty-clock
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
work=$(mktemp -d "${TMPDIR:-/tmp}/rodev-peer.XXXXXX")
socket="rodev-peer-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2> /dev/null; rm -rf "$work"' EXIT

names=(clock-NC-NT clock-sound)
commands=("$binary NC NT" "$binary")
if [[ -n $other ]]; then
  names+=(other-NC-NT)
  commands+=("$(cd "$(dirname "$other")" && pwd)/$(basename "$other") NC NT")
fi
names+=(tty-clock)
commands+=("tty-clock -s -c")
panes=$(seq 0 $((${#names[@]} - 1)))
tmux_ start-server \; set-option -g status off
for i in $panes; do
  tmux_ new-session -d -s "${names[$i]}" -x 80 -y 25 \
    "env TERM=tmux-256color LANG=C.UTF-8 sh -c 'echo \$\$ > $work/pid$i; exec ${commands[$i]}'"
done
for i in $panes; do
  for ((n = 0; n < 100; n++)); do [[ -s $work/pid$i ]] && break; sleep 0.05; done
done
sleep 3  # past the title screen and the start-up tune

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { print s + 0 }'; }
switches() { cat /proc/"$1"/task/*/status 2> /dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }
# Kilobytes of RSS, PSS and private memory (clean and dirty) of a process, as of now.
memory_kb() {
  awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } /^Private_(Clean|Dirty):/ { v += $2 }
       END { print r + 0, p + 0, v + 0 }' "/proc/$1/smaps_rollup" 2> /dev/null || echo 0 0 0
}
declare -a pid cpu0 sw0
for i in $panes; do
  pid[$i]=$(cat "$work/pid$i")
  tmux_ pipe-pane -t "${names[$i]}" -o "cat > '$work/bytes$i'"
  cpu0[$i]=$(cpu_ns "${pid[$i]}") sw0[$i]=$(switches "${pid[$i]}")
done
sleep "$seconds"
rows=""
for i in $panes; do
  cpu=$(( $(cpu_ns "${pid[$i]}") - cpu0[$i] ))
  sw=$(( $(switches "${pid[$i]}") - sw0[$i] ))
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/${pid[$i]}/status")
  tmux_ pipe-pane -t "${names[$i]}"
  bytes=$(stat -c %s "$work/bytes$i" 2> /dev/null || echo 0)
  rows+="${names[$i]} $cpu $bytes $sw $peak $(memory_kb "${pid[$i]}")"$'\n'
done
printf '%s' "$rows" | awk -v s="$seconds" '
  { name[NR] = $1; cpu[NR] = $2 / 1e9; bytes[NR] = $3; sw[NR] = $4; rss[NR] = $5 / 1024
    now[NR] = $6 / 1024; pss[NR] = $7 / 1024; own[NR] = $8 / 1024 }
  END {
    printf "%d s in the same window, 80x25 panes; memory in MiB, the last three at the end\n", s
    printf "%-12s %9s %11s %8s %8s %7s %7s %7s %8s\n", "", "CPU s", "bytes/s", "wakes/s",
      "peak RSS", "RSS", "PSS", "private", "CPU %"
    for (i = 1; i <= NR; i++)
      printf "%-12s %9.4f %11.1f %8.2f %8.2f %7.2f %7.2f %7.2f %8.3f\n", name[i], cpu[i],
        bytes[i] / s, sw[i] / s, rss[i], now[i], pss[i], own[i], 100 * cpu[i] / s
    peer = NR
    printf "\nratios to %s\n", name[peer]
    for (i = 1; i < NR; i++)
      printf "%-12s CPU %6.2f  bytes %6.2f  wakes %6.2f  RSS %6.2f  PSS %6.2f  private %6.2f\n",
        name[i], (cpu[peer] > 0 ? cpu[i] / cpu[peer] : 0),
        (bytes[peer] > 0 ? bytes[i] / bytes[peer] : 0), (sw[peer] > 0 ? sw[i] / sw[peer] : 0),
        (now[peer] > 0 ? now[i] / now[peer] : 0), (pss[peer] > 0 ? pss[i] / pss[peer] : 0),
        (own[peer] > 0 ? own[i] / own[peer] : 0)
  }'
