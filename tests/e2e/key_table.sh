# Every key but a lone Escape opens the menu from the face, as one key: letters, Enter, the
# function and cursor keys, modified keys (Ctrl+Up, Shift+Tab), Alt chords (Alt+x, Alt+Enter,
# Alt+1, Alt+Space) and a sequence no terminal description names. In a line entry the keys
# that mean nothing there type nothing. Run on a description that names the modified keys
# (tmux-256color) and on one that does not (screen), where they come as bare sequences.
source "$(dirname "$0")/lib/harness.sh" "$@"

menu_regex='Would you like to:'
entry_regex='Type Message in box:'

# The keys, as tmux send-keys names them; "hex:" for raw bytes.
keys=(x Q Enter F1 Up C-Up BTab M-x M-Enter M-1 M-Space "hex:1b 5b 39 39 7e")

send() {
  if [[ $1 == hex:* ]]; then tmux_ send-keys -H ${1#hex:}; else tmux_ send-keys "$1"; fi
}

for term in tmux-256color screen; do
  start_clock 80 25 "$term" "" NC NT
  wait_for_text "$face_regex" 8 || fail "$term: no clock face"
  for key in "${keys[@]}"; do
    send "$key"
    if wait_for_text "$menu_regex" 3; then
      pass "$term, $key: the menu"
    else
      fail "$term, $key: no menu ($(cat "$work/status" 2> /dev/null || echo running))"
      break
    fi
    # Back to the face: an empty screen message.
    tmux_ send-keys 1 Enter
    wait_for_text "$entry_regex" 3 || { fail "$term, $key: no message entry"; break; }
    tmux_ send-keys Enter
    wait_for_text "$face_regex" 5 || { fail "$term, $key: no face after the menu"; break; }
  done

  # Keys with no meaning in a line entry type nothing; the message holds only the letters.
  tmux_ send-keys x
  wait_for_text "$menu_regex" 3 || fail "$term: no menu for the entry"
  tmux_ send-keys 1 Enter
  wait_for_text "$entry_regex" 3 || fail "$term: no message entry"
  tmux_ send-keys o C-Up M-1 M-Space F5 BTab
  tmux_ send-keys -H 1b 5b 39 39 7e
  tmux_ send-keys k
  sleep 0.3
  tmux_ send-keys Enter
  wait_for_text "$face_regex" 5 || fail "$term: no face after the message"
  message=$(screen_text | sed -n 20p | sed -E 's/^ +| +$//g')
  [[ $message == "MESSAGE: ok" ]] && pass "$term: only the letters typed" || fail "$term: message '$message'"

  # A lone Escape still quits at once.
  tmux_ send-keys Escape
  wait_for_text "$title_regex" 2 && pass "$term: Escape shows the farewell" || fail "$term: no farewell: $(screen_text | head -12)"
  expect_status 0 "$term, Escape"
  expect_restored "$term, Escape"
done

finish
