#!/usr/bin/env bash
# Builds the Debian package from the build folder the binary lives in (cpack -G DEB, output in
# a temporary folder) and checks it with Debian's lintian, as a distribution's packager would:
# any error or warning fails the test. Lintian's informational notes are printed, not judged.
# Usage: bash debian_lintian.sh /path/to/build/rodev-ezavu
set -euo pipefail
source "$(dirname "$0")/lib/release.sh"

[ $# -eq 1 ] || fail "usage: debian_lintian.sh /path/to/build/rodev-ezavu"
build_dir=$(dirname "$(realpath "$1")")
[ -f "$build_dir/CPackConfig.cmake" ] || fail "no CPackConfig.cmake beside $1"
need_tools lintian dpkg-deb dpkg-shlibdeps

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package=$(build_package "$build_dir" "$work/out") || exit 1

# Lintian exits 2 when it finds a tag at or above --fail-on and 1 when it could not check the
# package at all. The tags are read as well, so that the status alone does not decide.
status=0
lintian --fail-on error,warning --display-info "$package" >"$work/lintian.out" 2>"$work/lintian.err" ||
  status=$?
cat "$work/lintian.out"
if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
  cat "$work/lintian.err" >&2
  fail "lintian could not check $(basename "$package") (status $status)"
fi
if grep -qE '^[EW]: ' "$work/lintian.out" || [ "$status" -ne 0 ]; then
  fail "lintian reports errors or warnings on $(basename "$package") (status $status)"
fi
echo "debian_lintian: $(basename "$package") has no lintian error or warning" \
  "($(grep -c '^I: ' "$work/lintian.out" || true) informational notes)"
