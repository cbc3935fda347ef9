# The clock in a real xterm under a private X server, which tmux cannot stand in for: the
# title, the face, Escape, and the terminal's own report of its state afterwards (DECRQM and
# DECRQSS): off both alternate screens, cursor shown, keypad in numeric mode, autowrap on,
# attributes reset, the whole screen to scroll in. The text is read with xterm's print action.
# The X server and the terminal are this script's own and are ended by their pids.
source "$(dirname "$0")/lib/harness.sh" "$@"
for tool in Xvfb xterm xdotool python3; do
  command -v "$tool" > /dev/null || skip "$tool is not installed"
done

xvfb_pid=
xterm_pid=

# The X server and the terminal are ended by their pids, then what the harness started.
end_x() {
  [[ -n $xterm_pid ]] && kill "$xterm_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null
  [[ -n $xterm_pid ]] && wait "$xterm_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && wait "$xvfb_pid" 2> /dev/null
  [[ -f $work/pid ]] && kill -KILL "$(cat "$work/pid")" 2> /dev/null
  cleanup
}
trap end_x EXIT

# A display the server picks itself, so that no other test's server is in the way.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xvfb_pid=$!
poll_until 10 file_filled "$work/display" || { fail "Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display")

# run_in_xterm TERM: the clock in a new xterm, from the title to the state after Escape.
run_in_xterm() {
  local term=$1
  rm -f "$work"/pid "$work"/status "$work"/state "$work"/stderr
  cat > "$work/runner.sh" << RUNNER
export TERM=$term LANG=C.UTF-8 LC_ALL=C.UTF-8 RODEV_EZAVU_CLOCK=private
seq 1 5
sh -c 'echo \$\$ > "$work/pid"; exec "\$0" "\$@"' '$binary' NC NT 2> '$work/stderr'
echo \$? > '$work/status'
python3 '$harness_dir/terminal_state.py' '$work/state'
exec sleep 3600
RUNNER
  # F12 prints the screen's text to a file (never reaching the clock).
  xterm -geometry 80x25 -xrm 'XTerm*printerCommand: cat > '"$work"'/print.$$' \
    -xrm 'XTerm*printAttributes: 0' -xrm 'XTerm*VT100.translations: #override <Key>F12: print()' \
    -e bash --norc --noprofile "$work/runner.sh" > /dev/null 2>&1 &
  xterm_pid=$!
  poll_until 10 file_filled "$work/pid" || { fail "$term: the clock did not start"; return; }
  local window
  window=$(xdotool search --sync --pid "$xterm_pid" 2> /dev/null | head -1)
  [[ -n $window ]] || { fail "$term: no xterm window"; return; }
  xdotool windowfocus --sync "$window" 2> /dev/null

  screen_matches 'Quorval Rodev Ezavu ver\. 3\.0' && pass "$term: title shown" || fail "$term: no title"
  poll_until 8 screen_matches '[0-9]?[0-9]:[0-5][0-9]:[0-5][0-9]' && pass "$term: face shown" ||
    fail "$term: no face"
  xdotool key Escape
  poll_until 5 file_filled "$work/status" || { fail "$term: Escape did not end the clock"; return; }
  local status; status=$(cat "$work/status")
  [[ $status == 0 ]] && pass "$term: Escape, status 0" || fail "$term: Escape, status $status"
  poll_until 5 file_filled "$work/state" || fail "$term: the terminal did not answer its state"
  local name value actual
  while read -r name value; do
    actual=$(grep "^$name " "$work/state" | cut -d' ' -f2-)
    [[ $actual == "$value" ]] && pass "$term, after exit: $name $actual" ||
      fail "$term, after exit: $name is '${actual:-unanswered}', expected $value"
  done <<< "$expected_state"
  screen_matches 'Quorval Rodev Ezavu ver\. 3\.0' && pass "$term: the farewell stays" ||
    fail "$term: no farewell"
  [[ -s $work/stderr ]] && fail "$term: wrote to stderr: $(head -c 200 "$work/stderr")" ||
    pass "$term: nothing on stderr"
  kill "$xterm_pid" 2> /dev/null
  wait "$xterm_pid" 2> /dev/null
  xterm_pid=
}

# screen_text: prints the screen now and shows its text.
screen_text() {
  rm -f "$work"/print.*
  xdotool key F12
  poll_until 5 compgen -G "$work/print.*" > /dev/null && sleep 0.2
  cat "$work"/print.* 2> /dev/null
}
screen_matches() { screen_text | grep -Eq -- "$1"; }

# Off the three alternate screens, cursor shown, numeric keypad, autowrap, no attributes, the
# whole screen to scroll in.
expected_state="alternate_1049 2
alternate_1047 2
alternate_47 2
cursor_visible 1
application_keypad 2
autowrap 1
sgr 0m
scroll_region 1;25r"

# xterm-color has an alternate screen and no way to hide the cursor.
for term in xterm xterm-256color xterm-color; do run_in_xterm "$term"; done

finish
