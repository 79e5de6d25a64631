#pragma once
#include "platform/core/app.h"

namespace gr {

// A second carrier of the muzzle effect handler "eff".
class SW_629_eff : public Behaviour {
  public:
    GR_COMPONENT(SW_629_eff)
    static void describe(ClassBuilder<SW_629_eff>& c);
    void eff();
};

}  // namespace gr
