#!/usr/bin/env bash
# The layers of the game, checked on every build: weapon families stand on the rig layer and
# the engine only, the rig layer on the engine only, the engine on nothing of the game. Prints
# each include that crosses a layer and fails when there is one.
set -u
cd "$(dirname "$0")/../src" || exit 2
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
exit $bad
