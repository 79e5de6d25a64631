#pragma once
#include "platform/core/app.h"

namespace gr {

// Shows, hides or flips another object when told (buttons bound in scene files use it to open
// and close panels; the target may be inactive, so the switch sits on the button).
class ActiveSwitch : public Behaviour {
  public:
    GR_COMPONENT(ActiveSwitch)
    static void describe(ClassBuilder<ActiveSwitch>& c) {
        GR_FIELDS(c, target);
        GR_HANDLERS(c, Show, Hide, Toggle);
    }
    Ref<Object> target;
    void Show() {
        if (Object* t = target.get()) t->set_active(true);
    }
    void Hide() {
        if (Object* t = target.get()) t->set_active(false);
    }
    void Toggle() {
        if (Object* t = target.get()) t->set_active(!t->active_self());
    }
};

}  // namespace gr
