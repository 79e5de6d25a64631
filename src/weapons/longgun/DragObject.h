#pragma once
#include "platform/core/app.h"

namespace gr {

// A cartridge dragged into a chamber or a loading gate: the long guns' tube cartridge and the
// flare pistol's flare (`FlarePistol`).
class DragObject : public Behaviour {
  public:
    GR_COMPONENT(DragObject)
    struct Shared {
        bool grIn = false;      // the flare cartridge sits in the chamber
        bool prstDole = false;  // a finger is on the cartridge or on its tool button
        bool animRun = false;   // an insertion is running
        static void describe(Fields<Shared>& f) {
            f.field("grIn", &Shared::grIn)
                .field("prstDole", &Shared::prstDole)
                .field("animRun", &Shared::animRun);
        }
    };
    static void describe(ClassBuilder<DragObject>& c);
};

}  // namespace gr
