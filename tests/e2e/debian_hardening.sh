#!/usr/bin/env bash
# Builds the Debian package as a packager would, with packaging/make_deb.sh from the source
# folder into a build folder of its own (dpkg-buildflags' flags, nothing patched), and checks it
# with lintian -I: none of hardening-no-fortify-functions, hardening-no-bindnow and
# binary-has-unneeded-section, nor any error or warning. Skipped (77) without lintian or
# dpkg-buildflags.
# Usage: bash debian_hardening.sh /path/to/build/rodev-ezavu
set -euo pipefail
source "$(dirname "$0")/lib/release.sh"
# A whole build of its own: at the lowest priority, so that the tests beside it that time what
# they hear and see keep the processor they need.
renice -n 19 -p $$ >/dev/null

[ $# -eq 1 ] || fail "usage: debian_hardening.sh /path/to/build/rodev-ezavu"
build_dir=$(dirname "$(realpath "$1")")
[ -f "$build_dir/CMakeCache.txt" ] || fail "no CMakeCache.txt beside $1"
need_tools lintian dpkg-buildflags
source_dir=$(cache_value "$build_dir" CMAKE_HOME_DIRECTORY)

work=$(mktemp -d)
# The package's build folder lies in the binary's, as deep under the sources as every other
# build of them, so that a compiler cache shared with those finds what it compiled.
package_build=$build_dir/debian-hardening
rm -rf "$package_build"
trap 'rm -rf "$work" "$package_build"' EXIT
# The package's paths are its own business: nothing of the environment's flags but what
# dpkg-buildflags folds in.
env -u CPPFLAGS -u CXXFLAGS -u LDFLAGS "$source_dir/packaging/make_deb.sh" "$package_build" \
  >"$work/make_deb.out" 2>&1 || { cat "$work/make_deb.out" >&2; fail "make_deb.sh failed"; }
package=$(tail -n1 "$work/make_deb.out")
[ -f "$package" ] || fail "make_deb.sh printed no package path: $(tail -n3 "$work/make_deb.out")"

status=0
lintian -I --display-info "$package" >"$work/lintian.out" 2>"$work/lintian.err" || status=$?
cat "$work/lintian.out"
[ "$status" -eq 0 ] || [ "$status" -eq 2 ] || { cat "$work/lintian.err" >&2; fail "lintian status $status"; }
for tag in hardening-no-fortify-functions hardening-no-bindnow binary-has-unneeded-section; do
  if grep -q ": $tag" "$work/lintian.out"; then fail "lintian -I reports $tag"; fi
done
if grep -qE '^[EW]: ' "$work/lintian.out"; then fail "lintian reports errors or warnings"; fi
echo "debian_hardening: $(basename "$package") built with dpkg-buildflags, no hardening tag"
