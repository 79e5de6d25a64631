#pragma once

namespace gr {

class App;

// The machine gun's readout: chamber, belt, safety, the selector and whether a belt is in.
void add_machinegun_readiness(App& app);

}  // namespace gr
