# The clock on terminal descriptions of every kind, each in tmux: whether the description has
# an alternate screen, can hide the cursor, or neither, nothing that was on the terminal before
# the clock is erased, the terminal is back on its normal screen after Escape, and at the face
# the cursor is hidden where the description can hide it, else it sits on a blank cell of the
# last row, also after the terminal was handed to someone else and taken back. The bytes
# written show the cursor hidden again after the way back from the alternate screen, for
# terminals that keep the cursor's visibility per screen. A crash leaves the shell's message
# under the face.
source "$(dirname "$0")/lib/harness.sh" "$@"
command -v python3 > /dev/null || skip "python3 is not installed"

terms=(xterm xterm-256color xterm-color xterm-mono vt100 linux screen tmux-256color
  rxvt-unicode-256color st-256color alacritty xterm-kitty)

# capability TERM NAME: the string, escapes and all, or nothing.
capability() { tput -T"$1" "$2" 2> /dev/null; }

# The character at column X, line Y (0-based) of the pane.
character_at() { screen_text | sed -n "$(($2 + 1))p" | cut -c"$(($1 + 1))"; }

# hidden_again LOG LEAVE HIDE: the last way back from the alternate screen in LOG is followed
# by the string that hides the cursor.
hidden_again() {
  python3 - "$@" << 'PY'
import sys
written = open(sys.argv[1], 'rb').read()
leave, hide = sys.argv[2].encode(), sys.argv[3].encode()
back = written.rfind(leave)
sys.exit(0 if back >= 0 and written.find(hide, back + len(leave)) >= 0 else 1)
PY
}

# expect_cursor_out_of_sight TERM WHAT: at the face, the cursor is hidden where TERM can hide
# it, else it sits on a blank cell of the last row (the face's last row holds only its border).
expect_cursor_out_of_sight() {
  local term=$1 what=$2 flag x y cell
  if [[ -n $(capability "$term" civis) ]]; then
    flag=$(tmux_ display-message -p '#{cursor_flag}')
    [[ $flag == 0 ]] && pass "$what: cursor hidden at the face" || fail "$what: cursor shown at the face"
  else
    read -r x y <<< "$(tmux_ display-message -p '#{cursor_x} #{cursor_y}')"
    cell=$(character_at "$x" "$y")
    [[ -z ${cell// /} && $y == 24 ]] && pass "$what: cursor on a blank cell of the last row" ||
      fail "$what: cursor on '$cell' at column $x, line $y (0-based)"
  fi
}

for term in "${terms[@]}"; do
  if ! infocmp "$term" > /dev/null 2>&1; then
    fail "$term: no terminal description (ncurses-term, kitty-terminfo)"
    continue
  fi
  written=$work/written.$term
  pane_log=$written start_clock 80 25 "$term" "seq 1 5" NC NT
  wait_for_text "$face_regex" 8 || { fail "$term: no clock face"; continue; }
  sleep 1.2 # a second update, so the cursor is where the face leaves it
  hide=$(capability "$term" civis)
  leave=$(capability "$term" rmcup)
  expect_cursor_out_of_sight "$term" "$term"
  if [[ -n $hide && -n $leave ]]; then
    hidden_again "$written" "$leave" "$hide" && pass "$term: hidden again on the normal screen" ||
      fail "$term: the cursor is not hidden after the way back from the alternate screen"
  fi
  tmux_ send-keys Escape
  expect_status 0 "$term, Escape"
  state=$(tmux_ display-message -p '#{alternate_on}')
  [[ $state == 0 ]] && pass "$term: back on the normal screen" || fail "$term: left on the alternate screen"
  # tmux keeps what a clear pushes off the screen in its history.
  before=$(tmux_ capture-pane -p -S - | head -5 | tr '\n' ' ')
  [[ $before == "1 2 3 4 5 " ]] && pass "$term: what came before is kept" ||
    fail "$term: what came before is gone: '$before'"
  screen_text | grep -Eq "$title_regex" && pass "$term: the farewell stays" || fail "$term: no farewell"
done

# Whoever has the terminal meanwhile may show the cursor: a command in the shell of menu
# command 2, or a program writing while the clock is stopped from outside. The clock's face
# takes the cursor out of sight again either way.
shell_shows_cursor() {
  tmux_ send-keys x
  wait_for_text 'Would you like to:' 5 || { fail "$1: no menu"; return; }
  tmux_ send-keys 2 Enter
  wait_for_text 'shell>' 5 || { fail "$1: no shell"; return; }
  tmux_ send-keys "printf '$show'; exit" Enter
}
stopped_while_shown() {
  kill -STOP "$(clock_pid)"
  printf "$show" > "$(pane_tty)"
  sleep 0.2
  kill -CONT "$(clock_pid)"
}
show='\033[?25h'
for term in tmux-256color rxvt-unicode-256color vt100; do
  for hand_back in shell_shows_cursor stopped_while_shown; do
    start_clock 80 25 "$term" "export SHELL=/bin/sh PS1='shell> '" NC NT
    wait_for_text "$face_regex" 8 || { fail "$term, $hand_back: no clock face"; continue; }
    "$hand_back" "$term, $hand_back"
    wait_for_text "$face_regex" 8 || fail "$term, $hand_back: no face afterwards"
    sleep 1.2 # a second update, so the cursor is where the face leaves it
    expect_cursor_out_of_sight "$term" "$term, after $hand_back"
    tmux_ send-keys Escape
    expect_status 0 "$term, $hand_back, Escape"
  done
done

if binary_has_sanitizers; then
  echo "skipped: a crash (the binary has sanitizers)"
else
  for term in xterm-256color vt100; do
    start_clock 80 25 "$term" "ulimit -c 0" NC NT
    wait_for_text "$face_regex" 8 || fail "$term, crash: no clock face"
    sleep 1.2 # a second update, which leaves the cursor up by the time
    kill -SEGV "$(clock_pid)"
    expect_status 139 "$term, SIGSEGV"
    # The face scrolls up under the message (the shell's words take a few lines).
    message=$(screen_text | grep -n "Segmentation fault" | head -1 | cut -d: -f1)
    status_line=$(screen_text | grep -n "ESC to quit" | head -1 | cut -d: -f1)
    if [[ -n $message && -n $status_line ]] && ((status_line < message)); then
      pass "$term: the shell's message under the face"
    else
      fail "$term: the shell's message at line ${message:-none}, the face's last at ${status_line:-none}"
    fi
  done
fi

finish
