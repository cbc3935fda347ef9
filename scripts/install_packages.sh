#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet.
set -euo pipefail
missing=()
for package in "$@"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
# Another apt (an unattended upgrade, a second checkout's run) may hold the package locks: wait
# for it rather than stop. apt-get waits for the dpkg lock itself; the package lists' lock of
# an update it does not wait for, so an update that failed on that lock is tried again.
lock_wait=(-o DPkg::Lock::Timeout=600)
for ((try = 1; ; try++)); do
  if output=$($sudo apt-get "${lock_wait[@]}" update -qq 2>&1); then break; fi
  if ((try < 60)) && grep -q 'Could not get lock' <<<"$output"; then
    echo "waiting for another apt to release the package lists"
    sleep 10
    continue
  fi
  echo "$output" >&2
  exit 1
done
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
