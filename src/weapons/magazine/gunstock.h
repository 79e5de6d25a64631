#pragma once
#include "platform/core/app.h"

namespace gr {

// A folding stock: a tap folds or unfolds it; with `m203` the camera zoom follows the stock
// and the scroll wheel.
class gunstock : public Behaviour {
  public:
    GR_COMPONENT(gunstock)
    struct Shared {
        bool drska = false;  // the stock is unfolded
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, drska); }
    };
    static void describe(ClassBuilder<gunstock>& c);

    static constexpr const char* kStock = "Drska_Levo";

    bool m203 = false;
    SoundRef cock;
    float zoomSpeed = 1.0f;
    float smoothSpeed = 5.0f;
    float minOrtho = 2.0f;
    float maxOrtho = 10.0f;

    float targetOrtho = 5.0f;
    float targetOrtho1 = 3.7f;
    float targetOrtho2 = 5.0f;

    void start() override;
    void late_update() override;
    void TouchEnded();
};

}  // namespace gr
