#!/usr/bin/env bash
# Makes the source tarball with the `dist` target of the build folder the binary lives in and
# checks it as someone who downloads it would: it is the named file, holds exactly the
# committed tree under one folder NAME-VERSION/, comes out byte for byte the same when made
# again, and, unpacked into an empty folder, configures, builds and passes its unit tests.
# The build there is Release without sanitizers, on every core, to keep the test short.
# Usage: bash source_tarball.sh /path/to/build/rodev-ezavu
set -euo pipefail
source "$(dirname "$0")/lib/release.sh"

[ $# -eq 1 ] || fail "usage: source_tarball.sh /path/to/build/rodev-ezavu"
build_dir=$(dirname "$(realpath "$1")")
[ -f "$build_dir/CMakeCache.txt" ] || fail "no CMakeCache.txt beside $1"
version=$(cache_value "$build_dir" CMAKE_PROJECT_VERSION)
source_dir=$(cache_value "$build_dir" CMAKE_HOME_DIRECTORY)
need_tools git
# The tarball packs the committed tree: a source without its history (itself unpacked from a
# tarball) has none to pack.
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  skip "$source_dir is not a git work tree"
folder="rodev-ezavu-$version"
tarball="$build_dir/$folder.tar.gz"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The target prints the tarball's path on a line of its own.
make_tarball() {
  cmake --build "$build_dir" --target dist >"$work/dist.log" 2>&1 ||
    { cat "$work/dist.log" >&2; fail "cmake --build --target dist failed"; }
  grep -qxF "$tarball" "$work/dist.log" ||
    { cat "$work/dist.log" >&2; fail "the dist target did not print $tarball"; }
  [ -f "$tarball" ] || fail "no $tarball"
}
make_tarball
cp "$tarball" "$work/first.tar.gz"
make_tarball
cmp -s "$work/first.tar.gz" "$tarball" || fail "the same commit gave a different tarball the second time"

# Exactly the committed files, each under the one folder.
tar -tzf "$tarball" | grep -v '/$' | sort >"$work/packed"
git -C "$source_dir" ls-tree -r --name-only HEAD | sed "s|^|$folder/|" | sort >"$work/committed"
if ! cmp -s "$work/committed" "$work/packed"; then
  diff "$work/committed" "$work/packed" >&2 || true
  fail "the tarball's files are not the committed tree under $folder/ (< committed, > packed)"
fi

# From nothing but the unpacked tarball: configure, build, run the unit tests.
mkdir "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked"
tree="$work/unpacked/$folder"
cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the unpacked tarball does not configure"; }
cmake --build "$tree/build" -j"$(nproc)" >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log" >&2; fail "the unpacked tarball does not build"; }
ctest --test-dir "$tree/build" -L unit --no-tests=error -j"$(nproc)" >"$work/ctest.log" 2>&1 ||
  { tail -n 60 "$work/ctest.log" >&2; fail "the unpacked tarball's unit tests fail"; }
check_version "$tree/build/rodev-ezavu" "$version" "$tree/LICENSE"

echo "source_tarball: $(basename "$tarball") ($(tar -tzf "$tarball" | grep -vc '/$') files) builds;" \
  "$(grep -E 'tests passed' "$work/ctest.log")"
