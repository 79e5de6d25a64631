#!/usr/bin/env bash
# Builds Gunroom with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
gr_install_deps
gr_install_web_tools

BUILD=${GR_TEST_BUILD:-build/test}
# JOBS=4 ./test.sh builds and tests with four jobs; the default is one a core.
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# The benches are built (and so kept compiling) in the ThreadSanitizer build below, whose
# programs are a tenth of the size: no test runs them.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGR_SANITIZE=ON -DGR_WERROR=ON \
  -DGR_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# No sound card or display is needed: tests use the software renderer and OpenAL's wave writer.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 600

# The threaded parts (network, camera, picture decoding, start-up) once more under
# ThreadSanitizer, in a build of their own: their test programs, and a start of the window on a
# private X server. GR_TSAN=0 leaves it out.
if [ "${GR_TSAN:-1}" != 0 ]; then
  TSAN_BUILD=${GR_TSAN_BUILD:-build/tsan}
  cmake -S . -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGR_TSAN=ON \
    -DGR_WERROR=ON -DGR_BENCH=ON >/dev/null
  cmake --build "$TSAN_BUILD" -j "$JOBS" --target gr_art test_banners test_camera test_render gunroom \
    gr_benches
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp}
  ctest --test-dir "$TSAN_BUILD" --output-on-failure -j "$JOBS" --timeout 600 -L '^(banners|camera|render)$'
  tests/platform/session/window_start_test.sh "$TSAN_BUILD/src/gunroom"
fi
