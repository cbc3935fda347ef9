#!/usr/bin/env bash
# Builds the Debian package of the clock: packaging/make_deb.sh [BUILD_DIR]
# The build folder (default build-deb) is configured without tests or fuzzers, so only
# the clock and its manual page are built, with the flags dpkg-buildflags gives (all of
# Debian's hardening: fortified functions, stack protector, relro and bind-now) and those of
# the environment it folds in; the .deb is left in the build folder and its path printed.
# Install it with: apt install ./build-deb/rodev-ezavu_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-deb}
# dpkg-shlibdeps (dpkg-dev) and file are what CPack reads the package's dependencies with.
scripts/install_packages.sh cmake g++ make pkg-config libncurses-dev libasound2-dev libpulse-dev dpkg-dev file
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
eval "$(dpkg-buildflags --export=sh)"
# Given on the command line, so that a build folder configured before takes them too; build
# type None adds no flags of its own to the distribution's.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DRODEV_FUZZ=OFF -DRODEV_CPPFLAGS="$CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target rodev-ezavu >/dev/null
rm -f "$build_dir"/rodev-ezavu_*.deb
(cd "$build_dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$build_dir/cpack.log" >&2; exit 1; }
package=$(ls "$build_dir"/rodev-ezavu_*.deb)
dpkg-deb --field "$package" Package Version Depends Recommends
echo "$package"
