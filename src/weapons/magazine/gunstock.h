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

    bool m203 = false;         // the camera's zoom follows the stock and the scroll wheel
    SoundRef cock;             // the stock folding or unfolding
    float zoomSpeed = 1.0f;    // scroll-wheel zoom, orthographic size a notch (1)
    float smoothSpeed = 5.0f;  // how fast the camera eases to its target size, a second (5)
    float minOrtho = 2.0f;     // the smallest orthographic size the wheel reaches (world units, 2)
    float maxOrtho = 10.0f;    // the largest orthographic size the wheel reaches (world units, 10)

    // The camera's target orthographic size; its size on the first frame (world units, 5).
    float targetOrtho = 5.0f;
    float targetOrtho1 = 3.7f;
    float targetOrtho2 = 5.0f;

    void start() override;
    void late_update() override;
    void TouchEnded();
};

}  // namespace gr
