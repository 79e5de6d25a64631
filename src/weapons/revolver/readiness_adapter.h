#pragma once

namespace gr {
class App;
// The revolver's readout: chamber under the hammer, cylinder, hammer and cylinder or gate.
void add_revolver_readiness(App& app);
}  // namespace gr
