#!/usr/bin/env bash
# Every generated asset is what its generator writes: the generators run on a copy of the
# tools and assets, and any file that then differs from the committed one is named. The listing
# assets/GENERATED.txt names exactly the files they write.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src/tools" "$src/assets" "$work/"
touch "$work/before"
sleep 1.1
"$work/tools/generators.sh" >"$work/generators.log" 2>&1 || {
  echo "a generator failed:"; cat "$work/generators.log"; exit 1; }
if ! diff -rq "$src/assets" "$work/assets" >"$work/diff.txt"; then
  echo "these committed files are not what their generators write (run tools/generators.sh):"
  sed "s|$work/||g; s|$src/||g" "$work/diff.txt"
  exit 1
fi

# The listing: every file a generator wrote matches one of its patterns, and no file that no
# generator writes does.
mapfile -t patterns < <(grep -v '^#' "$src/assets/GENERATED.txt" | awk 'NF {print $1}')
listed() {
  local p
  for p in "${patterns[@]}"; do
    # shellcheck disable=SC2053
    [[ $1 == $p ]] && return 0
  done
  return 1
}
(cd "$work" && find assets -type f -newer before | sort) >"$work/written.txt"
bad=0
while IFS= read -r f; do
  listed "$f" || { echo "written by a generator but not in assets/GENERATED.txt: $f"; bad=1; }
done <"$work/written.txt"
while IFS= read -r f; do
  if listed "$f" && ! grep -qxF "$f" "$work/written.txt"; then
    echo "in assets/GENERATED.txt but written by no generator: $f"
    bad=1
  fi
done < <(cd "$src" && find assets -type f | sort)
[ "$bad" -eq 0 ] || exit 1
echo "every generated asset matches its generator and the listing"
