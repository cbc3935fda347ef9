# The real binary follows a change of the system's time zone while it runs. In a private mount
# namespace Tokyo's zone file is mounted over /etc/localtime and the clock starts with TZ
# unset; then New York's is mounted over it, as a zone set in the system's settings replaces
# the file, and two more after it. The face shows each zone's time within 2 s, without a
# restart, and the date box the new zone's date; and the clock looks at the zone file (one
# stat) no more than once a poll.
#
# Runs only where a private mount namespace can be made (as root, or in a user namespace);
# anywhere else it says why and skips.
set -u
zones=/usr/share/zoneinfo
if [[ -z ${RODEV_ZONE_NAMESPACE:-} ]]; then
  command -v unshare > /dev/null || { echo "skipped: unshare is not installed"; exit 77; }
  for zone in Asia/Tokyo America/New_York Pacific/Kiritimati Pacific/Pago_Pago; do
    [[ -f $zones/$zone ]] || { echo "skipped: no zone file $zones/$zone"; exit 77; }
  done
  [[ -e /etc/localtime ]] || { echo "skipped: the machine has no /etc/localtime"; exit 77; }
  for private_mounts in "unshare -m --propagation private" "unshare -U -r -m --propagation private"; do
    if $private_mounts sh -c "mount --bind $zones/Asia/Tokyo /etc/localtime" 2> /dev/null; then
      RODEV_ZONE_NAMESPACE=1 exec $private_mounts bash "$0" "$@"
    fi
  done
  echo "skipped: this process may not make a private mount namespace"
  exit 77
fi

# From here on, inside the namespace: the mounts below are seen by this script, its tmux
# server and the clock only, and end with them.
source "$(dirname "$0")/lib/harness.sh" "$@"
# tmux's own folder under /tmp may belong to an owner this namespace does not map.
export TMUX_TMPDIR=$work
command -v strace > /dev/null || { echo "strace is needed"; exit 1; }
unset TZ

# The time box's hour, minutes and am/pm in `zone` now, as the face writes them ("9:05 pm").
zone_time() { TZ=$1 date +'%-I:%M %P'; }
# The date box in `zone` now ("Mar 5 2026").
zone_date() { TZ=$1 date +'%b %-d %Y'; }
shown_time() { screen_text | grep -oE '[0-9]?[0-9]:[0-5][0-9]:[0-5][0-9] [ap]m' | head -1; }
shown_seconds() { shown_time | cut -d: -f3 | cut -c1-2; }
# Whether the face shows the time of `zone` (the minute now or the one just before).
shows_zone_time() {
  local shown; shown=$(shown_time)
  shown="${shown%:*} ${shown##* }"
  [[ $shown == "$(zone_time "$1")" || $shown == "$(TZ=$1 date -d '-2 sec' +'%-I:%M %P')" ]]
}

mount --bind "$zones/Asia/Tokyo" /etc/localtime || { fail "cannot mount Tokyo's zone"; finish; }
[[ $(date +%Z) == JST ]] || fail "the namespace's zone is $(date +%Z), not Tokyo's"

# strace records the clock's looks at the zone file with their times.
start_clock 80 25 tmux-256color \
  "export RODEV_EZAVU_CLOCK=private; job_host='strace -f -ttt -e trace=openat,newfstatat,statx,stat -o $work/trace'" NC NT
wait_for_text "$face_regex" 10 || fail "no clock face: $(screen_text | head -5)"
poll_until 3 shows_zone_time Asia/Tokyo && pass "the face starts on Tokyo's time ($(shown_time))" ||
  fail "not Tokyo's time: $(shown_time), Tokyo $(zone_time Asia/Tokyo)"

# Away from the minute's last seconds, when the rollover holds the face for two seconds.
seconds_early() { local s; s=$(shown_seconds); [[ -n $s ]] && ((10#$s >= 2 && 10#$s <= 52)); }

# change_zone ZONE: mounts ZONE's file over the zone in use, then expects the face on ZONE's
# time within 2 s.
change_zone() {
  poll_until 62 seconds_early || fail "the seconds never came to 02..52: $(shown_time)"
  mount --bind "$zones/$1" /etc/localtime || { fail "cannot mount $1's zone"; return; }
  changed=$EPOCHREALTIME
  if poll_until 4 shows_zone_time "$1"; then
    local took
    took=$(awk -v a="$changed" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
    awk -v t="$took" 'BEGIN { exit !(t <= 2.0) }' &&
      pass "$1's time shown $took s after the zone changed ($(shown_time))" ||
      fail "$1's time shown only after $took s"
  else
    fail "the face kept $(shown_time) ($1: $(zone_time "$1"))"
  fi
}

# Tokyo to New York, 13 or 14 hours back; then two zones 25 hours apart, so that the date
# differs whatever the hour.
change_zone America/New_York
change_zone Pacific/Kiritimati
change_zone Pacific/Pago_Pago
wait_for_text "$(zone_date Pacific/Pago_Pago)" 3 && pass "the date box shows Pago Pago's date" ||
  fail "date box: $(screen_text | head -4), Pago Pago $(zone_date Pacific/Pago_Pago)"

# The looks at the zone file over eight seconds of the run, from 3 s after the change: one a
# poll (about one a second, none in the rollover's two), never one for each reading.
sleep 11
tmux_ send-keys Escape
expect_status 0 "the end"
looks=$(awk -v from="$changed" '$2 >= from + 3 && $2 < from + 11 && /stat/ &&
  /"\/etc\/localtime"/ { n++ } END { print n + 0 }' "$work/trace")
((looks >= 4 && looks <= 9)) && pass "$looks looks at the zone file in 8 s" ||
  fail "$looks looks at the zone file in 8 s (one a poll: 4 to 9)"
expect_restored "the end"

finish
