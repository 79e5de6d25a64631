#pragma once
#include "rig/eased_tilt.h"

namespace gr {

// The shake or tilt of the whole weapon.
class shakeRotate : public EasedTilt<shakeRotate> {
  public:
    GR_COMPONENT(shakeRotate)
};

}  // namespace gr
