#!/usr/bin/env bash
# Installs the clock from the build folder its binary lives in into a temporary prefix, then
# checks what a user gets there: the installed binary reports the project's version and its
# licence and prints a known almanac, the licence and the changelog come with it, its usage and
# the manual page name the same switches and settings, and the manual page renders without a
# single warning.
# Usage: bash install.sh /path/to/build/rodev-ezavu
set -euo pipefail
source "$(dirname "$0")/lib/release.sh"

[ $# -eq 1 ] || fail "usage: install.sh /path/to/build/rodev-ezavu"
binary=$(realpath "$1")
build_dir=$(dirname "$binary")
[ -f "$build_dir/CMakeCache.txt" ] || fail "no CMakeCache.txt beside $binary"
for tool in groff man; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

need_tools groff man

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
  { cat "$prefix/install.log" >&2; fail "cmake --install failed"; }
installed="$prefix/bin/rodev-ezavu"
manual="$prefix/share/man/man1/rodev-ezavu.1"
[ -x "$installed" ] || fail "no executable at $installed"
[ -f "$manual" ] || fail "no manual page at $manual"

# The licence and the changelog are installed as they stand in the source, uncompressed.
source_dir=$(cache_value "$build_dir" CMAKE_HOME_DIRECTORY)
for document in LICENSE CHANGELOG.md; do
  cmp -s "$source_dir/$document" "$prefix/share/doc/rodev-ezavu/$document" ||
    fail "share/doc/rodev-ezavu/$document is not the source's $document"
done

# The installed binary must run on its own, not through anything left in the build folder.
# Its version is the project's version as CMake knows it, and the manual page carries the same.
project_version=$(cache_value "$build_dir" CMAKE_PROJECT_VERSION)
[ -n "$project_version" ] || fail "no CMAKE_PROJECT_VERSION in $build_dir/CMakeCache.txt"
(cd "$prefix" && check_version "$installed" "$project_version" "$prefix/share/doc/rodev-ezavu/LICENSE")
grep -q "^\.TH .*\"rodev-ezavu $project_version\"" "$manual" ||
  fail "the manual page's title line does not carry version $project_version"
if grep -n '@[A-Z_]*@' "$manual"; then fail "the manual page has unfilled placeholders"; fi

# A known date: the almanac's lines, each compared whole (blanks at either end dropped, the
# blanks of the number format inside kept), in the panel's order, with nothing else printed.
expected_almanac=$'ALMANAC\nDay of Week: Friday\nDay of year:  10\nMoon Phase: Waxing Crescent\nMoon\'s Age:  5.8 days\nMoon\'s Place: AQUARIUS\nMoon On Equator'
almanac_status=0
almanac_raw=$("$installed" --almanac 01-10-1992 </dev/null 2>"$prefix/almanac.err") ||
  almanac_status=$?
[ "$almanac_status" -eq 0 ] ||
  fail "--almanac 01-10-1992 exited $almanac_status: $(cat "$prefix/almanac.err")"
almanac=$(printf '%s\n' "$almanac_raw" | sed -e 's/^[[:blank:]]*//' -e 's/[[:blank:]]*$//' | grep -v '^$' || true)
if [ "$almanac" != "$expected_almanac" ]; then
  diff <(printf '%s\n' "$expected_almanac") <(printf '%s\n' "$almanac") >&2 || true
  fail "--almanac 01-10-1992 printed other lines than expected (diff above: < expected, > got)"
fi

# A date that is no date is a usage error: status 2, a message, and no almanac.
bad_status=0
bad_output=$("$installed" --almanac 13-45-1992 </dev/null 2>"$prefix/bad.err") || bad_status=$?
[ "$bad_status" -eq 2 ] || fail "--almanac 13-45-1992 exited $bad_status, expected 2"
[ -z "$bad_output" ] || fail "--almanac 13-45-1992 printed on standard output: $bad_output"
[ -s "$prefix/bad.err" ] || fail "--almanac 13-45-1992 gave no message on standard error"

# The manual page renders cleanly, both through groff with every warning on and through man.
groff_status=0
groff -ww -z -man "$manual" 2>"$prefix/groff.err" || groff_status=$?
[ "$groff_status" -eq 0 ] && [ ! -s "$prefix/groff.err" ] ||
  { cat "$prefix/groff.err" >&2; fail "groff -ww -z -man reported problems (status $groff_status)"; }
man_status=0
MANWIDTH=80 man -l "$manual" >"$prefix/manual.txt" 2>"$prefix/man.err" || man_status=$?
[ "$man_status" -eq 0 ] && [ ! -s "$prefix/man.err" ] ||
  { cat "$prefix/man.err" >&2; fail "man -l reported problems (status $man_status)"; }
MANWIDTH=80 man -l "$manual" >/dev/null 2>&1 || fail "man -l to /dev/null failed"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" EXAMPLES; do
  grep -qx "$section" "$prefix/manual.txt" || fail "the rendered manual page has no $section section"
done

# Whatever the usage names, the manual explains: every option and every setting.
help_output=$("$installed" --help </dev/null) || fail "--help failed"
[[ "$help_output" == "Usage: rodev-ezavu "* ]] || fail "--help does not start with the usage line"
# It is read in the 80-column terminal the clock is made for: no line may wrap there.
wide=$(awk 'length($0) > 79 { print length($0) ": " $0 }' <<<"$help_output")
[ -z "$wide" ] || fail "--help has lines wider than 79 columns:"$'\n'"$wide"
# -h is what people type for help, wherever it stands among other words.
[ "$("$installed" NC -h </dev/null)" = "$help_output" ] || fail "-h does not print what --help prints"
names=$( { grep -oE -- '--[a-z]+' <<<"$help_output"; grep -oE 'RODEV_EZAVU_[A-Z_]+' <<<"$help_output";
  grep -oE '\bN[CT]\b' <<<"$help_output"; } | sort -u)
[ -n "$names" ] || fail "--help names no options or settings"
# Rejoin words that the formatter hyphenated at a line's end before looking for them.
sed -z -e 's/\xe2\x80\x90\n *//g' -e 's/-\n *//g' "$prefix/manual.txt" >"$prefix/manual.joined"
for name in $names; do
  grep -qF -- "$name" "$prefix/manual.joined" || fail "--help names $name, the manual page does not"
done

# The files the manual names lie under the prefix the build was configured for, not another.
configured=$(cache_value "$build_dir" CMAKE_INSTALL_PREFIX)
for path in "$configured/bin/rodev-ezavu" "$configured/share/doc/rodev-ezavu/CHANGELOG.md"; do
  grep -qF -- "$path" "$prefix/manual.joined" || fail "the manual page does not name $path"
done
elsewhere=$(grep -oE '(/[[:alnum:]._-]+)+/(bin/rodev-ezavu|share/doc/rodev-ezavu)' "$prefix/manual.joined" |
  grep -vF "$configured/" || true)
[ -z "$elsewhere" ] || fail "the manual page names paths outside $configured: $elsewhere"

echo "install: version $project_version, almanac, usage and manual page checked under $prefix"
