#!/usr/bin/env bash
# Runs the simulator: installs what is missing, builds, and opens the window. Without a
# display it runs a scripted demo headless and says where its screenshots went.
# ./run.sh --web builds the web folder build/web/ and serves it on http://127.0.0.1:8000/
# (GR_WEB_HOST=0.0.0.0 serves it to the network, GR_WEB_PORT another port).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
gr_install_deps

BUILD=${GR_RUN_BUILD:-build/release}
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGR_WERROR=ON -DGR_TESTS=OFF -DGR_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target gunroom gr_art gr_sounds

if [ "${1:-}" = "--web" ]; then
  # The module, then the page, the module and the desktop build's pictures and sounds together.
  scripts/build-web.sh build/web-wasm
  node tools/web/assemble.mjs --wasm build/web-wasm/gunroom.wasm \
    --build-assets "$BUILD/assets" --out build/web
  exec node tools/web/serve.mjs build/web --host "${GR_WEB_HOST:-127.0.0.1}" \
    --port "${GR_WEB_PORT:-8000}"
fi

demo() {
  mkdir -p out/demo
  "$BUILD/src/gunroom" --headless --scene mainScene --data "${TMPDIR:-/tmp}/gunroom-demo" \
    --script scripts/demo.session >out/demo/session.log
  echo "Screenshots written (the session's answers are in out/demo/session.log):"
  ls -1 out/demo/*.png
}

# No display at all: nothing is wrong, the demo runs without a window.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: running the scripted demo headless (scripts/demo.session)."
  demo
  exit 0
fi

set +e
"$BUILD/src/gunroom" "$@"
rc=$?
set -e
# 3: no window could be opened on the display; anything else is the program's own answer.
if [ "$rc" -ne 3 ]; then exit "$rc"; fi
echo "Running the scripted demo headless instead (scripts/demo.session)."
demo
