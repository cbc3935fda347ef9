# One frame, one write: a minute at the face (a whole repaint and sixty updates of the
# seconds) reaches the terminal in about one write() per frame, counted by strace, instead of
# one per cursor jump.
source "$(dirname "$0")/lib/harness.sh" "$@"
command -v strace > /dev/null || skip "strace is not installed"
strace -qq -e trace=write -o /dev/null true 2> /dev/null || skip "strace cannot trace here"

trace=$work/trace
start_clock 80 25 tmux-256color "job_host='strace -qq -e trace=write -e signal=none -o $trace'" NC NT
wait_for_text "$face_regex" 8 || fail "no clock face"
writes() { grep -c '^write(1,' "$trace"; }
before=$(writes)
sleep 61 # crosses one minute: one repaint of the whole face
after=$(writes)
count=$((after - before))
# Sixty-one updates of the seconds and a repaint of about 2 KB, which the library's buffer
# (of about 2.3 KB at 80x25) may split once.
((count >= 55 && count <= 66)) && pass "$count writes in 61 seconds at the face" ||
  fail "$count writes in 61 seconds at the face, expected 55 to 66"
tmux_ send-keys Escape
expect_status 0 "Escape"
finish
