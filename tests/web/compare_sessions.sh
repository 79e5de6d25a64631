#!/usr/bin/env bash
# The same scripted sessions natively and in the web module under Node's WASI: their output
# (dump, events, parts, routines lines) must be the same byte for byte.
#   compare_sessions.sh GUNROOM WASM SOURCE_DIR BUILT_ASSETS SESSION...
set -u
[ $# -ge 5 ] || { echo "usage: $0 GUNROOM WASM SOURCE_DIR BUILT_ASSETS SESSION..." >&2; exit 2; }
gunroom=$1 wasm=$2 src=$3 built=$4
shift 4
command -v node >/dev/null || { echo "node is not installed" >&2; exit 1; }
[ -f "$wasm" ] || { echo "no web module at $wasm" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bad=0
for s in "$@"; do
  name=$(basename "$s" .session)
  mkdir -p "$tmp/$name/native" "$tmp/$name/web"
  # The web module draws no screenshots yet (README, "Gunroom in the browser"): both runs go
  # without those lines.
  grep -v '^[[:space:]]*screenshot[[:space:]]' "$s" >"$tmp/$name.session"
  s=$tmp/$name.session
  "$gunroom" --headless --scene mainScene --data "$tmp/$name/native" --script "$s" \
    >"$tmp/$name/native.out" 2>"$tmp/$name/native.err"
  nrc=$?
  node --no-warnings "$src/tests/web/run_session.mjs" --wasm "$wasm" --assets "$src/assets" \
    --built "$built" --data "$tmp/$name/web" --scene mainScene "$s" \
    >"$tmp/$name/web.out" 2>"$tmp/$name/web.err"
  wrc=$?
  lines=$(wc -l <"$tmp/$name/native.out")
  if [ "$nrc" -ne "$wrc" ]; then
    echo "$name: exit codes differ: native $nrc, web $wrc"
    tail -5 "$tmp/$name/native.err" "$tmp/$name/web.err"
    bad=1
  elif [ "$lines" -eq 0 ]; then
    echo "$name: the native run printed nothing"
    tail -5 "$tmp/$name/native.err"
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
