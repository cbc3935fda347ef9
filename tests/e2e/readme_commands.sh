#!/usr/bin/env bash
# README's commands, as a new user types them, in a fresh clone of the committed tree:
#   - `./run.sh NC NT` in an 80x24 tmux pane builds the clock and starts it; Escape ends it
#     with status 0;
#   - every example of README written as "$ command" followed by its output prints exactly
#     that output there (after ./run.sh, as README says);
#   - the commands README names for the built clock and its manual page run, and the manual
#     page shows no template marker;
#   - the block of "Building by hand" runs line by line (HOME a folder of its own, so the
#     install lands there), and the installed manual page names the installed binary's path.
# Not run: the package installation (sudo apt-get), ctest and ./test.sh, which are this suite.
# Each command run is first found written in README, so that README and this test cannot part.
# Skipped (77) without git, tmux or man, or when the source is no git work tree (a tarball).
# Usage: bash readme_commands.sh /path/to/build/rodev-ezavu
source "$(dirname "$0")/lib/harness.sh" "$@"
# A whole build of its own: at the lowest priority, so that the tests beside it that time what
# they hear and see keep the processor they need.
renice -n 19 -p $$ >/dev/null

for tool in git man; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source_dir=${RODEV_SOURCE_DIR:-$(cd "$harness_dir/../../.." && pwd)}
top=$(git -C "$source_dir" rev-parse --show-toplevel 2> /dev/null || true)
[[ -n $top && $(realpath "$top") == $(realpath "$source_dir") ]] ||
  { echo "skipped: $source_dir is not the top of a git work tree"; exit 77; }

clone=$work/clone
# A compiler cache shared with the build of the sources being tested takes paths relative to
# the tree they lie in.
[[ -n ${CCACHE_BASEDIR:-} ]] && export CCACHE_BASEDIR=$clone
git clone -q "$source_dir" "$clone" || { echo "FAIL: git clone of $source_dir"; exit 1; }
readme=$clone/README.md
export RODEV_EZAVU_CLOCK=private RODEV_EZAVU_SOUND=off

# written COMMAND: true when README has COMMAND in a code block line or in `code` marks.
written() { grep -qF -- "$1" "$readme"; }

# ./run.sh in the terminal the clock is made for.
run_command="./run.sh NC NT"
if written "$run_command"; then
  tmux_ start-server \; set-option -g status off \; set-option -s escape-time 10 \; \
    new-session -d -x 80 -y 24 -c "$clone" \
    "env TERM=tmux-256color LANG=C.UTF-8 bash -c '$run_command 2> $work/run.err; echo \$? > $work/run.status'; exec sleep 3600"
  # The build comes first: minutes where the machine is busy.
  if wait_for_text 'ESC to quit' 600; then
    pass "$run_command built the clock and shows its face"
    tmux_ send-keys Escape
    if wait_for_file "$work/run.status" 10; then
      status=$(cat "$work/run.status")
      [[ $status == 0 ]] && pass "Escape ended it with status 0" ||
        fail "Escape ended it with status $status: $(tail -n 5 "$work/run.err")"
    else
      fail "the clock did not end after Escape"
    fi
  else
    fail "$run_command showed no face: $(tail -n 20 "$work/run.err" 2> /dev/null)"
    screen_text
  fi
  tmux_ kill-server 2> /dev/null
else
  fail "README does not name $run_command"
fi
[[ -x $clone/build-run/rodev-ezavu ]] || { fail "no build-run/rodev-ezavu after ./run.sh"; finish; }

# Examples: a "$ " line in a code block, then its output up to the block's end.
mkdir -p "$work/examples"
awk -v dir="$work/examples" '
  /^```/ { inside = !inside; example = 0; next }
  inside && /^\$ / { example = dir "/" ++count; print substr($0, 3) > (example ".command"); next }
  inside && example { print > (example ".expected") }
' "$readme"
examples=$(ls "$work/examples"/*.command 2> /dev/null | wc -l)
((examples > 0)) || fail "README has no example written as \"\$ command\""
for command_file in "$work"/examples/*.command; do
  [[ -e $command_file ]] || continue
  example=$(cat "$command_file")
  expected=${command_file%.command}.expected
  touch "$expected"
  if actual=$(cd "$clone" && bash -c "$example" 2>&1 < /dev/null); then
    if [[ $actual == "$(cat "$expected")" ]]; then
      pass "README's example \$ $example"
    else
      fail "\$ $example printed other than README shows:"$'\n'"$(diff "$expected" <(printf '%s\n' "$actual"))"
    fi
  else
    fail "\$ $example failed: $actual"
  fi
done

# What README names for the built clock and its manual page.
for command in "build-run/rodev-ezavu --help" "man -l build-run/rodev-ezavu.1"; do
  if ! written "\`$command\`"; then
    fail "README does not name \`$command\`"
  elif output=$(cd "$clone" && MANWIDTH=80 $command 2>&1 < /dev/null); then
    if grep -n '@[A-Z_]*@' <<< "$output"; then fail "$command shows a template marker"
    else pass "$command"; fi
  else
    fail "$command failed: $output"
  fi
done

# Building by hand: its code block, line by line, comments dropped.
awk '/^## Building by hand/ { section = 1; next } section && /^## / { exit }
     section && /^```/ { if (inside) exit; inside = 1; next }
     section && inside { sub(/[[:blank:]]+#.*$/, ""); if ($0 !~ /^[[:blank:]]*(#|$)/) print }' \
  "$readme" > "$work/by_hand"
[[ -s $work/by_hand ]] || fail "README's \"Building by hand\" has no commands"
export HOME=$work/home
mkdir -p "$HOME"
while IFS= read -r command; do
  case $command in
    sudo\ * | ctest\ *) continue ;;
  esac
  if (cd "$clone" && bash -c "$command" > "$work/by_hand.log" 2>&1 < /dev/null); then
    pass "$command"
  else
    fail "$command failed:"$'\n'"$(tail -n 20 "$work/by_hand.log")"
  fi
done < "$work/by_hand"
installed=$HOME/.local/bin/rodev-ezavu
manual=$HOME/.local/share/man/man1/rodev-ezavu.1
if [[ -x $installed && -f $manual ]]; then
  "$installed" --version > /dev/null && pass "the installed clock runs" || fail "$installed --version failed"
  grep -qF "$HOME/.local/bin/rodev" "$manual" && pass "its manual page names $installed" ||
    fail "the installed manual page does not name $installed"
else
  fail "the install left no $installed and $manual"
fi
finish
