# Nothing a user types reaches the terminal raw: a message typed with Escape, other control
# characters and non-ASCII letters, recorded as the bytes the clock writes to its terminal,
# holds no control sequence but the well-formed ones a terminal library sends, and shows the
# letters that code page 437 holds as their glyphs.
source "$(dirname "$0")/lib/harness.sh" "$@"
command -v python3 > /dev/null || skip "python3 is not installed"

start_clock 80 25 xterm-256color "" NC NT
tmux_ pipe-pane -o "cat >> '$work/written'"
wait_for_text "$face_regex" 8 || fail "no clock face"
tmux_ send-keys x
wait_for_text "Would you like to:" 3 || fail "no menu"
tmux_ send-keys 1 Enter
wait_for_text "Type Message in box:" 3 || fail "no message entry"
# A lone Escape (it clears the entry), then control characters, then letters and a sign that
# code page 437 lacks (refused with a beep), then the message proper.
tmux_ send-keys -H 61 62 1b
sleep 0.2
tmux_ send-keys -H 01 02 07 0e 0f 1c 1d 1f
tmux_ send-keys -l 'Caf'$'\u00e9'' na'$'\u00ef''ve '$'\u00df'' '$'\u20ac'' '$'\u00c2\u0085'
tmux_ send-keys -l ' end'
wait_for_text "end" 3 || fail "the message does not show"
tmux_ send-keys Enter
wait_for_text "$face_regex" 5 || fail "no face after the message"
tmux_ send-keys Escape
expect_status 0 "after the message"
expect_restored "after the message"
tmux_ pipe-pane

python3 - "$work/written" <<'PY' && pass "no raw control sequences" || fail "raw bytes reached the terminal"
import re, sys
data = open(sys.argv[1], "rb").read()
text = data.decode("utf-8", errors="strict")
# What a terminal library sends: CSI sequences, charset selection, keypad modes, save/restore.
made = re.compile(r"\x1b(\[[0-?]*[ -/]*[@-~]|[()][0-9A-Za-z]|[=>78MDEc]|\]][^\x07]*\x07)")
rest = made.sub("", text)
bad = [c for c in rest if (ord(c) < 32 and c not in "\r\n\b\t\x07") or c == "\x7f" or 0x80 <= ord(c) < 0xa0]
if "\x1b" in rest:
    print("a lone ESC byte was written:", repr(rest[rest.index("\x1b") - 20: rest.index("\x1b") + 20]))
    sys.exit(1)
if bad:
    print("raw control characters written:", sorted(set(map(hex, map(ord, bad)))))
    sys.exit(1)
for glyph in ["Caf\u00e9", "na\u00efve", "\u00df"]:
    if glyph not in rest:
        print("missing", glyph)
        sys.exit(1)
if "\u20ac" in rest:
    print("a sign outside code page 437 was shown")
    sys.exit(1)
PY
finish
