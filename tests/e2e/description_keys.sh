# The keys as each terminal sends them, under that terminal's own description: Ctrl+End in the
# terminal's own form removes to the end of the line, the keypad's application-mode codes of
# its editing and moving keys (as st and rxvt-unicode send them with Num Lock off) edit and
# move as those keys do, and a character the clock cannot show (an 8-bit Alt character,
# o-slash, or any character in a locale that cannot read it) opens the menu at the face and is
# refused with a beep in a line entry. The keypad is in application mode while the clock runs
# and given back when it ends. The bytes go in raw, as the terminal would send them.
source "$(dirname "$0")/lib/harness.sh" "$@"

# Each description with the bytes its terminal sends for Ctrl+End.
xterm_ctrl_end="1b 5b 31 3b 35 46"
cases=(
  "st-256color|$xterm_ctrl_end"
  "rxvt-unicode-256color|1b 5b 38 5e"
  "xterm|$xterm_ctrl_end"
  "xterm-256color|$xterm_ctrl_end"
  "xterm-color|$xterm_ctrl_end"
  "xterm-mono|$xterm_ctrl_end"
  "vt100|$xterm_ctrl_end"
  "linux|$xterm_ctrl_end"
  "screen|$xterm_ctrl_end"
  "tmux-256color|$xterm_ctrl_end"
  "alacritty|$xterm_ctrl_end"
  "xterm-kitty|$xterm_ctrl_end"
  "putty-256color|$xterm_ctrl_end"
)
for case in "${cases[@]}"; do
  infocmp "${case%%|*}" > /dev/null 2>&1 ||
    { echo "no description ${case%%|*} (ncurses-term, kitty-terminfo)"; exit 77; }
done

menu_regex='Would you like to:'
entry_regex='Type Message in box:'

# The keypad's codes: Left, Right, Up, Insert, Delete.
kp_left="1b 4f 74" kp_right="1b 4f 76" kp_up="1b 4f 78" kp_insert="1b 4f 70" kp_delete="1b 4f 6e"
o_slash="c3 b8"

bells() { tr -cd '\a' < "$work/written" | wc -c; }

# last_at STRING: the byte offset of STRING's last occurrence in what the clock wrote, or -1.
last_at() {
  local at
  at=$(grep -obaF -- "$1" "$work/written" | tail -1 | cut -d: -f1)
  echo "${at:--1}"
}

# to_entry: from the menu to the message entry; false when it does not come.
to_entry() {
  tmux_ send-keys 1 Enter
  wait_for_text "$entry_regex" 3
}

# entry_shows TEXT: the entry's row holds TEXT alone.
entry_shows() { wait_for_text "^ *$1 *\$" 3; }

for case in "${cases[@]}"; do
  IFS='|' read -r term ctrl_end <<< "$case"
  rm -f "$work/written"
  # The pane's output is recorded from before the clock starts, its first strings included.
  start_clock 80 25 "$term" "tmux pipe-pane -o \"cat >> '$work/written'\"" NC NT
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
  # Characters refused less than a tick apart are one run; the one at the face may be that
  # close when the menu and the entry come up at once.
  sleep 0.1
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
  # The keypad taken while the clock ran, given back last.
  smkx=$(TERM=$term tput smkx 2> /dev/null) rmkx=$(TERM=$term tput rmkx 2> /dev/null)
  if [[ -n $smkx ]]; then
    taken=$(last_at "$smkx") given=$(last_at "$rmkx")
    if ((taken >= 0 && given > taken)); then pass "$term: the keypad taken and given back"; else
      fail "$term: the keypad string last at $taken, the one giving it back last at $given"
    fi
  fi
done

# The keypad given back to the shell of command 2 and taken again when the clock comes back,
# where the keypad's codes still edit.
rm -f "$work/written"
start_clock 80 25 st-256color \
  "export SHELL=/bin/sh PS1='shell> '; tmux pipe-pane -o \"cat >> '$work/written'\"" NC NT
smkx=$(TERM=st-256color tput smkx) rmkx=$(TERM=st-256color tput rmkx)
wait_for_text "$face_regex" 8 || fail "shell: no clock face"
tmux_ send-keys x
wait_for_text "$menu_regex" 3 || fail "shell: no menu"
tmux_ send-keys 2 Enter
if wait_for_text 'shell>' 5; then
  taken=$(last_at "$smkx") given=$(last_at "$rmkx")
  ((taken >= 0 && given > taken)) && pass "shell: the keypad given back to the shell" ||
    fail "shell: the keypad string last at $taken, the one giving it back at $given"
  tmux_ send-keys exit Enter
  wait_for_text "$face_regex" 8 || fail "shell: no face after exit"
  taken=$(last_at "$smkx") given=$(last_at "$rmkx")
  ((taken > given)) && pass "shell: the keypad taken again after the shell" ||
    fail "shell: the keypad string last at $taken, the one giving it back at $given"
  tmux_ send-keys x
  wait_for_text "$menu_regex" 3 && to_entry || fail "shell: no message entry after the shell"
  tmux_ send-keys abc
  tmux_ send-keys -H $kp_left $kp_delete
  entry_shows ab && pass "shell: the keypad edits after the shell" ||
    fail "shell: the keypad after the shell: $(screen_text | sed -n 8,14p | grep -v '^ *$')"
  tmux_ send-keys Enter
  wait_for_text "$face_regex" 5 || fail "shell: no face after the message"
else
  fail "shell: no shell prompt: $(screen_text | head -5)"
fi

# Likewise across a stop and a continue.
keypad_given_back() { (($(last_at "$rmkx") > $(last_at "$smkx"))); }
keypad_taken() { (($(last_at "$smkx") > $(last_at "$rmkx"))); }
kill -TSTP "$(clock_pid)"
poll_until 3 keypad_given_back && pass "stop: the keypad given back" ||
  fail "stop: the keypad string last at $(last_at "$smkx"), the one giving it back at $(last_at "$rmkx")"
kill -CONT "$(clock_pid)"
poll_until 3 keypad_taken && pass "continue: the keypad taken again" ||
  fail "continue: the keypad string last at $(last_at "$smkx"), the one giving it back at $(last_at "$rmkx")"
tmux_ send-keys Escape
expect_status 0 "shell, Escape"

# A locale that cannot read e-acute: at the face it opens the menu all the same.
start_clock 80 25 xterm-256color "export LANG=C LC_ALL=C" NC NT
wait_for_text "$face_regex" 8 || fail "LANG=C: no clock face"
tmux_ send-keys -H c3 a9
wait_for_text "$menu_regex" 3 && pass "LANG=C: e-acute opens the menu" || fail "LANG=C: e-acute, no menu"
tmux_ send-keys 5 Enter
expect_status 0 "LANG=C, command 5"

finish
