#!/usr/bin/env bash
# Pictures of the face as a real xterm shows it, in colour and without colours (NO_COLOR),
# side by side in one image: docs/make_monochrome_png.sh [path/to/rodev-ezavu] [output.png]
# (defaults: build/rodev-ezavu, docs/monochrome_face.png). Needs Xvfb, xterm, xdotool and
# ImageMagick; the X server and the terminals are its own and ended by their pids.
set -euo pipefail
binary=$(realpath "${1:-build/rodev-ezavu}")
output=${2:-docs/monochrome_face.png}
work=$(mktemp -d "${TMPDIR:-/tmp}/rodev-pictures.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
pids+=($!)
for ((tries = 0; tries < 100; tries++)); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")

# picture NAME ENVIRONMENT...: the face in a new xterm, taken after the title.
picture() {
  local name=$1
  shift
  xterm -geometry 80x25 -fa Monospace -fs 11 -bg black -fg grey90 \
    -e env LANG=C.UTF-8 LC_ALL=C.UTF-8 RODEV_EZAVU_CLOCK=private "$@" "$binary" NC NT &
  local pid=$!
  pids+=("$pid")
  local window
  window=$(xdotool search --sync --pid "$pid" | head -1)
  sleep 5
  import -window "$window" "$work/$name.png"
  kill "$pid"
}
picture colour TERM=xterm-256color
picture monochrome TERM=xterm-256color NO_COLOR=1
convert "$work/colour.png" "$work/monochrome.png" -bordercolor white -border 8 +append "$output"
echo "wrote $output"
