#!/usr/bin/env bash
# The layers of the game, checked on every build: weapon families stand on the rig layer and
# the engine only, the rig layer on the engine only, the engine on nothing of the game; a family
# includes another family only where src/CMakeLists.txt links the two ("user:used" pairs).
# Prints each include that crosses a layer and fails when there is one.
#   tools/check_layers.sh [SRC]   (SRC: the source tree, src/ of this checkout by default)
set -u
src=${1:-"$(dirname "$0")/../src"}
cd "$src" || exit 2
bad=0
# layer folder, then the include prefixes it may not use
check() {
  local dir=$1
  shift
  [ -d "$dir" ] || return 0
  for prefix in "$@"; do
    if hits=$(grep -rn --include='*.h' --include='*.cpp' "#include \"$prefix" "$dir"); then
      printf '%s\n' "$hits" | sed "s|^|layer check: src/|; s|\$|  ($dir may not include $prefix)|"
      bad=1
    fi
  done
}
check weapons app/ game/ host/ camera/ banners/
check rig app/ game/ host/ weapons/ camera/ banners/
check platform app/ game/ host/ rig/ weapons/ camera/ banners/

# The family pairs that src/CMakeLists.txt links, as "user:used" words on its foreach(pair ...).
allowed=" $(sed -n 's/^foreach(pair \(.*\))$/\1/p' CMakeLists.txt 2>/dev/null | tr -d '"') "
if [ -d weapons ]; then
  while IFS= read -r hit; do
    file=${hit%%:*}
    user=${file#weapons/}
    user=${user%%/*}
    used=${hit#*#include \"weapons/}
    used=${used%%/*}
    [ "$used" = "$user" ] && continue
    case "$allowed" in
      *" $user:$used "*) ;;
      *)
        printf 'layer check: src/%s  (weapons/%s may not include weapons/%s: no "%s:%s" pair in src/CMakeLists.txt)\n' \
          "$hit" "$user" "$used" "$user" "$used"
        bad=1
        ;;
    esac
  done < <(grep -rn --include='*.h' --include='*.cpp' '#include "weapons/' weapons)
fi
exit $bad
