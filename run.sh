#!/usr/bin/env bash
# Installs what the clock needs to run, builds it and starts it full-screen: ./run.sh [NC] [NT]
# Each step says what it does; the build shows its own progress. The build folder is build-run/,
# without the tests (./test.sh builds those in build/).
set -euo pipefail
cd "$(dirname "$0")"

step() { printf '== %s\n' "$*"; }

step "checking the packages the clock needs (cmake, g++, ncurses, ALSA)"
scripts/install_packages.sh cmake g++ make pkg-config libncurses-dev libasound2-dev libasound2-plugins

step "configuring the build in build-run/"
# Its many lines are shown only when it fails.
if ! configure_log=$(cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODEV_TESTS=OFF 2>&1); then
  printf '%s\n' "$configure_log"
  exit 1
fi

step "building rodev-ezavu"
cmake --build build-run -j"$(nproc)" --target rodev-ezavu

step "starting the clock (Escape quits)"
exec build-run/rodev-ezavu "$@"
