#include "weapons/revolver/SW_629_eff.h"

#include "rig/effects.h"
#include "weapons/revolver/trigerscript.h"

namespace gr {

void SW_629_eff::describe(ClassBuilder<SW_629_eff>& c) {
    GR_HANDLERS(c, eff);
    // The names the code below looks up, for the asset check.
    c.finds("eff_pucaj");
}

void SW_629_eff::eff() {
    rig::muzzle_effect(*this);
}

}  // namespace gr
