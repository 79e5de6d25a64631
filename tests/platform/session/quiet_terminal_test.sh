#!/usr/bin/env bash
# A normal run in the window says nothing a user need not know: with a sound device open (OpenAL
# Soft's wave writer standing in for a sound card, told to report everything it does), the
# terminal stays empty; OpenAL's lines go to openal.log in the data folder. --verbose shows them,
# the host calls and the start-up figures.
# Usage: quiet_terminal_test.sh GUNROOM
set -uo pipefail
gunroom=$1
if ! command -v xvfb-run >/dev/null; then
  echo "note: no xvfb-run; the window run is left out"
  exit 0
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[general]\ndrivers = wave\n[wave]\nfile = %s/out.wav\n' "$dir" >"$dir/al.conf"
run() {  # run NAME [OPTIONS]: the program's terminal output in $dir/NAME.txt
  local name=$1
  shift
  mkdir -p "$dir/$name"
  # Leaks are not this test's business (the X and D-Bus libraries keep some to the end).
  env -u SDL_VIDEODRIVER ALSOFT_CONF="$dir/al.conf" ALSOFT_LOGLEVEL=3 \
    ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x720x24" \
    timeout 120 "$gunroom" --data "$dir/$name" --camera synthetic --quit-after 1 "$@" \
    >"$dir/$name.txt" 2>&1
  local rc=$?
  if [ $rc -ne 0 ]; then
    cat "$dir/$name.txt"
    echo "FAIL: the $name run ended with exit code $rc"
    exit 1
  fi
}
fail=0
run normal
if [ -s "$dir/normal.txt" ]; then
  echo "FAIL: a normal run printed:"
  head -20 "$dir/normal.txt"
  fail=1
fi
if ! grep -q "AL lib" "$dir/normal/openal.log" 2>/dev/null; then
  echo "FAIL: OpenAL's lines are not in the data folder's openal.log"
  fail=1
fi
run verbose --verbose
for want in "AL lib" "random seed" "audio: OpenAL device" "first frame presented"; do
  if ! grep -q "$want" "$dir/verbose.txt"; then
    echo "FAIL: --verbose does not show \"$want\":"
    head -20 "$dir/verbose.txt"
    fail=1
  fi
done
[ $fail = 0 ] && echo "a normal run is quiet; --verbose shows the sound library and the start"
exit $fail
