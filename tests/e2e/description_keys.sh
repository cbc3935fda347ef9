# The keys as each terminal sends them, under that terminal's own description: Ctrl+End in the
# terminal's own form removes to the end of the line, the keypad's application-mode codes of
# its editing and moving keys (as some terminals send them with Num Lock off) edit and move as
# those keys do, and a character the clock cannot show (an 8-bit Alt character, o-slash, or
# any character in a locale that cannot read it) opens the menu at the face and is refused
# with a beep in a line entry. The clock never puts the keypad in application mode. The bytes
# go in raw, as the terminal would send them.
source "$(dirname "$0")/lib/harness.sh" "$@"

infocmp st-256color > /dev/null 2>&1 || { echo "ncurses-term's descriptions are needed"; exit 77; }

menu_regex='Would you like to:'
entry_regex='Type Message in box:'

# Each description with the bytes its terminal sends for Ctrl+End.
xterm_ctrl_end="1b 5b 31 3b 35 46"
cases=(
  "st-256color|$xterm_ctrl_end"
  "rxvt-unicode-256color|1b 5b 38 5e"
  "xterm|$xterm_ctrl_end"
  "xterm-256color|$xterm_ctrl_end"
  "putty-256color|$xterm_ctrl_end"
  "screen|$xterm_ctrl_end"
  "vt100|$xterm_ctrl_end"
)

# The keypad's codes: Left, Right, Up, Insert, Delete.
kp_left="1b 4f 74" kp_right="1b 4f 76" kp_up="1b 4f 78" kp_insert="1b 4f 70" kp_delete="1b 4f 6e"
o_slash="c3 b8"

bells() { tr -cd '\a' < "$work/written" | wc -c; }

# to_entry: from the menu to the message entry; false when it does not come.
to_entry() {
  tmux_ send-keys 1 Enter
  wait_for_text "$entry_regex" 3
}

# entry_shows TEXT: the entry's row holds TEXT alone.
entry_shows() { wait_for_text "^ *$1 *\$" 3; }

for case in "${cases[@]}"; do
  IFS='|' read -r term ctrl_end <<< "$case"
  start_clock 80 25 "$term" "" NC NT
  rm -f "$work/written"
  tmux_ pipe-pane -o "cat >> '$work/written'"
  wait_for_text "$face_regex" 8 || { fail "$term: no clock face"; continue; }

  # An 8-bit Alt character (Alt+x as o-slash) at the face: the menu.
  tmux_ send-keys -H $o_slash
  if wait_for_text "$menu_regex" 3; then pass "$term: o-slash opens the menu"; else
    fail "$term: o-slash, no menu"
    continue
  fi
  to_entry || { fail "$term: no message entry"; continue; }
  before=$(bells)

  # "abcd", two Lefts, Delete, Insert, "X", Up (a beep), Right, "Y", o-slash (a beep).
  tmux_ send-keys abcd
  tmux_ send-keys -H $kp_left $kp_left $kp_delete $kp_insert
  tmux_ send-keys X
  tmux_ send-keys -H $kp_up $kp_right
  tmux_ send-keys Y
  tmux_ send-keys -H $o_slash
  if entry_shows abXdY; then pass "$term: the keypad edits and moves"; else
    fail "$term: the keypad: the entry shows $(screen_text | sed -n 8,14p | grep -v '^ *$')"
  fi
  sleep 0.3
  beeps=$(($(bells) - before))
  [[ $beeps == 2 ]] && pass "$term: a beep each for Up and o-slash" || fail "$term: $beeps beeps"

  # Ctrl+End from the third character.
  tmux_ send-keys Home Right Right
  tmux_ send-keys -H $ctrl_end
  entry_shows ab && pass "$term: Ctrl+End removes to the end" ||
    fail "$term: Ctrl+End: the entry shows $(screen_text | sed -n 8,14p | grep -v '^ *$')"
  tmux_ send-keys Enter
  wait_for_text "$face_regex" 5 || fail "$term: no face after the message"
  message=$(screen_text | sed -n 20p | sed -E 's/^ +| +$//g')
  [[ $message == "MESSAGE: ab" ]] && pass "$term: the message" || fail "$term: message '$message'"

  tmux_ send-keys Escape
  expect_status 0 "$term, Escape"
  tmux_ pipe-pane
  grep -q $'\e=' "$work/written" && fail "$term: the keypad was put in application mode" ||
    pass "$term: the keypad left in numeric mode"
done

# A locale that cannot read e-acute: at the face it opens the menu all the same.
start_clock 80 25 xterm-256color "export LANG=C LC_ALL=C" NC NT
wait_for_text "$face_regex" 8 || fail "LANG=C: no clock face"
tmux_ send-keys -H c3 a9
wait_for_text "$menu_regex" 3 && pass "LANG=C: e-acute opens the menu" || fail "LANG=C: e-acute, no menu"
tmux_ send-keys 5 Enter
expect_status 0 "LANG=C, command 5"

finish
