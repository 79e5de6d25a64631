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

    // The places the panel may take, in the order it prefers them (anchor and offset in the
    // canvas's reference pixels); it keeps the first one that covers no button, touchable
    // part or counter of the view.
    int place() const { return place_; }

    static ReadinessPanel* find(App& app);
    static ReadinessPanel& show(App& app);
    static void hide(App& app);

  private:
    bool clear_at(int place) const;
    void move_to(int place);
    int place_ = -1;
};

}  // namespace gr
