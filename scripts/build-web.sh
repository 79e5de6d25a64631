#!/usr/bin/env bash
# Builds the web module gunroom.wasm (docs/web.md) into its own build folder, default
# build/web-wasm; the desktop build folders are not touched. JOBS sets the compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/web-wasm}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/wasm32-wasi.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target gunroom_wasm
