#!/usr/bin/env bash
# The web module's size as the page fetches it (target: at most 3 MB gzipped), and the time a
# clean web build takes on JOBS compile jobs (what the web build adds to a build without ccache).
# Usage: bench/web_module.sh [MODULE] ; bench/web_module.sh --build [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--build" ]; then
  jobs=${2:-2}
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  start=$(date +%s.%N)
  CCACHE_DISABLE=1 JOBS=$jobs scripts/build-web.sh "$dir" >/dev/null
  end=$(date +%s.%N)
  printf 'clean web build on %s jobs: %.0f s\n' "$jobs" "$(echo "$end - $start" | bc)"
  set -- "$dir/gunroom.wasm"
fi
module=${1:-build/web-wasm/gunroom.wasm}
[ -f "$module" ] || { echo "no module at $module (scripts/build-web.sh builds it)" >&2; exit 1; }
raw=$(wc -c <"$module")
gz=$(gzip -9 -c "$module" | wc -c)
printf 'module %s\n  raw     %9d bytes (%.2f MB)\n  gzip -9 %9d bytes (%.2f MB), target at most 3 MB: %s\n' \
  "$module" "$raw" "$(echo "$raw / 1048576" | bc -l)" "$gz" "$(echo "$gz / 1048576" | bc -l)" \
  "$([ "$gz" -le $((3 * 1048576)) ] && echo met || echo MISSED)"
