#!/usr/bin/env bash
# Installs what the clock needs, builds it and starts it full-screen: ./run.sh [NC] [NT]
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_packages.sh cmake g++ make pkg-config libncurses-dev libasound2-dev libpulse-dev libasound2-plugins \
  libgtest-dev libgmock-dev libbenchmark-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target rodev-ezavu >/dev/null
exec build/rodev-ezavu "$@"
