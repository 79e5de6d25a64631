#!/usr/bin/env bash
# Start to first present: the floor program and the simulator's intro card, run in turns under
# the current display (e.g. `xvfb-run -a -s "-screen 0 1920x1080x24" bench/startup.sh`).
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
BUILD=${1:-build/release}
RUNS=${2:-7}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
floor=() app=()
for ((i = 0; i < RUNS; i++)); do
  f=$("$BUILD/bench/bench_floor" | sed -n 's/^floor first present \([0-9]*\) ms$/\1/p')
  a=$("$BUILD/src/gunroom" --data "$data" --quit-after 0.3 --verbose 2>&1 |
      sed -n 's/.*first frame presented \([0-9]*\) ms after start.*/\1/p')
  floor+=("$f") app+=("$a")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
mf=$(median "${floor[@]}") ma=$(median "${app[@]}")
echo "floor ms: ${floor[*]}"
echo "app   ms: ${app[*]}"
awk -v f="$mf" -v a="$ma" 'BEGIN {printf "median floor %d ms, app %d ms, ratio %.2f\n", f, a, a / f}'
