#!/usr/bin/env bash
# Builds the Debian package of the clock: packaging/make_deb.sh [BUILD_DIR]
# The build folder (default build-deb) is configured without tests or fuzzers, so only
# the clock and its manual page are built; the .deb is left in the build folder and its
# path printed. Install it with: apt install ./build-deb/rodev-ezavu_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-deb}
# dpkg-shlibdeps (dpkg-dev) and file are what CPack reads the package's dependencies with.
scripts/install_packages.sh cmake g++ make pkg-config libncurses-dev libasound2-dev dpkg-dev file
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODEV_TESTS=OFF -DRODEV_FUZZ=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target rodev-ezavu >/dev/null
rm -f "$build_dir"/rodev-ezavu_*.deb
(cd "$build_dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$build_dir/cpack.log" >&2; exit 1; }
package=$(ls "$build_dir"/rodev-ezavu_*.deb)
dpkg-deb --field "$package" Package Version Depends Recommends
echo "$package"
