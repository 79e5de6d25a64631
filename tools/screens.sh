#!/usr/bin/env bash
# Draws the pictures of docs/screenshots/shell with scripted sessions through the software
# renderer: every weapon's gun view at 16:9 and 4:3, the settings, effects and data sheet
# panels, rain and fog, the left-handed view and a revolver at the moment it fires; and the
# contact sheet of all fourteen weapons at rest and firing (docs/screenshots/contact_sheet.png).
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
# The contact sheet: every weapon at rest and in the frames after its first shot, loaded by its
# own controls, each from a fresh start, taken while the flash shows (the 6 mm pop's is over
# within three frames).
SHEET=docs/screenshots/contact_sheet.png
fire_steps() {  # the moves that load, ready and fire row $1, ending with the trigger pressed
    case $1 in
    0) echo 'tool 3 tap;wait 0.3;drop MetakDrag LoadPort 0.3;wait 1.4;drag rel_button -3 0 0.6;release;wait 0.3;drag rel_button 0.5 0 0.2;release;wait 0.3;tool 1 press;frames 3' ;;
    3) echo 'drop MetakDrag LoadPort 0.3;wait 1.4;drag rel_button 1.5 0 0.1;release;wait 0.3;drag rel_button -1.5 0 0.1;release;wait 0.3;tool 1 press;frames 3' ;;
    1 | 4 | 5 | 7 | 13) echo 'tool 4 tap;wait 0.7;tool 2 hold 0.1;wait 0.4;tool 3 tap;wait 0.3;tool 1 press;frames 3' ;;
    2) echo 'tool 2 tap;wait 0.8;drop Granata chamber 0.3;wait 1.0;tap Cev;wait 0.8;tap Oroz;wait 0.3;tool 1 press;wait 0.6' ;;
    11) echo 'tool 3 tap;tool 2 tap;wait 0.4;drop Metak1 chamber1 0.3;wait 1.0;tool 5 tap;wait 1.7;tool 2 tap;wait 0.4;tool 3 tap;tap Oroz;tap Oroz;tool 1 press;frames 2' ;;
    6 | 10) echo 'tap Telo;wait 0.6;drop Barut cev 0.3;wait 5.2;drop MetakZrno cev 0.3;wait 1.2;tap Sipka;wait 2.3;tap Telo;wait 0.6;tap Oroz;wait 0.3;drop Kapisla nipple 0.3;wait 1.5;tap Oroz;wait 0.3'
        [ "$1" = 6 ] && echo ';tap SetOkidac;wait 0.2'
        echo ';tool 1 press;frames 4' ;;
    8) echo 'tap otvarac;wait 0.5;tool 6 tap;wait 1.5;tool 3 tap;wait 0.6;tool 1 press;frames 6' ;;
    9) echo 'tap otvarac;wait 0.4'; for _ in 1 2 3 4 5 6; do echo ';tool 5 tap;wait 1.5'; done
        echo ';tool 3 tap;wait 0.6;tool 1 press;frames 6' ;;
    12) echo 'tap Oroz;wait 0.3;tap otvarac;wait 0.4'; for _ in 1 2 3 4 5 6; do echo ';tap barel3d;wait 0.3;tool 5 tap;wait 1.5'; done
        # The single action's hammer falls for some frames before the shot.
        echo ';tool 3 tap;wait 0.4;tap Oroz;wait 0.3;tool 1 press;frames 10' ;;
    esac
}
sheet=()
for r in $(seq 0 13); do
    printf 'row %d\nwait 1.5\nscreenshot %s/sheet_rest_%02d.png\n' "$r" "$tmp" "$r" | session 1280x720 "rest_$r"
    { printf 'row %d\nwait 0.6\n' "$r"; fire_steps "$r" | tr -d '\n' | tr ';' '\n'; printf '\nscreenshot %s/sheet_fire_%02d.png\n' "$tmp" "$r"; } |
        session 1280x720 "fire_$r"
    sheet+=("$tmp/sheet_rest_$(printf %02d "$r").png" "$tmp/sheet_fire_$(printf %02d "$r").png")
done
python3 tools/screens/contact_sheet.py "$SHEET" 3 "${sheet[@]}"
echo "pictures in $OUT, the contact sheet in $SHEET"
