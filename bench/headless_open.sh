#!/usr/bin/env bash
# Process start to a row's gun view, headless: for each row, the whole run of a one-line script
# ("row R", which opens the gun view and runs its first frame) is timed, exit included, with the
# process's CPU time (user + system) beside it. The stored settings go to a fresh folder under
# $TMPDIR; on a disk their closing commit waits for the disk (fdatasync), on a tmpfs it does not.
# Usage: bench/headless_open.sh [BUILD_DIR] [RUNS]
set -euo pipefail
BUILD=${1:-build/release}
RUNS=${2:-5}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
TIMEFORMAT='%3R %3U %3S'
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
for r in $(seq 0 12); do
  printf 'row %d\n' "$r" >"$data/open.session"
  wall=() cpu=()
  for ((i = 0; i < RUNS; i++)); do
    t=$({ time "$BUILD/src/gunroom" --headless --scene mainScene --data "$data" \
      --script "$data/open.session" >/dev/null 2>&1; } 2>&1)
    read -r w u s <<<"$t"
    wall+=("$(awk -v w="$w" 'BEGIN {printf "%.1f", w * 1e3}')")
    cpu+=("$(awk -v u="$u" -v s="$s" 'BEGIN {printf "%.1f", (u + s) * 1e3}')")
  done
  echo "row $r: median $(median "${wall[@]}") ms, cpu $(median "${cpu[@]}") ms (${wall[*]})"
done
