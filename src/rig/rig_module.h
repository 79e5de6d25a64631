#pragma once

namespace gr {

class App;

// Registers the classes every rig shares: the counter, the tilt targets and the hint marker.
void register_rig_classes(App& app);

}  // namespace gr
