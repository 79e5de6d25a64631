#pragma once
#include <glm/vec3.hpp>

#include "platform/core/app.h"

namespace gr {

// The trigger of the magazine-fed weapons, on "trigger": fire requests, the shot and its
// effects, the slide lock after the last round, the see-through magazine and the count.
class mguntrigger : public Behaviour {
  public:
    GR_COMPONENT(mguntrigger)
    struct Shared {
        bool zadnjiMetak = false;  // the slide is held back after the last round
        glm::vec3 BoltPos{0.0f};   // local position of the held-back slide
        bool gasiti = false;       // the next "GasiMetkove" may turn the magazine spring
        int P = 0;                 // shots since the last advert request
        static void describe(Fields<Shared>& f) {
            f.field("zadnjiMetak", &Shared::zadnjiMetak)
                .field("BoltPos", &Shared::BoltPos)
                .field("gasiti", &Shared::gasiti)
                .field("P", &Shared::P);
        }
    };
    static void describe(ClassBuilder<mguntrigger>& c);
};

}  // namespace gr
