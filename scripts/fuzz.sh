#!/usr/bin/env bash
# The session and asset fuzzers for longer than every build runs them: both at once, on the
# sanitizer build that test.sh makes, GR_FUZZ_SECONDS each (600 by default). A finding prints
# the seed that made it and leaves the run's output in the log named below.
#   scripts/fuzz.sh            ten minutes each
#   GR_FUZZ_SECONDS=3600 scripts/fuzz.sh
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${GR_TEST_BUILD:-build/test}
PROG=$BUILD/tests/test_fuzz_runs
if [ ! -x "$PROG" ]; then
  echo "fuzz.sh: $PROG is not built (run test.sh, or build the target test_fuzz_runs)" >&2
  exit 2
fi
export GR_FUZZ_SECONDS=${GR_FUZZ_SECONDS:-600}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
LOGS=$(mktemp -d)
pids=()
for which in RandomSession RandomDamage; do
  "$PROG" --gtest_filter="Fuzz.$which*" >"$LOGS/$which.log" 2>&1 &
  pids+=($!)
done
rc=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || rc=1
done
grep -h "inputs in\|fuzz\(:\| finding\)" "$LOGS"/*.log
if [ $rc -ne 0 ]; then
  echo "fuzz.sh: a finding; the output is in $LOGS" >&2
else
  rm -rf "$LOGS"
fi
exit $rc
