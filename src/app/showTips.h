/*
 * Holds a class-wide flag that the tipsOffOn handler flips; start clears it, and a delayed routine
 * brings the on-screen toggle in line with it.
 */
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
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, tipsOn); }
    };
    static void describe(ClassBuilder<showTips>& c) { GR_HANDLERS(c, tipsOffOn); }
    void start() override;
    void tipsOffOn() { shared<showTips>().tipsOn = !shared<showTips>().tipsOn; }

  private:
    Routine sync_toggle();
};

}  // namespace gr
