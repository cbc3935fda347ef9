#!/usr/bin/env bash
# Builds the Debian package from the build folder the binary lives in (cpack -G DEB, output in
# a temporary folder) and checks it as apt would see it: its name, version and architecture,
# the binary and the manual page in /usr, the packaged binary running, and its Depends naming
# exactly the packages that own the shared libraries the binary links.
# Usage: bash debian_package.sh /path/to/build/rodev-ezavu
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ $# -eq 1 ] || fail "usage: debian_package.sh /path/to/build/rodev-ezavu"
binary=$(realpath "$1")
build_dir=$(dirname "$binary")
[ -f "$build_dir/CPackConfig.cmake" ] || fail "no CPackConfig.cmake beside $binary"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
packages=("$work"/out/rodev-ezavu_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no single rodev-ezavu .deb"
package=${packages[0]}

project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = rodev-ezavu ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$project_version" ] || fail "version '$(field Version)', expected $project_version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "architecture '$(field Architecture)', expected $(dpkg --print-architecture)"

dpkg-deb -x "$package" "$work/root"
packaged="$work/root/usr/bin/rodev-ezavu"
[ -x "$packaged" ] || fail "the package has no /usr/bin/rodev-ezavu"
[ -f "$work/root/usr/share/man/man1/rodev-ezavu.1" ] || fail "the package has no manual page"
[ "$("$packaged" --version </dev/null)" = "rodev-ezavu $project_version" ] ||
  fail "the packaged binary does not report version $project_version"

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
