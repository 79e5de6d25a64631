#!/usr/bin/env bash
# Draws the pictures of docs/screenshots/shell with scripted sessions through the software
# renderer: every weapon's gun view at 16:9 and 4:3, the settings, effects and data sheet
# panels, rain and fog, the left-handed view and a revolver at the moment it fires.
# Usage: tools/screens.sh [BUILD_DIR]   (default build/test; the gunroom binary must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build/test}/src/gunroom
OUT=docs/screenshots/shell
mkdir -p "$OUT"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

session() {  # session SIZE NAME < script
    cat >"$tmp/$2.session"
    "$BIN" --headless --size "$1" --data "$tmp/data-$2" --scene mainScene \
        --script "$tmp/$2.session" >/dev/null
}

for size in 1280x720 1024x768; do
    tag=16x9
    [ "$size" = 1024x768 ] && tag=4x3
    {
        for r in $(seq 0 12); do
            printf 'row %d\nwait 1.5\nscreenshot %s/row%02d_%s.png\n' "$r" "$OUT" "$r" "$tag"
        done
    } | session "$size" "rows_$tag"
done

session 1280x720 panels <<SCRIPT
row 8
wait 1.5
tap btn_settings
wait 1
screenshot $OUT/settings_panel.png
back
wait 1
tap btn_effects
wait 1
screenshot $OUT/effects_panel.png
SCRIPT

session 1280x720 weather <<SCRIPT
switch 10 on
switch 11 on
row 12
wait 4
screenshot $OUT/rain_and_fog.png
SCRIPT

session 1280x720 mirrored <<SCRIPT
switch 3 on
row 9
wait 1.5
screenshot $OUT/left_handed_view.png
SCRIPT

session 1280x720 firing <<SCRIPT
row 8
wait 1
tap otvarac
wait 0.5
tool 6 tap
wait 1.5
tool 3 tap
wait 0.6
tool 1 tap
frames 6
screenshot $OUT/revolver_firing.png
SCRIPT

session 1280x720 datasheet <<SCRIPT
wait 2
back
wait 1.5
tap btn_weapon_info
wait 1
screenshot $OUT/data_sheet.png
SCRIPT
echo "pictures in $OUT"
