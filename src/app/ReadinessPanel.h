#pragma once
#include <string>

#include "platform/core/app.h"

namespace gr {

// The readiness readout: a small panel in the gun view that shows the weapon's condition as its
// parts hold it (through the rig layer's adapters), every frame, without touching it.
class ReadinessPanel : public Behaviour {
  public:
    GR_COMPONENT(ReadinessPanel)
    static void describe(ClassBuilder<ReadinessPanel>&) {}

    // What the panel shows now.
    std::string text() const;
    void update() override;

    static ReadinessPanel* find(App& app);
    static ReadinessPanel& show(App& app);
    static void hide(App& app);
};

}  // namespace gr
