#pragma once
#include "rig/eased_tilt.h"

namespace gr {

// The swing of a ring part of the break-open weapons.
class swingRing : public EasedTilt<swingRing> {
  public:
    GR_COMPONENT(swingRing)
};

}  // namespace gr
