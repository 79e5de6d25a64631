#!/usr/bin/env bash
# The calibres' voices for people: docs/sound/spectrograms/NAME.png for every calibre's shot (its
# first version: waveform over spectrogram, drawn by gr_sfx_gate --spectrogram), and on stdout a
# table of each calibre's voice figures over all its versions with the nearest other calibre,
# and one of every impact's ring (docs/sound/README.md quotes both). With --before REV, the same
# from the recipes of git revision REV, pictures in docs/sound/spectrograms/before/.
# Usage: tools/sfx/voices.sh [--before REV] [BUILD_DIR]   (BUILD_DIR: build/test, with gr_sfx built)
set -euo pipefail
cd "$(dirname "$0")/../.."
rev=""
if [ "${1:-}" = "--before" ]; then rev=$2; shift 2; fi
build=${1:-build/test}
out=docs/sound/spectrograms${rev:+/before}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
calibres="shots/shot_22lr shots/shot_6mm shots/shot_9mm shots/shot_357 shots/shot_380
  shots/shot_380_snub shots/shot_45bp shots/shot_58bp shots/shot_12ga shots/shot_4570
  shots/shot_flare machinegun/shot_762"
wavs=()
for c in $calibres; do
  name=$(basename "$c")
  if [ -n "$rev" ]; then
    git show "$rev:assets/sounds/$c.json" >"$work/$name.json"
  else
    cp "assets/sounds/$c.json" "$work/$name.json"
  fi
  "$build/tools/gr_sfx" "$work/$name.json" "$work/$name.wav"
  "$build/tools/gr_sfx_gate" --spectrogram "$work/$name.wav" "$out/$name.png"
  wavs+=("$work/$name".wav "$work/$name".v*.wav)
done
# The impacts: every mechanism sound named after a steel part striking.
impacts=$(cd assets/sounds && find . -name '*.json' | sed 's|^\./||; s|\.json$||' | grep -E \
  '(^|/)[^/]*(slide|pump|lever|bolt|hammer|cock)[^/]*$' | sort)
iwavs=()
for i in $impacts; do
  flat=${i//\//__}
  if [ -n "$rev" ]; then
    git show "$rev:assets/sounds/$i.json" >"$work/$flat.json" 2>/dev/null || continue
  else
    cp "assets/sounds/$i.json" "$work/$flat.json"
  fi
  "$build/tools/gr_sfx" "$work/$flat.json" "$work/$flat.wav"
  iwavs+=("$work/$flat".wav "$work/$flat".v*.wav)
done
"$build/tools/gr_sfx_gate" --measure --kind shot "${wavs[@]}" 2>/dev/null >"$work/figures.md" || true
"$build/tools/gr_sfx_gate" --measure --kind impact "${iwavs[@]}" 2>/dev/null >"$work/impacts.md" || true
python3 - "$work/figures.md" "$work/impacts.md" <<'PY'
import collections, re, sys
rows, pairs = collections.defaultdict(list), collections.defaultdict(lambda: 1e9)
head = None
for line in open(sys.argv[1]).readlines() + open(sys.argv[2]).readlines():
    cells = [c.strip() for c in line.strip().strip('|').split('|')]
    if cells[0] == 'sound':
        head = cells
    elif head and len(cells) == len(head) and cells[0].endswith('.wav'):
        rows[re.sub(r'(\.v\d+)?\.wav$', '', cells[0])].append(dict(zip(head, cells)))
    elif ' / ' in cells[0] and len(cells) == 2:
        a, b = (re.sub(r'(\.v\d+)?\.wav$', '', s) for s in cells[0].split(' / '))
        if a != b:
            key = tuple(sorted((a, b)))
            pairs[key] = min(pairs[key], float(cells[1]))
def span(name, col):
    vals = [float(r[col]) for r in rows[name] if r[col] not in ('', '-inf')]
    lo, hi = min(vals), max(vals)
    fmt = '%.0f' if abs(hi) >= 100 or col in ('echoes', 'ring ms') else '%.1f'
    return fmt % lo if lo == hi else (fmt + '–' + fmt) % (lo, hi)
print('| shot | <200 Hz % | centroid Hz | level dBFS | hiss dB | reach ms | echoes | nearest calibre (dB) |')
print('|---|---:|---:|---:|---:|---:|---:|---|')
shots = [n for n in rows if n.startswith('shot_')]
for name in shots:
    near = min(((v, k[0] if k[1] == name else k[1]) for k, v in pairs.items() if name in k), default=None)
    print('| `%s` | %s | %s | %s | %s | %s | %s | %s |' % (
        name, span(name, 'voice <200 %'), span(name, 'voice centroid Hz'), span(name, 'voice dBFS'),
        span(name, 'hiss dB'), span(name, 'reach ms'), span(name, 'echoes'),
        '`%s` %.1f' % (near[1], near[0]) if near else ''))
print()
print('| impact | 2-8 kHz falls 30 dB in, ms |')
print('|---|---:|')
for name in rows:
    if name not in shots:
        print('| `%s` | %s |' % (name.replace('__', '/'), span(name, 'ring ms')))
PY
