#!/usr/bin/env bash
# Runs the simulator: installs what is missing, builds, and opens the window. Without a
# display it runs a scripted demo headless and says where its screenshots went.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
gr_install_deps

BUILD=${GR_RUN_BUILD:-build/release}
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGR_TESTS=OFF -DGR_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target gunroom gr_art gr_sounds

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$BUILD/src/gunroom" "$@"; then
  exit 0
fi
echo "No window could be opened; running the scripted demo headless instead."
mkdir -p out
"$BUILD/src/gunroom" --headless --script scripts/demo.session "$@"
