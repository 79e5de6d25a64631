#pragma once
#include "platform/core/app.h"

namespace gr {

// On each tool button: forwards press, hold and release to its bound rig part as the part's own
// touch messages.
class _toolScript_ButtonsReflection : public Behaviour {
  public:
    GR_COMPONENT(_toolScript_ButtonsReflection)
    static void describe(ClassBuilder<_toolScript_ButtonsReflection>& c);

    Ref<Object> button;
    bool isInside = false;

    void update() override;
    void on_disable() override { isInside = false; }
    void OnPress();
    void OnRelease();
    void OnEnter();
    void OnLeave();
    void OnClick() {}

  private:
    int number() const;
    void slowdown();
};

}  // namespace gr
