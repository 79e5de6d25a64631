#pragma once
#include "platform/core/app.h"

namespace gr {

// The three-step zoom button of the gun view.
class btn_Zoom : public Behaviour {
public:
    GR_COMPONENT(btn_Zoom)
    struct Shared {
        int zoom_ratio = 0;
        static void describe(Fields<Shared>& f) { f.field("zoom_ratio", &Shared::zoom_ratio); }
    };
};

// The mirrored (left-handed) view, on the camera.
class mirror : public Behaviour {
public:
    GR_COMPONENT(mirror)
    struct Shared {
        bool mirorBool = false;
        static void describe(Fields<Shared>& f) { f.field("mirorBool", &Shared::mirorBool); }
    };
};

}  // namespace gr
