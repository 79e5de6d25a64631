#!/usr/bin/env bash
# Starts the program in a window on a private X server and lets it run two seconds: the App and
# the first frame are made on a helper thread while the window opens (ThreadSanitizer's run in
# test.sh watches them). Fails on a non-zero exit or a sanitizer report.
# Usage: window_start_test.sh GUNROOM
set -uo pipefail
gunroom=$1
if ! command -v xvfb-run >/dev/null; then
  echo "note: no xvfb-run; the window start is left out"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x720x24" \
  timeout 120 "$gunroom" --data "$data" --camera synthetic --quit-after 2 >"$data/out" 2>&1
rc=$?
if [ $rc -ne 0 ] || grep -q "ThreadSanitizer\|runtime error" "$data/out"; then
  cat "$data/out"
  echo "FAIL: the window start (exit code $rc)"
  exit 1
fi
echo "the window started and quit"
