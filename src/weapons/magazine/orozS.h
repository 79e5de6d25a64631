#pragma once
#include "platform/core/app.h"

namespace gr {

// The exposed hammer of the magazine-fed weapons and of the flare pistol (`Signalni`), on
// "Oroz".
class orozS : public Behaviour {
  public:
    GR_COMPONENT(orozS)
    struct Shared {
        bool cocked = false;  // the hammer is cocked
        static void describe(Fields<Shared>& f) { f.field("cocked", &Shared::cocked); }
    };
    static void describe(ClassBuilder<orozS>& c);
};

}  // namespace gr
