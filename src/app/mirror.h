#pragma once
#include <memory>
#include <string>
#include "platform/core/app.h"
#include "platform/core/assets.h"

namespace gr {

// The mirrored (left-handed) view, on the camera: the picture, and with it the touch mapping,
// flips left to right while mirorBool is set.
class mirror : public Behaviour {
  public:
    GR_COMPONENT(mirror)
    struct Shared {
        bool mirorBool = false;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, mirorBool); }
    };
    static void describe(ClassBuilder<mirror>& c) { GR_FIELDS(c, mir); }
    float mir = 1.0f;
    void late_update() override;
};

}  // namespace gr
