#!/usr/bin/env bash
# The field-comment check on a small tree: a class-wide field, a configured field declared in
# the class and one declared in a rig base each need a comment (trailing, or the line above);
# an instance field the rig does not load and a constant do not. Usage:
# check_field_docs_test.sh SOURCE_DIR
set -euo pipefail
check=$1/tools/check_field_docs.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/weapons/fam" "$work/rig"
cat >"$work/rig/base.h" <<'H'
namespace gr::rig {
struct BaseFields {
    float depth = 20.0f;
    bool seen = false;  // over its volume
};
}
H
cat >"$work/weapons/fam/part.h" <<'H'
#include "rig/base.h"
class part : public Behaviour, public rig::BaseFields {
  public:
    GR_COMPONENT(part)
    struct Shared {
        bool held = false;  // a finger is on the part
        int shots = 0;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, held, shots); }
    };
    static void describe(ClassBuilder<part>& c);
    static constexpr const char* kName = "part";
    // Seconds between shots (0.5).
    float rate = 0.5f;
    Ref<AudioSource> a, b;
    bool loose = false;
    void start() override;
};
H
cat >"$work/weapons/fam/part.cpp" <<'H'
void part::describe(ClassBuilder<part>& c) {
    GR_FIELDS(c, rate, a, b, depth, seen);
    c.finds("x");
}
H
if python3 "$check" "$work" >"$work/out.txt" 2>&1; then
  echo "uncommented fields pass:"; cat "$work/out.txt"; exit 1
fi
for want in 'src/weapons/fam/part.h:7: field part::Shared::shots' \
  'src/weapons/fam/part.h:14: field part::a' 'src/weapons/fam/part.h:14: field part::b' \
  'src/rig/base.h:3: field part::depth'; do
  grep -qF "$want" "$work/out.txt" || { echo "not named: $want"; cat "$work/out.txt"; exit 1; }
done
[ "$(grep -c 'has no comment' "$work/out.txt")" -eq 4 ] || { echo "not the four:"; cat "$work/out.txt"; exit 1; }

sed -i 's|int shots = 0;|int shots = 0;  // shots fired (0)|; s|Ref<AudioSource> a, b;|Ref<AudioSource> a, b;  // two sources|' \
  "$work/weapons/fam/part.h"
sed -i 's|float depth = 20.0f;|// Depth in front of the camera (world units, 20).\n    float depth = 20.0f;|' "$work/rig/base.h"
python3 "$check" "$work" >"$work/out.txt" 2>&1 || { echo "commented fields fail:"; cat "$work/out.txt"; exit 1; }
grep -qF 'all 7 fields' "$work/out.txt" || { echo "not seven fields:"; cat "$work/out.txt"; exit 1; }

# A field the rig loads but no header declares is named too.
sed -i 's|GR_FIELDS(c, rate,|GR_FIELDS(c, gone, rate,|' "$work/weapons/fam/part.cpp"
if python3 "$check" "$work" >"$work/out.txt" 2>&1; then
  echo "an undeclared field passes:"; cat "$work/out.txt"; exit 1
fi
grep -qF 'part::gone is registered' "$work/out.txt" || { echo "not named: gone"; cat "$work/out.txt"; exit 1; }
echo ok
