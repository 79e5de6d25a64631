#include "weapons/revolver/SW_629_eff.h"

#include "rig/effects.h"
#include "weapons/revolver/trigerscript.h"

namespace gr {

void SW_629_eff::describe(ClassBuilder<SW_629_eff>& c) {
    c.handler("eff", &SW_629_eff::eff);
}

void SW_629_eff::eff() {
    rig::muzzle_effect(*this);
}

}  // namespace gr
