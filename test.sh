#!/usr/bin/env bash
# Installs what the tests need, checks the sources' format, builds, and runs every test: the
# unit tests and the real terminal tests, then the unit tests again under AddressSanitizer and UBSan, then the fuzzers
# for a bounded time. Exits non-zero if anything fails.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
scripts/install_packages.sh cmake g++ make pkg-config clang libclang-rt-dev libncurses-dev \
  libasound2-dev libpulse-dev libasound2-plugins alsa-utils libgtest-dev libgmock-dev \
  tmux python3 tzdata pulseaudio pulseaudio-utils pipewire pipewire-bin wireplumber procps groff-base man-db dpkg-dev file faketime \
  lintian git clang-format-14 xvfb xterm xdotool ncurses-term kitty-terminfo strace ccache
# The sound tests run on both servers; PipeWire's ALSA and audio packages would remove
# PulseAudio, so they are never installed (the list above is installed without recommends).
for server in pulseaudio pipewire; do
  dpkg-query -W -f='${Status}' "$server" 2>/dev/null | grep -q 'install ok installed' ||
    { echo "$server is not installed: the sound tests need both servers"; exit 1; }
done

echo "== format"
scripts/format.sh --check

# Some tests build these sources again, as a user or a packager would: the unpacked tarball,
# README's build by hand, the Debian package from each. They compile what the builds before
# them compiled, so one compiler cache serves them all, made empty for each run: the build with
# -Werror fills it before any build without, so a result kept without the flag is never a
# warning let through. A package's build maps its own tree's path away, which changes the flag
# and not the result. Paths are taken relative to the tree being built (the tests that build
# another tree say so), where each build folder lies at the same depth.
compiler_cache=$(mktemp -d)
# A failing step leaves nothing of the later builds or the fuzzers running behind it.
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$compiler_cache"' EXIT
export CCACHE_DIR=$compiler_cache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 \
  CCACHE_IGNOREOPTIONS="-Werror -ffile-prefix-map=*" \
  CCACHE_SLOPPINESS=include_file_ctime,include_file_mtime CMAKE_CXX_COMPILER_LAUNCHER=ccache

echo "== build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODEV_WERROR=ON >/dev/null
cmake --build build -j"$jobs"

# The sanitizer tree and the fuzzers are built while the tests below run, most of whose time
# is spent waiting on real time; on the processor they leave idle (or at the lowest priority
# where that policy cannot be had), so that the tests that time what they see and hear keep
# what they need. The tests that build the project again inside them find most of it in the
# compiler cache, so even on two cores they are not starved.
later_builds=$(mktemp -d)
if chrt -i 0 true 2>/dev/null; then idle=(chrt -i 0); else idle=(nice -n 19); fi
# The clock optimised, with its debug information and its assertions: the long simulated runs
# take a quarter of the time they take unoptimised under the sanitizers. The test bodies at
# -Og, which halves the tree's compile time and leaves the simulated month as fast. Nothing
# else compiles with these flags: no compiler cache.
build_asan() {
  env -u CMAKE_CXX_COMPILER_LAUNCHER cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" -DRODEV_TEST_CXX_FLAGS=-Og -DRODEV_SANITIZE=ON \
    >/dev/null && "${idle[@]}" cmake --build build-asan -j"$jobs"
}
build_asan >"$later_builds/asan.log" 2>&1 &
asan_build=$!
fuzz_build=
if [ -x fuzz/run_fuzzers.sh ]; then
  FUZZ_JOBS=$jobs "${idle[@]}" env -u CMAKE_CXX_COMPILER_LAUNCHER fuzz/run_fuzzers.sh --build-only \
    >"$later_builds/fuzz.log" 2>&1 &
  fuzz_build=$!
fi

echo "== tests"
# The real-terminal scripts spend most of their time waiting on real time, each on its own
# socket and folder: on a machine of few cores more of them run side by side than it has cores.
ctest --test-dir build --output-on-failure -j"$((jobs < 8 ? 8 : jobs))"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
wait "$asan_build" || { cat "$later_builds/asan.log"; exit 1; }
# The fuzzers run for a set time whatever processor they get: once the sanitizer tree is built
# (they would take the processor its build waits for), at the lowest priority beside its tests,
# which time what they hear, and its terminal scripts. Not on idle processor only: an input
# held up for its whole time limit would count as a slow one.
fuzz_run=
if [ -n "$fuzz_build" ]; then
  wait "$fuzz_build" || { cat "$later_builds/fuzz.log"; exit 1; }
  nice -n 19 env -u CMAKE_CXX_COMPILER_LAUNCHER fuzz/run_fuzzers.sh \
    >"$later_builds/fuzz_run.log" 2>&1 &
  fuzz_run=$!
fi
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE e2e

echo "== the real binary in a real terminal under the sanitizers"
# Side by side, as under ctest: each script has its own tmux server and folder, and each its
# own sanitizer logs, named by the process that wrote them.
sanitizer_logs=$(mktemp -d)
scripts=(terminal_lifecycle terminal_signals shell job_control small_terminals key_table non_utf8_paste)
declare -A script_pids
for script in "${scripts[@]}"; do
  ASAN_OPTIONS=log_path=$sanitizer_logs/asan:detect_leaks=1 \
    UBSAN_OPTIONS=log_path=$sanitizer_logs/ubsan:print_stacktrace=1 \
    bash "tests/e2e/$script.sh" build-asan/rodev-ezavu >"$sanitizer_logs/$script.out" 2>&1 &
  script_pids[$script]=$!
done
failed=0
for script in "${scripts[@]}"; do
  status=0
  wait "${script_pids[$script]}" || status=$?
  if ((status == 77)); then
    echo "-- $script: $(grep -m1 "^skipped" "$sanitizer_logs/$script.out")"
  elif ((status != 0)); then
    echo "-- $script: status $status"
    cat "$sanitizer_logs/$script.out"
    failed=1
  fi
done
((failed == 0)) || exit 1
if compgen -G "$sanitizer_logs/[au]*san.*" >/dev/null; then
  cat "$sanitizer_logs"/[au]*san.*
  exit 1
fi
rm -rf "$sanitizer_logs"

if [ -n "$fuzz_run" ]; then
  echo "== fuzzing"
  status=0
  wait "$fuzz_run" || status=$?
  cat "$later_builds/fuzz_run.log"
  ((status == 0)) || exit 1
fi
rm -rf "$later_builds"
echo "== all tests passed"
