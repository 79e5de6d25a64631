#pragma once
#include <optional>

#include "rig/readiness.h"

namespace gr {
class App;
// The revolver's readout: chamber under the hammer, cylinder, hammer and cylinder or gate.
std::optional<rig::Readiness> read_revolver_readiness(App& app);
}  // namespace gr
