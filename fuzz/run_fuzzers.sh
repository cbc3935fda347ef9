#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time from its committed seed
# corpus. Any crash fails the run; the crashing input is left in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-12}
CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODEV_FUZZ=ON \
  -DRODEV_TESTS=OFF -DRODEV_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
for fuzzer in build-fuzz/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer" _fuzzer)
  work=build-fuzz/corpus-$name
  mkdir -p "$work"
  echo "fuzzing $name for ${seconds}s"
  (cd build-fuzz && "../$fuzzer" -max_total_time="$seconds" -max_len=512 -timeout=10 \
      -print_final_stats=0 "../$work" "../fuzz/corpus/$name" 2>&1 | tail -n 2)
done
