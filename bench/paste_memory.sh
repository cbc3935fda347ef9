#!/usr/bin/env bash
# Memory and time of a large paste: runs the clock with NC NT in an 80x25 tmux pane, pastes a
# text of letters (no line end) at the face, then types Home, Ctrl+End and a marker, and
# prints how long the menu took to show, how long until the whole paste was taken in (the
# marker shows in the menu's entry), the CPU seconds that cost, the resident memory before,
# at its peak, and one second after. It prints figures; it does not judge them.
#
# usage: bench/paste_memory.sh [path/to/rodev-ezavu] [bytes ...]
#        (defaults: build/rodev-ezavu, 1048576 4194304)
set -u
binary=${1:-build/rodev-ezavu}
shift $(($# > 0 ? 1 : 0))
sizes=("$@")
((${#sizes[@]} > 0)) || sizes=(1048576 4194304)
[[ -x $binary ]] || { echo "not executable: $binary" >&2; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
work=$(mktemp -d "${TMPDIR:-/tmp}/rodev-paste.XXXXXX")
socket="rodev-paste-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2> /dev/null; rm -rf "$work"' EXIT
limit_s=${PASTE_LIMIT_S:-600}

now_ms() { date +%s%3N; }
kib() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$pid/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
shows() { tmux_ capture-pane -p | grep -q "$1"; }

for size in "${sizes[@]}"; do
  head -c "$size" < <(yes abcdefghijklmnopqrstuvwxyz | tr -d '\n') > "$work/paste"
  rm -f "$work/pid"
  tmux_ kill-server 2> /dev/null
  tmux_ start-server \; set-option -g status off \; new-session -d -x 80 -y 25 \
    "env TERM=tmux-256color LANG=C.UTF-8 RODEV_EZAVU_CLOCK=private sh -c 'echo \$\$ > $work/pid; exec $binary NC NT'"
  for ((i = 0; i < 100; i++)); do [[ -s $work/pid ]] && break; sleep 0.05; done
  pid=$(cat "$work/pid")
  # The start-up (title screen, first face) passes before measuring.
  sleep 3
  before=$(kib VmRSS)
  cpu_before=$(cpu_ticks)
  start=$(now_ms)
  tmux_ load-buffer "$work/paste" \; paste-buffer -d \; send-keys Home C-End zz
  menu_ms=never taken_ms=never
  while (($(now_ms) - start < limit_s * 1000)); do
    if [[ $menu_ms == never ]] && shows 'Would you like to:'; then menu_ms=$(($(now_ms) - start)); fi
    if shows '^ *zz *$'; then taken_ms=$(($(now_ms) - start)); break; fi
    sleep 0.05
  done
  cpu=$(($(cpu_ticks) - cpu_before))
  peak=$(kib VmHWM)
  sleep 1
  kept=$(kib VmRSS)
  tmux_ send-keys Escape
  awk -v size="$size" -v menu="$menu_ms" -v taken="$taken_ms" -v cpu="$cpu" \
      -v t="$(getconf CLK_TCK)" -v b="$before" -v p="$peak" -v k="$kept" 'BEGIN {
    printf "paste of %d bytes at the face, NC NT, 80x25\n", size
    printf "menu shown after:            %s ms\n", menu
    printf "paste taken in after:        %s ms\n", taken
    printf "cpu seconds:                 %.2f\n", cpu / t
    printf "RSS before:                  %d KiB\n", b
    printf "RSS peak (VmHWM):            %d KiB\n", p
    printf "RSS 1 s after:               %d KiB (%+d KiB kept)\n", k, k - b
  }'
done
