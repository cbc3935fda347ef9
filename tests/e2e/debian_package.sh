#!/usr/bin/env bash
# Builds the Debian package from the build folder the binary lives in (cpack -G DEB, output in
# a temporary folder) and checks it as apt would see it: its name, version, architecture and
# maintainer, the binary and the compressed manual page in /usr, the licence as the copyright
# file and the changelog made from CHANGELOG.md, the packaged binary running, and its Depends
# naming exactly the packages that own the shared libraries the binary links.
# Usage: bash debian_package.sh /path/to/build/rodev-ezavu
set -euo pipefail
source "$(dirname "$0")/lib/release.sh"

[ $# -eq 1 ] || fail "usage: debian_package.sh /path/to/build/rodev-ezavu"
binary=$(realpath "$1")
build_dir=$(dirname "$binary")
[ -f "$build_dir/CPackConfig.cmake" ] || fail "no CPackConfig.cmake beside $binary"
need_tools dpkg dpkg-deb dpkg-shlibdeps dpkg-parsechangelog readelf ldd

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package=$(build_package "$build_dir" "$work/out") || exit 1

project_version=$(cache_value "$build_dir" CMAKE_PROJECT_VERSION)
source_dir=$(cache_value "$build_dir" CMAKE_HOME_DIRECTORY)
field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = rodev-ezavu ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$project_version" ] || fail "version '$(field Version)', expected $project_version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "architecture '$(field Architecture)', expected $(dpkg --print-architecture)"
maintainer=$(cache_value "$build_dir" RODEV_MAINTAINER)
[ "$(field Maintainer)" = "$maintainer" ] ||
  fail "maintainer '$(field Maintainer)', expected RODEV_MAINTAINER, '$maintainer'"

dpkg-deb -x "$package" "$work/root"
packaged="$work/root/usr/bin/rodev-ezavu"
docs="$work/root/usr/share/doc/rodev-ezavu"
[ -x "$packaged" ] || fail "the package has no /usr/bin/rodev-ezavu"
check_version "$packaged" "$project_version" "$source_dir/LICENSE"

# The manual page only compressed, to the page the build made.
manual="$work/root/usr/share/man/man1/rodev-ezavu.1"
[ ! -e "$manual" ] || fail "the package has the manual page uncompressed"
[ -f "$manual.gz" ] || fail "the package has no manual page rodev-ezavu.1.gz"
gzip -dc "$manual.gz" | cmp -s - "$build_dir/rodev-ezavu.1" ||
  fail "rodev-ezavu.1.gz is not the build's manual page"

# The licence's whole text in the copyright file: its lines after "License: Expat", each
# indented by one blank, " ." for a blank line, are the lines after LICENSE's copyright line.
[ -f "$docs/copyright" ] || fail "the package has no /usr/share/doc/rodev-ezavu/copyright"
sed -n '/^Copyright (c) /,$p' "$source_dir/LICENSE" | tail -n +3 >"$work/licence.expected"
sed -n '/^License: Expat$/,$p' "$docs/copyright" | tail -n +2 | sed -e 's/^ \.$//' -e 's/^ //' \
  >"$work/licence.packaged"
cmp -s "$work/licence.expected" "$work/licence.packaged" ||
  { diff "$work/licence.expected" "$work/licence.packaged" >&2 || true; fail "copyright does not carry LICENSE's text"; }
grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" "$docs/copyright" ||
  fail "copyright does not name LICENSE's copyright holders"

# The changelog: its newest entry is this version, dated as CHANGELOG.md dates it and signed by
# the package's maintainer.
[ -f "$docs/changelog.gz" ] || fail "the package has no /usr/share/doc/rodev-ezavu/changelog.gz"
gzip -dc "$docs/changelog.gz" >"$work/changelog"
entry_date=$(sed -n "s/^## \[$project_version\] - \([0-9-]*\)\$/\1/p" "$source_dir/CHANGELOG.md")
[ -n "$entry_date" ] || fail "CHANGELOG.md has no entry '## [$project_version] - YYYY-MM-DD'"
parsed() { dpkg-parsechangelog -l "$work/changelog" -S "$1"; }
[ "$(parsed Version)" = "$project_version" ] || fail "the changelog's newest entry is '$(parsed Version)'"
[ "$(parsed Maintainer)" = "$maintainer" ] || fail "the changelog is signed by '$(parsed Maintainer)'"
[ "$(parsed Date)" = "$(date -u -R -d "$entry_date")" ] ||
  fail "the changelog's entry is dated '$(parsed Date)', CHANGELOG.md says $entry_date"

# The packages that own the libraries the binary names as NEEDED, found through the paths the
# dynamic loader resolves them to (dpkg may have recorded a path with or without /usr).
owners=()
while read -r library; do
  path=$(ldd "$packaged" | awk -v name="$library" '$1 == name && $2 == "=>" { print $3 }')
  # The dynamic loader itself is listed by its own path, without "=>".
  [ -n "$path" ] || path=$(ldd "$packaged" | awk -v name="$library" 'index($1, name) && $1 ~ /^\// { print $1 }')
  [ -n "$path" ] || fail "the loader does not find $library"
  owner=""
  for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr$path"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | head -n1 | cut -d: -f1) && [ -n "$owner" ] && break
  done
  [ -n "$owner" ] || fail "no installed package owns $path ($library)"
  owners+=("$owner")
done < <(readelf -d "$packaged" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ ${#owners[@]} -gt 0 ] || fail "readelf found no NEEDED libraries in the packaged binary"
expected=$(printf '%s\n' "${owners[@]}" | sort -u)

# Depends: "a (>= 1), b | c, d": the first name of each entry.
depends=$(field Depends)
named=$(tr ',' '\n' <<<"$depends" | sed -e 's/^[[:blank:]]*//' -e 's/[[:blank:](|].*//' | grep -v '^$' | sort -u)
if [ "$expected" != "$named" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$named") >&2 || true
  fail "Depends ($depends) does not match the owners of the linked libraries (< linked, > Depends)"
fi

echo "debian_package: $(basename "$package") depends on $(tr '\n' ' ' <<<"$named")"
