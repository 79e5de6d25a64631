#!/usr/bin/env bash
# Process start to a row's gun view, headless: for each row, the whole run of a one-line script
# ("row R", which opens the gun view and runs its first frame) is timed, exit included.
# Usage: bench/headless_open.sh [BUILD_DIR] [RUNS]
set -euo pipefail
BUILD=${1:-build/release}
RUNS=${2:-5}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for r in $(seq 0 12); do
  printf 'row %d\n' "$r" >"$data/open.session"
  ms=()
  for ((i = 0; i < RUNS; i++)); do
    s=$(date +%s%N)
    "$BUILD/src/gunroom" --headless --scene mainScene --data "$data" \
      --script "$data/open.session" >/dev/null
    e=$(date +%s%N)
    ms+=("$(awk -v d=$((e - s)) 'BEGIN {printf "%.1f", d / 1e6}')")
  done
  median=$(printf '%s\n' "${ms[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
  echo "row $r: median $median ms (${ms[*]})"
done
