#!/usr/bin/env bash
# The program writes its recording and its last screenshot only to a regular file (or a new one):
# a FIFO nobody reads, a device or a folder is refused at once with exit code 2 and one line, in
# the window as headless; so is a --data that is no folder, and a recording over a file that is
# not an earlier recording. A recording that cannot be written (a full disk) is one line and a
# non-zero exit.
# Usage: output_files_test.sh GUNROOM
set -uo pipefail
gunroom=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir data
mkfifo fifo
echo "wait 0.1" >short.session
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs gunroom with the given options (a headless run reads short.session); sets rc and err.
run() {
  timeout 60 "$gunroom" --data data "$@" </dev/null >out.txt 2>err.txt
  rc=$?
  err=$(cat err.txt)
}

# Expects exit code 2 and one line holding $1.
refused() {
  local want=$1
  shift
  run "$@"
  if [ "$rc" -eq 124 ]; then
    fail "$* hung"
    return
  fi
  [ "$rc" -eq 2 ] || fail "$*: exit code $rc, want 2 ($err)"
  [ "$(wc -l <err.txt)" -eq 1 ] || fail "$*: want one line, got: $err"
  [[ "$err" == *"$want"* ]] || fail "$*: want a line with '$want', got: $err"
}

for mode in headless window; do
  if [ $mode = headless ]; then m=(--headless --script short.session); else m=(--quit-after 2); fi
  refused "'fifo': it is a FIFO" "${m[@]}" --record fifo
  refused "'fifo' is a FIFO" "${m[@]}" --screenshot-on-exit fifo
  refused "it is a character device" "${m[@]}" --record /dev/null
  refused "it is a folder" "${m[@]}" --record data
  refused "'short.session' is not a folder" "${m[@]}" --data short.session
done

# An earlier recording is replaced; any other file is left as it was.
run --headless --script short.session --record rec.session
[ "$rc" -eq 0 ] || fail "a new recording: exit code $rc ($err)"
head -c 2 rec.session | grep -q '^#' || fail "a new recording has no header"
echo "queue back" >>rec.session
run --headless --script short.session --record rec.session
[ "$rc" -eq 0 ] || fail "replacing a recording: exit code $rc ($err)"
grep -q "queue back" rec.session && fail "the earlier recording was not replaced"
cp short.session keep.session
refused "refusing to overwrite 'short.session'" --headless --script keep.session --record short.session
cmp -s short.session keep.session || fail "a file that is no recording was changed"
[ -f data/settings.db ] || fail "no settings store to test with"
cp data/settings.db settings.copy
refused "it is not a session gunroom recorded" --headless --script short.session --record data/settings.db
cmp -s data/settings.db settings.copy || fail "the settings store was changed"

# A full disk: a 16 KB file system of our own, in a mount namespace of our own.
python3 -c '
for i in range(3000): print("queue move %d %d\nframes 1" % (i % 500 + 10, i % 300 + 10))' >moves.session
mkdir small
if unshare -rm true 2>/dev/null; then
  unshare -rm sh -c 'mount -t tmpfs -o size=16k tmpfs small &&
    exec timeout 120 "$0" --data data --headless --script moves.session --record small/rec.session' \
    "$gunroom" >out.txt 2>err.txt
  rc=$?
  err=$(cat err.txt)
  [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "a full disk: exit code $rc, want a failure ($err)"
  [ "$(grep -c recording err.txt)" -eq 1 ] || fail "a full disk: want one line, got: $err"
  [[ "$err" == *"No space left on device"* ]] || fail "a full disk is not named: $err"
else
  echo "note: no user namespaces here; the full-disk case is left out"
fi

[ $failures -eq 0 ] && echo "every case passed"
exit $((failures > 0))
