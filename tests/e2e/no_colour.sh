# NO_COLOR set and not empty: the clock writes no colour at all, on a terminal that has them,
# and shows its screens as on a terminal without colours (reverse video for the boxes, the
# blink kept), every text in its place. Set but empty, it changes nothing.
source "$(dirname "$0")/lib/harness.sh" "$@"
command -v python3 > /dev/null || skip "python3 is not installed"

# colour_report FILE: the SGR parameters that set a colour, and whether reverse video was used.
colour_report() {
  python3 -c '
import re, sys
data = open(sys.argv[1], "rb").read()
colour, reverse = set(), False
for m in re.finditer(rb"\x1b\[([0-9;:]*)m", data):
    params = [p for p in re.split(rb"[;:]", m.group(1)) if p]
    for p in params:
        n = int(p)
        if 30 <= n <= 49 or 90 <= n <= 97 or 100 <= n <= 107: colour.add(n)
        if n == 7: reverse = True
print("colours:" + ",".join(map(str, sorted(colour))))
print("reverse:" + str(reverse))
' "$1"
}

# The face as text, without the time (it moves on between two captures) and the quotation
# (rows 20 and 21, drawn at random).
face_text() { screen_text | sed -E -e "s/$face_regex/hh:mm:ss/" -e '20,21d'; }

# With colours: the reference text of the face.
start_clock 80 25 tmux-256color "export NO_COLOR=" NC NT
tmux_ pipe-pane -o "cat >> '$work/coloured'"
wait_for_text "$face_regex" 8 || fail "NO_COLOR empty: no clock face"
sleep 0.3
coloured_face=$(face_text)
tmux_ send-keys Escape
expect_status 0 "NO_COLOR empty"
tmux_ pipe-pane
colour_report "$work/coloured" | grep -q '^colours:[0-9]' && pass "NO_COLOR empty: colours used" ||
  fail "NO_COLOR empty: no colours"

start_clock 80 25 tmux-256color "export NO_COLOR=1" NC NT
tmux_ pipe-pane -o "cat >> '$work/plain'"
wait_for_text "$title_regex" 5 && pass "NO_COLOR=1: title shown" || fail "NO_COLOR=1: no title"
wait_for_text "$face_regex" 8 || fail "NO_COLOR=1: no clock face"
sleep 0.3
plain_face=$(face_text)
[[ $plain_face == "$coloured_face" ]] && pass "NO_COLOR=1: every text in its place" ||
  fail "NO_COLOR=1: the face differs: $(diff <(echo "$coloured_face") <(echo "$plain_face") | head -10)"
tmux_ send-keys x
wait_for_text 'Would you like to:' 5 && pass "NO_COLOR=1: menu shown" || fail "NO_COLOR=1: no menu"
tmux_ send-keys 5 Enter
expect_status 0 "NO_COLOR=1"
expect_restored "NO_COLOR=1"
tmux_ pipe-pane
report=$(colour_report "$work/plain")
grep -qx 'colours:' <<< "$report" && pass "NO_COLOR=1: no colour escape written" ||
  fail "NO_COLOR=1: colour parameters written: $report"
grep -qx 'reverse:True' <<< "$report" && pass "NO_COLOR=1: reverse video for the boxes" ||
  fail "NO_COLOR=1: no reverse video"

finish
