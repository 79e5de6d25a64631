#!/usr/bin/env bash
# The layer check on a small tree: a family may include a family it is linked to in
# src/CMakeLists.txt, and a family it is not linked to fails the check with the line named; so
# does a weapon including the shell. Usage: check_layers_test.sh SOURCE_DIR
set -euo pipefail
check=$1/tools/check_layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/weapons/longgun" "$work/weapons/magazine" "$work/weapons/revolver" "$work/rig"
printf 'foreach(pair "longgun:magazine" "breakopen:longgun")\n' >"$work/CMakeLists.txt"
printf '#include "weapons/magazine/gizmo.h"\n#include "rig/parts.h"\n' \
  >"$work/weapons/longgun/a.cpp"
printf '#include "weapons/revolver/b.h"\n' >"$work/weapons/revolver/b.cpp"
"$check" "$work" >"$work/out.txt" 2>&1 || { echo "linked families fail:"; cat "$work/out.txt"; exit 1; }

# The revolver is linked to no family; the magazine may not reach back to the long guns.
printf '#include "weapons/revolver/b.h"\n#include "weapons/magazine/c.h"\n' \
  >"$work/weapons/revolver/b.cpp"
printf '#include "weapons/longgun/a.h"\n' >"$work/weapons/magazine/c.cpp"
printf '#include "app/Shell.h"\n' >"$work/weapons/longgun/d.cpp"
if "$check" "$work" >"$work/out.txt" 2>&1; then
  echo "unlinked families pass:"; cat "$work/out.txt"; exit 1
fi
for want in 'src/weapons/revolver/b.cpp:2:' 'src/weapons/magazine/c.cpp:1:' \
  'src/weapons/longgun/d.cpp:1:'; do
  grep -qF "$want" "$work/out.txt" || { echo "not named: $want"; cat "$work/out.txt"; exit 1; }
done
[ "$(wc -l <"$work/out.txt")" -eq 3 ] || { echo "more than the three lines:"; cat "$work/out.txt"; exit 1; }
echo ok
