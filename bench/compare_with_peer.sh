#!/usr/bin/env bash
# The clock's running cost beside a peer terminal clock, in the same time window: the clock
# with NC NT, the clock with its sounds on, and `tty-clock -s -c`, each in its own 80x25 tmux
# pane for the same seconds. Prints CPU seconds (all threads, from schedstat), bytes written to
# the terminal (what the pane received), voluntary context switches (all threads) and peak
# RSS, with the clock's ratios to the peer. It prints figures; it does not judge them.
#
# usage: bench/compare_with_peer.sh [path/to/rodev-ezavu] [seconds]   (defaults: build/rodev-ezavu, 60)
set -u
binary=${1:-build/rodev-ezavu}
seconds=${2:-60}
[[ -x $binary ]] || { echo "not executable: $binary" >&2; exit 1; }
command -v tty-clock > /dev/null || "$(dirname "$0")/../scripts/install_packages.sh" tty-clock
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
work=$(mktemp -d "${TMPDIR:-/tmp}/rodev-peer.XXXXXX")
socket="rodev-peer-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2> /dev/null; rm -rf "$work"' EXIT

names=(clock-NC-NT clock-sound tty-clock)
commands=("$binary NC NT" "$binary" "tty-clock -s -c")
tmux_ start-server \; set-option -g status off
for i in 0 1 2; do
  tmux_ new-session -d -s "${names[$i]}" -x 80 -y 25 \
    "env TERM=tmux-256color LANG=C.UTF-8 sh -c 'echo \$\$ > $work/pid$i; exec ${commands[$i]}'"
done
for i in 0 1 2; do
  for ((n = 0; n < 100; n++)); do [[ -s $work/pid$i ]] && break; sleep 0.05; done
done
sleep 3  # past the title screen and the start-up tune

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { print s + 0 }'; }
switches() { cat /proc/"$1"/task/*/status 2> /dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }
declare -a pid cpu0 sw0
for i in 0 1 2; do
  pid[$i]=$(cat "$work/pid$i")
  tmux_ pipe-pane -t "${names[$i]}" -o "cat > '$work/bytes$i'"
  cpu0[$i]=$(cpu_ns "${pid[$i]}") sw0[$i]=$(switches "${pid[$i]}")
done
sleep "$seconds"
rows=""
for i in 0 1 2; do
  cpu=$(( $(cpu_ns "${pid[$i]}") - cpu0[$i] ))
  sw=$(( $(switches "${pid[$i]}") - sw0[$i] ))
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/${pid[$i]}/status")
  tmux_ pipe-pane -t "${names[$i]}"
  bytes=$(stat -c %s "$work/bytes$i" 2> /dev/null || echo 0)
  rows+="${names[$i]} $cpu $bytes $sw $peak"$'\n'
done
printf '%s' "$rows" | awk -v s="$seconds" '
  { name[NR] = $1; cpu[NR] = $2 / 1e9; bytes[NR] = $3; sw[NR] = $4; rss[NR] = $5 / 1024 }
  END {
    printf "%d s in the same window, 80x25 panes\n", s
    printf "%-12s %10s %12s %10s %10s %9s\n", "", "CPU s", "bytes/s", "wakes/s", "peak MB", "CPU %"
    for (i = 1; i <= NR; i++)
      printf "%-12s %10.4f %12.1f %10.2f %10.2f %9.3f\n", name[i], cpu[i], bytes[i] / s, sw[i] / s, rss[i], 100 * cpu[i] / s
    peer = NR
    printf "\nratios to %s\n", name[peer]
    for (i = 1; i < NR; i++)
      printf "%-12s CPU %6.2f  bytes %6.2f  wakes %6.2f  RSS %6.2f\n", name[i],
        (cpu[peer] > 0 ? cpu[i] / cpu[peer] : 0), (bytes[peer] > 0 ? bytes[i] / bytes[peer] : 0),
        (sw[peer] > 0 ? sw[i] / sw[peer] : 0), (rss[peer] > 0 ? rss[i] / rss[peer] : 0)
  }'
