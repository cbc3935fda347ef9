#!/usr/bin/env bash
# Packs the committed tree (HEAD) of the source folder into a source tarball and prints its
# path: packaging/make_dist.sh SOURCE_DIR OUTPUT.tar.gz (the `dist` target runs it).
# Everything in the tarball sits under one folder named after the file, NAME-VERSION/. The
# files carry the commit's time and git compresses without a time stamp, so the same commit
# always gives the same bytes. Changes not yet committed are left out, with a warning.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: make_dist.sh SOURCE_DIR OUTPUT.tar.gz" >&2; exit 2; }
source_dir=$(realpath "$1")
output=$(realpath -m "$2")
[[ $output == *.tar.gz ]] || { echo "make_dist.sh: $output does not end in .tar.gz" >&2; exit 2; }
folder=$(basename "$output" .tar.gz)

command -v git >/dev/null || { echo "make_dist.sh: git is needed" >&2; exit 1; }
# An unpacked tarball inside some other repository must not pack that repository instead.
top=$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null) && [ "$(realpath "$top")" = "$source_dir" ] ||
  { echo "make_dist.sh: $source_dir is not the top of a git work tree; the tarball is made from one" >&2; exit 1; }
if [ -n "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]; then
  echo "make_dist.sh: warning: changes not yet committed are not in the tarball" >&2
fi

mkdir -p "$(dirname "$output")"
# Files 644 and folders and scripts 755, whatever the packer's umask.
git -C "$source_dir" -c tar.umask=0022 archive --format=tar.gz --prefix="$folder/" --output="$output.partial" HEAD
mv "$output.partial" "$output"
echo "$output"
