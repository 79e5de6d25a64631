#pragma once
#include <optional>

#include "rig/readiness.h"

namespace gr {

class App;

// The machine gun's readout: chamber, belt, safety, the selector and whether a belt is in.
std::optional<rig::Readiness> read_machinegun_readiness(App& app);

}  // namespace gr
