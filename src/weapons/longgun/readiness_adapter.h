#pragma once
#include <optional>

#include "rig/readiness.h"

namespace gr {

class App;

// The long guns' readout: the chamber, the tube, the hammer where the gun shows one, the safety
// lever and whether the action (pump or lever) stands open.
std::optional<rig::Readiness> read_longgun_readiness(App& app);

}  // namespace gr
