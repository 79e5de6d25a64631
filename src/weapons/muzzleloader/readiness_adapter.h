#pragma once
#include <optional>

#include "rig/readiness.h"

namespace gr {

class App;

// The percussion muzzle-loaders' readout: the steps of the charge done (powder, ball, rammed,
// cap), the hammer, and whether the weapon is turned up for loading.
std::optional<rig::Readiness> read_muzzleloader_readiness(App& app);

}  // namespace gr
