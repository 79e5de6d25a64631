#!/usr/bin/env bash
# The web module's stored settings (the page's storage, here a JSON file) against the desktop's
# SQLite store: what one run stores, the next run reads the same way; a store that is not the
# settings at all is kept aside and the run goes on from the defaults; storage switched off runs
# on the defaults. Each run's output is compared with the native run's.
#   store_test.sh GUNROOM WASM SOURCE_DIR BUILT_ASSETS
set -u
[ $# -eq 4 ] || { echo "usage: $0 GUNROOM WASM SOURCE_DIR BUILT_ASSETS" >&2; exit 2; }
gunroom=$1 wasm=$2 src=$3 built=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The first run changes stored settings (a switch, the slow-motion slider, a weapon opened);
# the second shows them.
cat >"$tmp/first.session" <<'S'
switch 2 on
switch 1 on
slider 40
row 4
wait 0.5
S
cat >"$tmp/second.session" <<'S'
row 4
wait 0.5
dump
S
native() {  # DATA SESSION
  "$gunroom" --headless --scene mainScene --data "$1" --script "$2" 2>/dev/null
}
web() {  # SESSION EXTRA...
  local s=$1
  shift
  node --no-warnings "$src/tests/web/run_session.mjs" --wasm "$wasm" --assets "$src/assets" \
    --built "$built" --scene mainScene "$@" "$s"
}
bad=0
check() {  # NAME NATIVE WEB
  if cmp -s "$2" "$3"; then
    echo "$1: the same"
  else
    echo "$1: differs (< native, > web)"
    diff <(tr ',' '\n' <"$2") <(tr ',' '\n' <"$3") | head -20
    bad=1
  fi
}
mkdir -p "$tmp/nat" "$tmp/fresh"
native "$tmp/nat" "$tmp/first.session" >/dev/null
native "$tmp/nat" "$tmp/second.session" >"$tmp/nat.out"
native "$tmp/fresh" "$tmp/second.session" >"$tmp/fresh.out"
cmp -s "$tmp/nat.out" "$tmp/fresh.out" &&
  { echo "the first run changed nothing the second run shows"; bad=1; }

web "$tmp/first.session" --store "$tmp/store.json" >/dev/null
web "$tmp/second.session" --store "$tmp/store.json" >"$tmp/web.out"
check "restart on stored settings" "$tmp/nat.out" "$tmp/web.out"

# A store that is not the settings: kept aside in slot 1, the run starts from the defaults.
node -e 'const fs=require("fs");const f=process.argv[1];const s=JSON.parse(fs.readFileSync(f));
  s[0]=s[0].slice(0,40)+"\u0001 not json";fs.writeFileSync(f,JSON.stringify(s));' "$tmp/store.json"
web "$tmp/second.session" --store "$tmp/store.json" >"$tmp/damaged.out" 2>"$tmp/damaged.err"
check "damaged store falls back to the defaults" "$tmp/fresh.out" "$tmp/damaged.out"
grep -q "damaged; kept them aside" "$tmp/damaged.err" ||
  { echo "no log line for the damaged store:"; cat "$tmp/damaged.err"; bad=1; }
node -e 'const s=JSON.parse(require("fs").readFileSync(process.argv[1]));
  process.exit(s[1] && s[1].includes("not json") && JSON.parse(s[0]).format ? 0 : 1)' \
  "$tmp/store.json" || { echo "the damaged text was not kept aside in slot 1"; bad=1; }

# One damaged entry (a switch byte that is neither 0 nor 1) reads as its default and leaves
# the others.
web "$tmp/first.session" --store "$tmp/one.json" >/dev/null
node -e 'const fs=require("fs");const f=process.argv[1];const s=JSON.parse(fs.readFileSync(f));
  const v=JSON.parse(s[0]);v.values.checkKontrole[2]="02"+v.values.checkKontrole[2].slice(2);s[0]=JSON.stringify(v);
  fs.writeFileSync(f,JSON.stringify(s));' "$tmp/one.json"
web "$tmp/second.session" --store "$tmp/one.json" >"$tmp/one.out" 2>"$tmp/one.err"
grep -q 'key "checkKontrole" does not decode' "$tmp/one.err" ||
  { echo "no log line for the damaged entry:"; cat "$tmp/one.err"; bad=1; }
cmp -s "$tmp/one.out" "$tmp/web.out" && { echo "the damaged switches were still read"; bad=1; }
cmp -s "$tmp/one.out" "$tmp/fresh.out" && { echo "the other stored keys were lost"; bad=1; }

# Storage switched off: the defaults, one log line, no failure.
web "$tmp/second.session" --no-storage >"$tmp/off.out" 2>"$tmp/off.err"
check "storage switched off runs on the defaults" "$tmp/fresh.out" "$tmp/off.out"
[ "$(grep -c "browser's storage" "$tmp/off.err")" -eq 1 ] ||
  { echo "want one log line about the storage:"; cat "$tmp/off.err"; bad=1; }
exit $bad
