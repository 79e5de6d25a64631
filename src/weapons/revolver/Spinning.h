#pragma once
#include "platform/core/app.h"

namespace gr {

// The cylinder seen from the breech: turns with the cylinder angle while `SpiningBool` is set;
// a tap toggles it.
class Spinning : public Behaviour {
  public:
    GR_COMPONENT(Spinning)
    static void describe(ClassBuilder<Spinning>& c);
    int rotateChamber = 0;
    bool SpiningBool = true;  // the cylinder view follows the cylinder angle (true when made)
    void update() override;
    void TouchBegan() { SpiningBool = !SpiningBool; }
};

}  // namespace gr
