# Text pasted or typed into the message box keeps everything after a character the locale cannot
# read: with LANG=C the e-acute of "abécd" is refused with one beep and "abcd" is kept; in a
# UTF-8 locale the e-acute is typed as well, and a character cut short is refused with one beep
# while the byte that cut it short is still read (a letter, or the Escape of a key's sequence).
source "$(dirname "$0")/lib/harness.sh" "$@"

# enter_message LOCALE SHOWN TMUX-COMMAND...: the message box, the text sent by the tmux command,
# then Enter once the entry shows SHOWN; the face's message row after, in $message.
enter_message() {
  local locale=$1 shown=$2
  shift 2
  start_clock 80 25 tmux-256color "export LANG=$locale LC_ALL=$locale" NC NT
  rm -f "$work/written"
  tmux_ pipe-pane -o "cat >> '$work/written'"
  wait_for_text "$face_regex" 8 || fail "$locale: no clock face"
  tmux_ send-keys x
  wait_for_text 'Would you like to:' 5 || fail "$locale: no menu"
  tmux_ send-keys 1 Enter
  wait_for_text 'Type Message in box:' 5 || fail "$locale: no message entry"
  tmux_ "$@"
  wait_for_text "^ *$shown *\$" 3 || fail "$locale: the entry shows: $(screen_text | sed -n 8,14p)"
  tmux_ send-keys Enter
  wait_for_text "$face_regex" 5 || fail "$locale: no face after the message"
  message=$(screen_text | sed -n 20p | sed -E 's/^ +| +$//g')
  tmux_ send-keys Escape
  expect_status 0 "$locale"
  tmux_ pipe-pane
}

bells() { tr -cd '\a' < "$work/written" | wc -c; }

enter_message C abcd set-buffer -- $'ab\u00e9cd' \; paste-buffer
[[ $message == "MESSAGE: abcd" ]] && pass "LANG=C: the rest of the paste kept" || fail "LANG=C: message '$message'"
[[ $(bells) == 1 ]] && pass "LANG=C: one beep for the character refused" || fail "LANG=C: $(bells) beeps"

enter_message C.UTF-8 $'ab\u00e9cd' set-buffer -- $'ab\u00e9cd' \; paste-buffer
[[ $message == $'MESSAGE: ab\u00e9cd' ]] && pass "C.UTF-8: all of the paste typed" ||
  fail "C.UTF-8: message '$message'"
[[ $(bells) == 0 ]] && pass "C.UTF-8: no beep" || fail "C.UTF-8: $(bells) beeps"

# The lead byte of a three-byte character, then letters.
enter_message C.UTF-8 abcd send-keys -H 61 62 e9 63 64
[[ $message == "MESSAGE: abcd" ]] && pass "C.UTF-8: the letter after a cut character kept" ||
  fail "C.UTF-8, a cut character: message '$message'"
[[ $(bells) == 1 ]] && pass "C.UTF-8: one beep for the cut character" ||
  fail "C.UTF-8, a cut character: $(bells) beeps"

# A lead byte, then Up, then a letter: one beep for the cut character, one for Up (the entry
# beeps at Up, as at any key that moves between lines), and no text from Up's sequence.
enter_message C.UTF-8 ab send-keys -H 61 c3 1b 5b 41 62
[[ $message == "MESSAGE: ab" ]] && pass "C.UTF-8: a key after a cut character is a key" ||
  fail "C.UTF-8, a key after a cut character: message '$message'"
[[ $(bells) == 2 ]] && pass "C.UTF-8: a beep each for the cut character and Up" ||
  fail "C.UTF-8, a key after a cut character: $(bells) beeps"

finish
