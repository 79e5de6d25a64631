#!/usr/bin/env bash
# The sound gate as the build runs it: the recipes rendered by gr_sfx, then gr_sfx_gate over the
# folder. A family's broken recipe stops it with the file and the figure; a good set passes and
# gets its table. Usage: sound_gate_test.sh GR_SFX GR_SFX_GATE SOURCE_DIR
set -euo pipefail
sfx=$1 gate=$2 src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/recipes/shots" "$work/recipes/family" "$work/sounds"
cp "$src/assets/sounds/shots/shot_9mm.json" "$work/recipes/shots/"
cp "$src/assets/sounds/mech/slide_back.json" "$work/recipes/family/"
render() {
  for r in $(cd "$work/recipes" && find . -name '*.json'); do
    mkdir -p "$work/sounds/$(dirname "$r")"
    "$sfx" "$work/recipes/$r" "$work/sounds/${r%.json}.wav"
  done
}
render
"$gate" "$work/recipes" "$work/sounds" "$work/figures.md" >"$work/out.txt" 2>&1 || {
  echo "a good set fails the gate:"; cat "$work/out.txt"; exit 1; }
grep -q '^| family/slide_back.v3.wav | impact |' "$work/figures.md" || {
  echo "the table lacks the family's sound:"; cat "$work/figures.md"; exit 1; }

# A latch that clicks 60 ms late, a shot that is all thump, a slide that clicks without ringing,
# a 12 gauge without body and a .380 that is the 9 mm again.
cat >"$work/recipes/family/latch_late.json" <<'JSON'
{"length": 0.2, "fade": 0.03, "layers": [{"source": {"type": "click"}, "start": 0.06,
 "filters": [{"type": "highpass", "freq": 2000}], "envelope": {"attack": 0, "decay": 0.01}}]}
JSON
cat >"$work/recipes/family/shot_thump.json" <<'JSON'
{"length": 0.6, "fade": 0.2, "layers": [{"source": {"type": "tone", "freq": 80},
 "envelope": {"attack": 0.0005, "decay": 0.3}}]}
JSON
cat >"$work/recipes/family/slide_dead.json" <<'JSON'
{"length": 0.2, "fade": 0.03, "layers": [{"source": {"type": "click"},
 "filters": [{"type": "highpass", "freq": 2000}], "envelope": {"attack": 0, "decay": 0.01}}]}
JSON
cp "$src/assets/sounds/shots/shot_9mm.json" "$work/recipes/shots/shot_12ga.json"
cp "$src/assets/sounds/shots/shot_9mm.json" "$work/recipes/shots/shot_380.json"
render
rc=0
"$gate" "$work/recipes" "$work/sounds" "$work/figures.md" >"$work/out.txt" 2>"$work/err.txt" || rc=$?
fail=0
[ "$rc" -eq 1 ] || { echo "the gate exits $rc on broken sounds (1 expected)"; fail=1; }
for want in "family/latch_late.wav: late onset: 60.0 ms (at most 10 ms)" \
            "family/shot_thump.wav: shot energy above 2 kHz: " \
            "family/shot_thump.wav: shot through a 400 Hz high-pass: loses " \
            "family/slide_dead.wav: impact ring: 2-8 kHz falls 30 dB in " \
            "shots/shot_12ga.v4.wav: calibre body below 200 Hz: " \
            "shots/shot_9mm and shots/shot_12ga: calibres alike: 0.0 dB" \
            "shots/shot_9mm and shots/shot_380: calibres alike: 0.0 dB"; do
  grep -qF "$want" "$work/err.txt" || { echo "missing: $want"; fail=1; }
done
if grep -q "slide_back\|shot_9mm[.v0-9]*wav" "$work/err.txt"; then echo "a good sound is blamed"; fail=1; fi
[ ! -e "$work/figures.md" ] || { echo "a failed gate left its table"; fail=1; }
[ "$fail" -eq 0 ] || { cat "$work/err.txt"; exit 1; }
echo "the gate passes the good set and names each broken file and figure"
