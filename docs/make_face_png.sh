#!/usr/bin/env bash
# Makes docs/face.png, the picture of the clock face in the README, from a real run: the clock
# runs silently in an 80x25 tmux pane of a private tmux server, the pane is captured with its
# colour escapes once the face shows its time, and docs/render_capture.py draws the capture.
# Usage: docs/make_face_png.sh [path/to/rodev-ezavu [output.png]]
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/rodev-ezavu}
output=${2:-docs/face.png}

# Debian's own python3 is the one python3-pil installs into.
scripts/install_packages.sh tmux python3 python3-pil fonts-dejavu-core
if [ ! -x "$binary" ]; then
  scripts/install_packages.sh cmake g++ make pkg-config libncurses-dev libasound2-dev
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target rodev-ezavu >/dev/null
  binary=build/rodev-ezavu
fi
binary=$(realpath "$binary")

work=$(mktemp -d)
socket="rodev-face-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# No status line, so the pane is the whole 80x25 window.
cat >"$work/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal tmux-256color
CONF
tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s face -x 80 -y 25 \
  "env RODEV_EZAVU_SOUND=off RODEV_EZAVU_CLOCK=private '$binary' NC NT; sleep 30"

# The face is ready when the status line, the almanac and the time's am/pm are all there.
ready=""
for _ in $(seq 1 100); do
  screen=$(tmux -L "$socket" capture-pane -t face -p)
  if grep -q 'Any key for MENU' <<<"$screen" && grep -q 'ALMANAC' <<<"$screen" &&
    grep -qE '[0-9]:[0-9]{2}:[0-9]{2} [ap]m' <<<"$screen"; then
    ready=yes
    break
  fi
  sleep 0.2
done
if [ -z "$ready" ]; then
  echo "make_face_png: the clock face did not appear; the pane shows:" >&2
  printf '%s\n' "$screen" >&2
  exit 1
fi
tmux -L "$socket" capture-pane -t face -e -p -N >"$work/face.txt"
tmux -L "$socket" send-keys -t face Escape

/usr/bin/python3 docs/render_capture.py "$work/face.txt" "$output" 80 25
echo "wrote $output"
