# Shared helpers for the tests of what a release ships: the installed files, the Debian package
# and the source tarball. Sourced by the test scripts.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Ends a test that cannot run where it is (status 77: ctest counts it skipped): skip REASON
skip() {
  echo "skipped: $*"
  exit 77
}

# Skips unless every tool named is installed: need_tools TOOL...
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
  done
}

# Runs a command on the processor the other tests leave idle, or at the lowest priority where
# that policy cannot be had: idle_run COMMAND...
if chrt -i 0 true 2>/dev/null; then
  idle_run() { chrt -i 0 "$@"; }
else
  idle_run() { nice -n 19 "$@"; }
fi

# Prints the value of a CMake cache entry: cache_value BUILD_DIR NAME
cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# Builds the Debian package from a configured build folder into OUT_DIR and prints its path:
# build_package BUILD_DIR OUT_DIR
build_package() {
  local packages
  cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1 ||
    { cat "$2.log" >&2; fail "cpack -G DEB failed"; }
  packages=("$2"/rodev-ezavu_*.deb)
  [ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no single rodev-ezavu .deb"
  echo "${packages[0]}"
}

# Checks what `--version` prints: the name and VERSION, then one line naming the licence and
# the holders of the copyright, both as LICENSE states them ("MIT License", "Copyright (c) YEAR
# HOLDERS"): check_version BINARY VERSION LICENSE
check_version() {
  local output licence holders
  output=$("$1" --version </dev/null) || fail "$1 --version failed"
  licence=$(sed -n '1s/ License$//p' "$3")
  holders=$(sed -n 's/^Copyright (c) [0-9, -]* //p' "$3")
  [ -n "$licence" ] && [ -n "$holders" ] || fail "$3 names no licence or no copyright holders"
  [ "$(wc -l <<<"$output")" -eq 2 ] || fail "--version printed other than two lines: $output"
  [ "$(head -n1 <<<"$output")" = "rodev-ezavu $2" ] ||
    fail "--version's first line is '$(head -n1 <<<"$output")', expected 'rodev-ezavu $2'"
  grep -qiF "$licence licen" <<<"$output" || fail "--version does not name the $licence licence: $output"
  grep -qF "$holders" <<<"$output" || fail "--version does not name the copyright holders, $holders: $output"
}
