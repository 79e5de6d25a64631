#pragma once
#include "platform/core/app.h"

namespace gr {

// The action of the tube-fed long guns, on "rel_button": the lever by swipe, the pump by drag.
class gizmoShotgun : public Behaviour {
  public:
    GR_COMPONENT(gizmoShotgun)
    struct Shared {
        bool OnceReloaded = false;  // a live round is chambered
        bool reloaded = false;      // the action is open with a round being fed: no shot
        bool MaxLeftPos = false;    // the pump went 0.9 of the way back and is not home yet
        bool prstDole = false;      // a finger is on the action
        bool leverOpen = false;     // the lever is open (the hammer is locked)
        bool isOn = false;          // the pump's back-stop event is armed
        static void describe(Fields<Shared>& f) {
            f.field("OnceReloaded", &Shared::OnceReloaded)
                .field("reloaded", &Shared::reloaded)
                .field("MaxLeftPos", &Shared::MaxLeftPos)
                .field("prstDole", &Shared::prstDole)
                .field("leverOpen", &Shared::leverOpen)
                .field("isOn", &Shared::isOn);
        }
    };
    static void describe(ClassBuilder<gizmoShotgun>& c);
};

}  // namespace gr
