#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them side by side, each for FUZZ_SECONDS (default 45)
# from its committed seed corpus plus a work corpus kept in build-fuzz/. Any crash, sanitizer
# report, leak or slow input fails the run; the log and the input that did it are left in
# build-fuzz/fuzz-logs/ and build-fuzz/fuzz-crashes/<name>/. With --build-only it builds them and
# stops.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-45}
build=build-fuzz
CXX=clang++ CC=clang cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODEV_FUZZ=ON \
  -DRODEV_TESTS=OFF >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-8}" --target fuzzers >/dev/null
# --build-only: the fuzzers made ready for a later run, which then only runs them.
[ "${1:-}" = --build-only ] && exit 0

mkdir -p "$build/fuzz-logs"
declare -A runs
for fuzzer in "$build"/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer" _fuzzer)
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-crashes/$name"
  dictionary=()
  [ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
  "$fuzzer" -max_total_time="$seconds" -max_len=512 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-crashes/$name/" "${dictionary[@]}" \
    "$build/fuzz-corpus/$name" "fuzz/corpus/$name" >"$build/fuzz-logs/$name.log" 2>&1 &
  runs[$name]=$!
done

failed=0
for name in $(printf '%s\n' "${!runs[@]}" | sort); do
  log="$build/fuzz-logs/$name.log"
  if wait "${runs[$name]}"; then
    # The last status line (coverage, features, corpus) and the speed.
    status=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -E 's/[[:space:]]+/ /g' || true)
    speed=$(grep -E 'average_exec_per_sec' "$log" | sed -E 's/.*: *//' || true)
    echo "fuzz $name: ${seconds}s, ${speed:-?} exec/s, ${status}"
  else
    failed=1
    echo "fuzz $name FAILED; input in $build/fuzz-crashes/$name/, log $log:"
    # From the first report of the fault on: the rule or sanitizer message, the stack, the input.
    awk '/fuzz rule broken|ERROR:|runtime error|Assertion|timeout after/ { found = 1 } found' "$log" |
      head -n 80 || true
  fi
done
exit "$failed"
