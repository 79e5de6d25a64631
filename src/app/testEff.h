#pragma once
#include "platform/core/app.h"

namespace gr {

// Plays the sound source of "SoundObj" when told "Pucanj".
class testEff : public Behaviour {
  public:
    GR_COMPONENT(testEff)
    static void describe(ClassBuilder<testEff>& c) { GR_HANDLERS(c, Pucanj); }
    void start() override;
    void Pucanj();

  private:
    Ref<Component> source_;
};

}  // namespace gr
