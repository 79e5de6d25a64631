#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"

namespace gr {

// Carries the scene's rain piece "BureRain" on the cylinder and switches the splash part by
// the rain setting.
class gunshake : public Behaviour {
  public:
    GR_COMPONENT(gunshake)
    static void describe(ClassBuilder<gunshake>& c);
    // The barrel's rain (found by name); SplitGO, shown while the rain switch is on; SplitGO2,
    // which holds the barrel's rain mirrored.
    Ref<Object> BureRain, SplitGO, SplitGO2;
    Ref<AnimController> animeshake;
    void on_enable() override;
    void start() override;
    void BarrelRainOn() {}
    void BarrelRainOff() {}
    void StartShake() { start_routine("gunshakewait", gunshakewait()); }

  private:
    Routine NadjiRain();
    Routine gunshakewait();
};

}  // namespace gr
