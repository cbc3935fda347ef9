# Text pasted into the message box keeps everything after a character the locale cannot read:
# with LANG=C the e-acute of "abécd" is refused with one beep and "abcd" is kept; in a UTF-8
# locale the e-acute is typed as well.
source "$(dirname "$0")/lib/harness.sh" "$@"

# paste_message LOCALE: the message box, the text pasted, Enter; the face's message row after.
paste_message() {
  local locale=$1
  start_clock 80 25 tmux-256color "export LANG=$locale LC_ALL=$locale" NC NT
  rm -f "$work/written"
  tmux_ pipe-pane -o "cat >> '$work/written'"
  wait_for_text "$face_regex" 8 || fail "$locale: no clock face"
  tmux_ send-keys x
  wait_for_text 'Would you like to:' 5 || fail "$locale: no menu"
  tmux_ send-keys 1 Enter
  wait_for_text 'Type Message in box:' 5 || fail "$locale: no message entry"
  tmux_ set-buffer -- $'ab\u00e9cd' \; paste-buffer
  wait_for_text 'cd' 3 || fail "$locale: the paste does not show: $(screen_text | sed -n 8,14p)"
  tmux_ send-keys Enter
  wait_for_text "$face_regex" 5 || fail "$locale: no face after the message"
  message=$(screen_text | sed -n 20p | sed -E 's/^ +| +$//g')
  tmux_ send-keys Escape
  expect_status 0 "$locale"
  tmux_ pipe-pane
}

bells() { tr -cd '\a' < "$work/written" | wc -c; }

paste_message C
[[ $message == "MESSAGE: abcd" ]] && pass "LANG=C: the rest of the paste kept" || fail "LANG=C: message '$message'"
[[ $(bells) == 1 ]] && pass "LANG=C: one beep for the character refused" || fail "LANG=C: $(bells) beeps"

paste_message C.UTF-8
[[ $message == $'MESSAGE: ab\u00e9cd' ]] && pass "C.UTF-8: all of the paste typed" ||
  fail "C.UTF-8: message '$message'"
[[ $(bells) == 0 ]] && pass "C.UTF-8: no beep" || fail "C.UTF-8: $(bells) beeps"

finish
