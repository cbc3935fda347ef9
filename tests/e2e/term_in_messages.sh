# A TERM that no terminal could have is refused with a reason that says what is wrong with it,
# and the message shows it escaped and cut: nothing in it reaches the user's terminal raw.
source "$(dirname "$0")/lib/harness.sh" "$@"

# expect_tame_refusal WHAT REASON: status 2, modes kept, one short line with the reason and
# no control byte.
expect_tame_refusal() {
  local what=$1 reason=$2
  expect_status 2 "$what"
  expect_restored "$what"
  [[ $(wc -l < "$work/stderr") == 1 ]] && pass "$what: one line on stderr" ||
    fail "$what: $(wc -l < "$work/stderr") lines on stderr"
  (($(wc -c < "$work/stderr") < 300)) && pass "$what: a short message" ||
    fail "$what: $(wc -c < "$work/stderr") bytes on stderr"
  if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/stderr"; then
    fail "$what: a control byte on stderr: $(od -c "$work/stderr" | head -3)"
  else
    pass "$what: no control byte on stderr"
  fi
  grep -q -- "$reason" "$work/stderr" && pass "$what: says '$reason'" ||
    fail "$what: unclear reason '$(head -c 200 "$work/stderr")'"
}

# A TERM that would retitle the terminal and ring its bell.
start_clock 80 25 $'\e]0;owned\a\e[2J' "" NC NT
expect_tame_refusal "TERM with escapes" "control or non-ASCII"
grep -qF 'TERM=\x1b]0;owned\x07' "$work/stderr" && pass "TERM with escapes: shown escaped" ||
  fail "TERM with escapes: not shown escaped: $(cat "$work/stderr")"
[[ $(tmux_ display-message -p '#{pane_title}') != *owned* ]] && pass "TERM with escapes: title untouched" ||
  fail "TERM with escapes: the pane was retitled"

# A 10 KB TERM.
start_clock 80 25 "$(head -c 10240 /dev/zero | tr '\0' x)" "" NC NT
expect_tame_refusal "10 KB TERM" "10240 bytes long"

finish
