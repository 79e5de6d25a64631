#pragma once
#include "platform/core/app.h"

namespace gr {

// Fits a backdrop picture to the screen on its first frame.
class _ResizeSprite : public Behaviour {
  public:
    GR_COMPONENT(_ResizeSprite)
    void start() override;
};

}  // namespace gr
