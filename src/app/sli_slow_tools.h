#pragma once
#include <vector>
#include "platform/core/app.h"
#include "platform/core/ui.h"

namespace gr {

// The slow-motion slider's label: value x 5 as a percentage; also stores the value.
class sli_slow_tools : public Behaviour {
  public:
    GR_COMPONENT(sli_slow_tools)
    static void describe(ClassBuilder<sli_slow_tools>& c) { GR_HANDLERS(c, sli_calc_text); }
    void sli_calc_text(float value);
};

}  // namespace gr
