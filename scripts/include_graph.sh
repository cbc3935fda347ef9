#!/usr/bin/env bash
# Prints the includes between the folders of src/ as "from -> to (count)", one edge a line,
# then whether the graph has a cycle. Folders are the first path part below src/, with the
# platform's backends (platform/os, keys, terminal, audio and its devices, sim) counted apart
# from its interfaces.
# Usage: scripts/include_graph.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root/src"
folder_of() {
  case $1 in
    platform/audio/alsa/*) echo platform/audio/alsa ;;
    platform/audio/pulse/*) echo platform/audio/pulse ;;
    platform/*/*) echo "${1%/*}" ;;
    */*) echo "${1%%/*}" ;;
    *) echo main ;;
  esac
}
edges=$(grep -rHo '#include "[^"]*"' --include='*.h' --include='*.cpp' . | sed 's#^\./##' |
  while IFS= read -r line; do
    file=${line%%:*}
    target=${line#*\"}
    target=${target%\"}
    from=$(folder_of "$file")
    to=$(folder_of "$target")
    [[ $from != "$to" ]] && echo "$from -> $to"
  done | sort | uniq -c | awk '{print $2, $3, $4, "(" $1 ")"}')
echo "$edges"
# A cycle exists when tsort cannot order the folders.
if echo "$edges" | awk '{print $1, $3}' | tsort > /dev/null 2> /tmp/include_graph.$$; then
  echo "no cycle"
else
  echo "cycle:"; sed 's/^/  /' /tmp/include_graph.$$
fi
rm -f /tmp/include_graph.$$
