#!/usr/bin/env bash
# Every generated asset is what its generator writes: the generators run on a copy of the
# tools and assets, and any file that then differs from the committed one is named.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src/tools" "$src/assets" "$work/"
"$work/tools/generators.sh" >"$work/generators.log" 2>&1 || {
  echo "a generator failed:"; cat "$work/generators.log"; exit 1; }
if ! diff -rq "$src/assets" "$work/assets" >"$work/diff.txt"; then
  echo "these committed files are not what their generators write (run tools/generators.sh):"
  sed "s|$work/||g; s|$src/||g" "$work/diff.txt"
  exit 1
fi
echo "every generated asset matches its generator"
