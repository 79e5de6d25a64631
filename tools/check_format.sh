#!/usr/bin/env bash
# Every C++ file of the project is as clang-format (.clang-format at the root) writes it.
# Names each file that is not; `clang-format -i FILE` mends it.
set -u
cd "$(dirname "$0")/.." || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 1; }
bad=0
while IFS= read -r -d '' f; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    bad=1
  fi
done < <(find src tests bench tools \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' \) -print0)
exit $bad
