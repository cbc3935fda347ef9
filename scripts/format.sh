#!/usr/bin/env bash
# Formats the C++ sources with the repository's .clang-format: scripts/format.sh [--check]
# With --check nothing is changed: each file that differs from the format is named, and the
# exit status is 1 when there is any. The formatter is pinned to one version, since another
# version formats the same file differently.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
command -v "$formatter" > /dev/null || { echo "format.sh: $formatter is needed (apt-get install clang-format-14)" >&2; exit 2; }
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- 'src/*.h' 'src/*.cpp' \
  'tests/*.h' 'tests/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp' 'bench/*.h' 'bench/*.cpp' | sort)
if [[ ${1:-} == --check ]]; then
  differ=0
  for file in "${files[@]}"; do
    [[ -f $file ]] || continue
    if ! "$formatter" --style=file "$file" | cmp -s - "$file"; then
      echo "not formatted: $file"
      differ=1
    fi
  done
  exit "$differ"
fi
"$formatter" --style=file -i "${files[@]}"
