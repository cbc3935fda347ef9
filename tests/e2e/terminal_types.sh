# Terminals with fewer colours: with 8 colours the bright foregrounds come from bold; with none
# (vt100) the screens still show their text; both end cleanly.
source "$(dirname "$0")/lib/harness.sh" "$@"

start_clock 80 25 xterm "" NC NT
wait_for_text "$title_regex" 5 && pass "xterm: title shown" || fail "xterm: no title"
# The title is yellow (bright brown) on blue: bold brown with 8 colours, never a bright colour code.
title=$(screen_text -e | grep -E "Quorval" | head -1)
[[ $title == *$'\e[1m'* || $title == *'[1;'* || $title == *';1m'* ]] && pass "xterm: bold for the bright foreground" ||
  fail "xterm: no bold in $(printf %q "$title")"
[[ $title =~ \[(9[0-7]|10[0-7])m ]] && fail "xterm: bright colour codes on an 8-colour terminal" || pass "xterm: only the 8 colours"
wait_for_text "$face_regex" 8 && pass "xterm: face shown" || fail "xterm: no face"
tmux_ send-keys Escape
expect_status 0 "xterm"
expect_restored "xterm"

start_clock 80 25 vt100 "" NC NT
wait_for_text "$title_regex" 5 && pass "vt100: title readable" || fail "vt100: no title"
wait_for_text "$face_regex" 8 && pass "vt100: face readable" || fail "vt100: no face"
tmux_ send-keys Escape
expect_status 0 "vt100"
expect_restored "vt100"
expect_quiet_stderr "vt100"
finish
