#!/usr/bin/env bash
# Runs every generator of committed assets, in the order they depend on each other (the rig
# generators read the art). The files they write are generated: change the generator and run
# this, never the files. tests/tools/regenerate_test.sh checks that what is committed is what
# these write.
set -euo pipefail
cd "$(dirname "$0")/.."
# Weapon art (SVG): the handguns, the long guns and the interface pictures.
python3 tools/art/handguns/gen.py row8 row9 row12 row1 row7 row2 row11 row6
for f in tools/art/longguns/row*.py tools/art/longguns/ui.py; do python3 "$f"; done
python3 tools/art/fx.py
# The break-open pistols' small pieces (flare, star, smoke, extractor, rims).
python3 tools/art/breakopen/gen.py
# The revolver rigs' extra pictures, then the rig templates.
python3 tools/rigs/art.py
python3 tools/rigs/rigs.py
# The long guns' rig templates (rows 0 and 3), from their art.
python3 tools/rigs/longgun.py
# The muzzle-loaders' moving-part extras (flask stream, smoke, flash, cap tin, set trigger),
# then their rig templates.
python3 tools/art/muzzleloader/gen.py
python3 tools/rigs/muzzleloader.py
# The magazine-fed rigs and the belt-fed machine gun: their effect pictures and art, the part
# pictures trimmed to their content, then their templates.
python3 tools/art/magazine/gen.py
python3 tools/art/machinegun/gen.py
python3 tools/art/trim.py assets/art/weapons/row01_velo assets/art/weapons/row04_carvel \
  assets/art/weapons/row05_tessa assets/art/weapons/row07_brum assets/art/weapons/row13_harrow
python3 tools/rigs/magazine.py
python3 tools/rigs/machinegun.py
# The scenes and the rig templates of the rows that are still static pictures.
python3 tools/scenes/gen_content.py
# The break-open pistols' rig templates (rows 2 and 11), from their art.
python3 tools/rigs/breakopen.py
# The shared mechanical sound recipes.
python3 tools/sfx/mech_recipes.py
# The calibres' shots (plain and with the metal theme's steel target).
python3 tools/sfx/shot_recipes.py
