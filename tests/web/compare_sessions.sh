#!/usr/bin/env bash
# The same scripted sessions natively and in the web module under Node's WASI: their output
# (dump, events, parts, routines lines) must be the same byte for byte, and both must write the
# same screenshots (each run in a folder of its own; the pictures are compared in the browser
# tests).
#   compare_sessions.sh GUNROOM WASM SOURCE_DIR BUILT_ASSETS SESSION...
set -u
[ $# -ge 5 ] || { echo "usage: $0 GUNROOM WASM SOURCE_DIR BUILT_ASSETS SESSION..." >&2; exit 2; }
gunroom=$(realpath "$1") wasm=$2 src=$3 built=$4
shift 4
command -v node >/dev/null || { echo "node is not installed" >&2; exit 1; }
[ -f "$wasm" ] || { echo "no web module at $wasm" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bad=0
for s in "$@"; do
  name=$(basename "$s" .session)
  mkdir -p "$tmp/$name/native/files" "$tmp/$name/web/files"
  s=$(realpath "$s")
  (cd "$tmp/$name/native/files" &&
    "$gunroom" --headless --scene mainScene --data "$tmp/$name/native" --script "$s" \
      >"$tmp/$name/native.out" 2>"$tmp/$name/native.err")
  nrc=$?
  node --no-warnings "$src/tests/web/run_session.mjs" --wasm "$wasm" --assets "$src/assets" \
    --built "$built" --data "$tmp/$name/web" --files "$tmp/$name/web/files" --scene mainScene \
    "$s" >"$tmp/$name/web.out" 2>"$tmp/$name/web.err"
  wrc=$?
  shots_native=$(cd "$tmp/$name/native/files" && find . -name '*.png' | sort)
  shots_web=$(cd "$tmp/$name/web/files" && find . -name '*.png' | sort)
  lines=$(wc -l <"$tmp/$name/native.out")
  if [ "$nrc" -ne "$wrc" ]; then
    echo "$name: exit codes differ: native $nrc, web $wrc"
    tail -5 "$tmp/$name/native.err" "$tmp/$name/web.err"
    bad=1
  elif [ "$lines" -eq 0 ]; then
    echo "$name: the native run printed nothing"
    tail -5 "$tmp/$name/native.err"
    bad=1
  elif [ "$shots_native" != "$shots_web" ]; then
    echo "$name: the screenshots differ: native" $shots_native "; web" $shots_web
    tail -5 "$tmp/$name/web.err"
    bad=1
  elif ! cmp -s "$tmp/$name/native.out" "$tmp/$name/web.out"; then
    echo "$name: the outputs differ (< native, > web), one field a line:"
    diff <(tr ',' '\n' <"$tmp/$name/native.out") <(tr ',' '\n' <"$tmp/$name/web.out") |
      cut -c1-300 | head -30
    bad=1
  else
    echo "$name: $lines lines, the same"
  fi
done
exit $bad
