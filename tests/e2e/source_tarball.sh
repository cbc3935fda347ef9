#!/usr/bin/env bash
# Makes the source tarball with the `dist` target of a build of the same sources and checks it
# as someone who downloads it would: it is the named file, holds exactly the committed tree
# under one folder NAME-VERSION/ with files 644 and scripts and folders 755, comes out byte
# for byte the same when made again, and, unpacked into an empty folder, configures, builds
# and runs its ctest without a failure: what cannot run there (the tests that need a git work
# tree, say) must say so as skipped. The build there is README's (RelWithDebInfo), without
# sanitizers, on every core, to keep the test short. Skipped (77) where the source is
# no git work tree, as in the unpacked tarball itself.
# Usage: bash source_tarball.sh /path/to/build/rodev-ezavu
set -euo pipefail
source "$(dirname "$0")/lib/release.sh"

[ $# -eq 1 ] || fail "usage: source_tarball.sh /path/to/build/rodev-ezavu"
build_dir=$(dirname "$(realpath "$1")")
[ -f "$build_dir/CMakeCache.txt" ] || fail "no CMakeCache.txt beside $1"
version=$(cache_value "$build_dir" CMAKE_PROJECT_VERSION)
source_dir=$(cache_value "$build_dir" CMAKE_HOME_DIRECTORY)
need_tools git
# A tarball is made of commits: an unpacked tarball has none to make one of (and one unpacked
# inside another work tree must not pack that one).
top=$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null || true)
[ -n "$top" ] && [ "$(realpath "$top")" = "$(realpath "$source_dir")" ] ||
  skip "$source_dir is not the top of a git work tree"
folder="rodev-ezavu-$version"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tarball is made in a build folder of this test's own, configured without tests, so it
# runs beside the tests that use the binary's build folder.
packer_dir=$work/packer
tarball="$packer_dir/$folder.tar.gz"
cmake -S "$source_dir" -B "$packer_dir" -DBUILD_TESTING=OFF >"$work/packer.log" 2>&1 ||
  { cat "$work/packer.log" >&2; fail "the source does not configure without tests"; }

# The target prints the tarball's path on a line of its own.
make_tarball() {
  cmake --build "$packer_dir" --target dist >"$work/dist.log" 2>&1 ||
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

# Whatever the packer's umask: readable by all, writable by the owner only.
odd=$(tar -tvzf "$tarball" | awk '$1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x)$/')
[ -z "$odd" ] || fail "the tarball has entries other than 644, 755 and folders 755:"$'\n'"$odd"
git -C "$source_dir" ls-tree -r HEAD | awk '$1 == "100755" { print $4 }' | sort >"$work/scripts"
tar -tvzf "$tarball" | awk '$1 == "-rwxr-xr-x" { print $6 }' | sed "s|^$folder/||" | sort >"$work/packed_scripts"
cmp -s "$work/scripts" "$work/packed_scripts" ||
  fail "the tarball's 755 files are not the committed executables"

# From nothing but the unpacked tarball: configure, build, run every test.
mkdir "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked"
tree="$work/unpacked/$folder"
# A compiler cache shared with the build of the sources being tested takes paths relative to
# the tree they lie in.
[ -n "${CCACHE_BASEDIR:-}" ] && export CCACHE_BASEDIR=$tree
cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the unpacked tarball does not configure"; }
# A whole build of its own: on idle processor, so that the tests beside it that time what they
# hear and see keep what they need. Its own tests then run as they would anywhere: some of
# them time what they hear too.
idle_run cmake --build "$tree/build" -j"$(nproc)" >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log" >&2; fail "the unpacked tarball does not build"; }
# Its unit, device and backend tests, and of the real-binary scripts those whose outcome depends
# on where the sources lie (the release label): the others run the same binary the same way
# as from the work tree, where they have just run.
ctest --test-dir "$tree/build" --no-tests=error --output-on-failure -j"$(nproc)" -LE e2e \
  >"$work/ctest.log" 2>&1 ||
  { tail -n 80 "$work/ctest.log" >&2; fail "the unpacked tarball's ctest has failures"; }
ctest --test-dir "$tree/build" --no-tests=error --output-on-failure -j"$(nproc)" -L release \
  >>"$work/ctest.log" 2>&1 ||
  { tail -n 80 "$work/ctest.log" >&2; fail "the unpacked tarball's release tests have failures"; }
grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped' "$work/ctest.log" || true
check_version "$tree/build/rodev-ezavu" "$version" "$tree/LICENSE"

echo "source_tarball: $(basename "$tarball") ($(tar -tzf "$tarball" | grep -vc '/$') files) builds;" \
  "$(grep -E 'tests passed' "$work/ctest.log"), $(grep -c '\*\*\*Skipped' "$work/ctest.log") skipped"
