# The sizes terminals open at: 80x24 shows the face's rows 1 to 24, all of the face that holds
# anything (its row 25 is only the border), in the places they have at 80x25. Below that a
# notice asks for more room and says how to quit, and that way works whatever screen is
# underneath: Escape ends the clock as Escape at the face does, with status 0, also from the
# title screen or with the menu open; and the notice does not outlive the clock.
source "$(dirname "$0")/lib/harness.sh" "$@"

notice_regex='Press Escape to quit\.'
menu_regex='Would you like to:'

# face_rows: rows 1 to 24 of the pane, without the time (it moves on) and the quotation (rows
# 20 and 21, drawn at random).
face_rows() { screen_text | sed -n 1,24p | sed -E -e "s/$face_regex/hh:mm:ss/" -e '20,21d'; }

start_clock 80 25 tmux-256color "" NC NT
wait_for_text "$face_regex" 8 || fail "80x25: no clock face"
sleep 0.3
full_face=$(face_rows)
tmux_ send-keys Escape
expect_status 0 "80x25"

start_clock 80 24 tmux-256color "" NC NT
wait_for_text "$face_regex" 8 && pass "80x24: the face, not the notice" || fail "80x24: no face: $(screen_text)"
sleep 0.3
[[ $(face_rows) == "$full_face" ]] && pass "80x24: rows 1 to 24 as at 80x25" ||
  fail "80x24: the face differs: $(diff <(echo "$full_face") <(face_rows) | head -10)"
for part in 'Quorval Rodev Ezavu' 'ALMANAC' 'Day of Week:' "Moon's Place:" 'Any key for MENU\.' 'ESC to quit\.'; do
  screen_matches "$part" || fail "80x24: '$part' missing"
done
[[ -n $(screen_text | sed -n 20p | tr -d ' ') ]] && pass "80x24: the message box shows" || fail "80x24: row 20 empty"
tmux_ send-keys Escape
wait_for_text "$title_regex" 3 && pass "80x24: the farewell" || fail "80x24: no farewell"
expect_status 0 "80x24"
expect_restored "80x24"

# One column short: the notice.
start_clock 79 24 tmux-256color "" NC NT
wait_for_text "$notice_regex" 5 && pass "79x24: the notice" || fail "79x24: no notice: $(screen_text)"
tmux_ resize-window -x 80 -y 24
wait_for_text "$face_regex" 8 && pass "79x24 to 80x24: the face" || fail "79x24 to 80x24: no face"
tmux_ send-keys Escape
expect_status 0 "79x24 to 80x24"

# expect_default_colours WHAT: the pane shows no colour of the clock's own (tmux writes a
# colour into its capture only where a cell has one).
expect_default_colours() {
  local colours
  colours=$(screen_text -e | grep -aoE $'\e\\[[0-9;]*m' | grep -E '\[([34][0-9]|[0-9;]*;[34][0-9])(;|m)' | sort -u | tr '\n' ' ')
  [[ -z $colours ]] && pass "$1: in the terminal's own colours" ||
    fail "$1: colours $(printf %q "$colours")"
}

# expect_escape_quits WHAT: Escape under the notice ends the clock with status 0 and takes the
# notice away; the notice and what it leaves are in the terminal's own colours.
expect_escape_quits() {
  wait_for_text "$notice_regex" 5 && pass "$1: the notice says how to quit" || fail "$1: no notice: $(screen_text)"
  expect_default_colours "$1: the notice"
  tmux_ send-keys Escape
  expect_status 0 "$1, Escape"
  expect_restored "$1, Escape"
  [[ -z $(screen_text | tr -d ' \n') ]] && pass "$1: the notice taken away" || fail "$1: left on the screen: $(screen_text)"
  expect_default_colours "$1: after Escape"
}

# Started too small: the title screen is underneath.
start_clock 60 20 tmux-256color "" NC NT
expect_escape_quits "60x20 from the start"

# The face underneath, made small.
start_clock 80 25 tmux-256color "" NC NT
wait_for_text "$face_regex" 8 || fail "face: no clock face"
tmux_ resize-window -x 60 -y 20
expect_escape_quits "60x20 over the face"

# The menu underneath: there Escape would only clear the line.
start_clock 80 25 tmux-256color "" NC NT
wait_for_text "$face_regex" 8 || fail "menu: no clock face"
tmux_ send-keys x
wait_for_text "$menu_regex" 5 || fail "menu: no menu"
tmux_ resize-window -x 60 -y 20
expect_escape_quits "60x20 over the menu"

finish
