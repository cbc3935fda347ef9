# The clock in a real terminal from start to finish: the title screen, the face, Escape to the
# farewell with exit status 0, the farewell left on the screen and the terminal's modes as they
# were; and the refusals that come before anything is drawn.
source "$(dirname "$0")/lib/harness.sh" "$@"

# Title, face, Escape.
start_clock 80 25 tmux-256color "" NC NT
wait_for_text "$title_regex" 5 && pass "title screen shown" || fail "no title screen"
wait_for_text "$face_regex" 8 && pass "clock face shown" || fail "no clock face: $(screen_text | head -5)"
tmux_ send-keys Escape
expect_status 0 "Escape"
expect_restored "Escape"
expect_quiet_stderr "Escape"
screen_text | grep -Eq "$title_regex" && pass "farewell left on the screen" || fail "farewell gone: $(screen_text)"

# Not a terminal: a one-line error and status 2, nothing drawn.
output=$("$binary" NC NT < /dev/null 2> "$work/not_tty_error")
status=$?
[[ $status == 2 ]] && pass "stdin not a terminal: status 2" || fail "stdin not a terminal: status $status"
[[ $(wc -l < "$work/not_tty_error") == 1 ]] && pass "stdin not a terminal: one line on stderr" ||
  fail "stdin not a terminal: stderr was '$(cat "$work/not_tty_error")'"
[[ -z $output ]] && pass "stdin not a terminal: nothing drawn" || fail "stdin not a terminal: wrote $(printf %q "$output")"

# TERM=dumb and TERM unset: refused with a clear error and status 2.
for term in dumb ""; do
  start_clock 80 25 "$term" "" NC NT
  expect_status 2 "TERM='$term'"
  expect_restored "TERM='$term'"
  grep -q "TERM" "$work/stderr" && pass "TERM='$term': the error names TERM" ||
    fail "TERM='$term': unclear error '$(cat "$work/stderr")'"
done

# A part of the clock that cannot be built once the terminal is taken (here no thread can be
# started, as at a process limit): the terminal given back, one line on stderr, status 1.
# (A sanitizer's runtime must be the first library loaded, so such a binary is not tried.)
if ! binary_has_sanitizers; then
  cat > "$work/no_threads.c" << 'SHIM'
#include <errno.h>
#include <pthread.h>
int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*run)(void *),
                   void *argument) {
  (void)thread, (void)attributes, (void)run, (void)argument;
  return EAGAIN;
}
SHIM
  if cc -shared -fPIC -o "$work/no_threads.so" "$work/no_threads.c"; then
    start_clock 80 25 tmux-256color "export RODEV_EZAVU_SOUND=off LD_PRELOAD='$work/no_threads.so'" NC NT
    expect_status 1 "no threads"
    expect_restored "no threads"
    [[ $(wc -l < "$work/stderr") == 1 ]] && grep -q '^rodev-ezavu: ' "$work/stderr" &&
      pass "no threads: one line on stderr" || fail "no threads: stderr was '$(cat "$work/stderr")'"
  else
    fail "no threads: cannot build the stand-in library"
  fi
fi

finish
