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
# A file deleted but not yet committed as deleted is still listed.
for index in "${!files[@]}"; do [[ -f ${files[index]} ]] || unset 'files[index]'; done
if [[ ${1:-} == --check ]]; then
  # One run over every file: the formatter reports the first difference of each file.
  status=0
  report=$("$formatter" --style=file --dry-run --Werror --ferror-limit=1 "${files[@]}" 2>&1) || status=$?
  ((status == 0)) && exit 0
  differing=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<< "$report" | sort -u)
  [[ -n $differing ]] || { echo "$report" >&2; exit 2; }
  sed 's/^/not formatted: /' <<< "$differing"
  exit 1
fi
"$formatter" --style=file -i "${files[@]}"
