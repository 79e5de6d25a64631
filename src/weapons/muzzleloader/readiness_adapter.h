#pragma once

namespace gr {

class App;

// The percussion muzzle-loaders' readout: the steps of the charge done (powder, ball, rammed,
// cap), the hammer, and whether the weapon is turned up for loading.
void add_muzzleloader_readiness(App& app);

}  // namespace gr
