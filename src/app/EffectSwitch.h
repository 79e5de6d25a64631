#pragma once
#include <vector>

#include "platform/core/app.h"
#include "platform/core/ui.h"

namespace gr {

// A switch of the gun view's Effects panel: shows stored switches `indices` (one toggle may
// stand for several, such as the ambient sounds) and, when the user flips it, stores them and
// has the gun view apply the settings at once.
class EffectSwitch : public Behaviour {
  public:
    GR_COMPONENT(EffectSwitch)
    static void describe(ClassBuilder<EffectSwitch>& c);

    std::vector<int> indices;
    Ref<UIToggle> toggle;
    Ref<Object> view;  // the gun view's _init, which applies the settings

    void on_enable() override;
    void Switched(bool on);
};

}  // namespace gr
