#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"

namespace gr {

// Muzzle flash sprites and smoke; the flash sequence is started by a template's animation.
class gunflash : public Behaviour {
  public:
    GR_COMPONENT(gunflash)
    static void describe(ClassBuilder<gunflash>& c);
    Ref<Object> flash1, flash2, animeSmoke;  // the two flash sprites and the smoke
    Ref<AnimController> anime;
    void start() override;
    void firesprite() {}
    void StartFlash() { start_routine("firespritewait", firespritewait()); }

  private:
    Routine firespritewait();
};

}  // namespace gr
