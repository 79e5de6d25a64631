#pragma once
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The tips toggle of the gun view.
class showTips : public Behaviour {
  public:
    GR_COMPONENT(showTips)
    struct Shared {
        bool tipsOn = false;
        static void describe(Fields<Shared>& f) { f.field("tipsOn", &Shared::tipsOn); }
    };
    static void describe(ClassBuilder<showTips>& c) {
        c.handler("tipsOffOn", &showTips::tipsOffOn);
    }
    void start() override;
    void tipsOffOn() { shared<showTips>().tipsOn = !shared<showTips>().tipsOn; }

  private:
    Routine sync_toggle();
};

}  // namespace gr
