#pragma once
#include "platform/core/app.h"

namespace gr::rig {

// The small kick of the whole weapon when a cartridge, moon clip or magazine seats, `delay`
// seconds after it was let go (the `shakeRotate` targets).
Routine seat_shake(App& app, float delay);

// A shot's muzzle effect: the particles of the sibling object `fx` ("eff_pucaj" on every
// weapon) start and the shot feedback goes to the host. A missing effect object is logged once;
// a failure of the feedback never stops the shot.
void muzzle_effect(Behaviour& part, std::string_view fx = "eff_pucaj");

}  // namespace gr::rig
