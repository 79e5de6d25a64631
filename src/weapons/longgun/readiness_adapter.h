#pragma once

namespace gr {

class App;

// The long guns' readout: the chamber, the tube, the hammer where the gun shows one, the safety
// lever and whether the action (pump or lever) stands open.
void add_longgun_readiness(App& app);

}  // namespace gr
