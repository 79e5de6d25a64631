#pragma once
#include <optional>

#include "rig/readiness.h"

namespace gr {

class App;

// The break-open pistols' readout: the flare pistol's chamber and hammer, the pocket pistol's
// two barrels, hammer and lever; both say whether the barrels stand open.
std::optional<rig::Readiness> read_breakopen_readiness(App& app);

}  // namespace gr
