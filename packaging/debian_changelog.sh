#!/usr/bin/env bash
# Writes the Debian changelog of the package, built from the project's CHANGELOG.md:
#   packaging/debian_changelog.sh CHANGELOG.md PACKAGE VERSION "Name <address>"
# Every released entry ("## [1.2.3] - 2026-12-30") becomes one Debian entry with that version
# and that date (at midnight UTC, so the same source always gives the same changelog); the
# Unreleased entry is left out. Each "### Added"-style group becomes a bullet, its items
# sub-items (items outside any group are bullets of their own), with the Markdown links and
# code marks dropped and the lines wrapped to fit 78 columns. Fails when the newest released
# entry is not VERSION, so a release cannot be packaged without its changelog entry.
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: debian_changelog.sh CHANGELOG.md PACKAGE VERSION MAINTAINER" >&2; exit 2; }
changelog=$1 package=$2 version=$3 maintainer=$4
[ -r "$changelog" ] || { echo "debian_changelog.sh: cannot read $changelog" >&2; exit 1; }

awk -v package="$package" -v version="$version" -v maintainer="$maintainer" '
function fail(message) {
  print "debian_changelog.sh: " FILENAME ":" FNR ": " message > "/dev/stderr"
  failed = 1
  exit 1
}
# Markdown that reads badly as plain text: [text](target) keeps its text, `code` its letters.
function plain(text) {
  while (match(text, /\[[^]]*\]\([^)]*\)/)) {
    link = substr(text, RSTART, RLENGTH)
    sub(/\]\(.*/, "", link)
    text = substr(text, 1, RSTART - 1) substr(link, 2) substr(text, RSTART + RLENGTH)
  }
  gsub(/`/, "", text)
  return text
}
# Prints text word by word after the lead on the first line and after the hanging indent on the rest.
function wrap(lead, indent, text,    words, count, i, line) {
  count = split(text, words, /[ \t]+/)
  line = lead
  for (i = 1; i <= count; i++) {
    if (words[i] == "") continue
    if (line != lead && length(line) + 1 + length(words[i]) > 78) {
      print line
      line = indent
    }
    line = (line == lead || line == indent) ? line words[i] : line " " words[i]
  }
  if (line != lead && line != indent) print line
}
# An item under a group is a sub-item; one without a group is a bullet of its own.
function end_item() {
  if (item != "" && grouped) wrap("    - ", "      ", plain(item))
  if (item != "" && !grouped) wrap("  * ", "    ", plain(item))
  item = ""
}
function end_entry() {
  end_item()
  if (in_entry) {
    if (!items) fail("the entry for " entry_version " lists no changes")
    printf "\n -- %s  %s\n", maintainer, entry_date
  }
  in_entry = 0
}
/^## / {
  end_entry()
  if ($0 ~ /^## \[?[Uu]nreleased\]?[[:space:]]*$/) next
  if (!match($0, /^## \[?[0-9][0-9A-Za-z.+~-]*\]? - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9][[:space:]]*$/))
    fail("a release heading reads \"## [VERSION] - YYYY-MM-DD\": " $0)
  entry_version = $2
  gsub(/[][]/, "", entry_version)
  if (++entries == 1 && entry_version != version)
    fail("the newest entry is " entry_version ", not this version " version)
  command = "date -u -R -d " $4
  if ((command | getline entry_date) <= 0) fail("not a date: " $4)
  close(command)
  if (entries > 1) print ""
  printf "%s (%s) unstable; urgency=medium\n\n", package, entry_version
  in_entry = 1
  items = 0
  grouped = 0
  next
}
!in_entry { next }
/^### / {
  end_item()
  group = $0
  sub(/^### +/, "", group)
  print "  * " group ":"
  grouped = 1
  next
}
/^[-*] / {
  end_item()
  item = substr($0, 3)
  items++
  next
}
/^[[:space:]]+[^[:space:]]/ && item != "" {
  item = item " " $0
  next
}
/^[[:space:]]*$/ { end_item(); next }
{ fail("a line in a release entry is neither a group, an item nor its continuation: " $0) }
END {
  if (failed) exit 1
  end_entry()
  if (!entries) fail("no released entry")
}
' "$changelog"
