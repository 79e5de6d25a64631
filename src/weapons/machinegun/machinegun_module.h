#pragma once

namespace gr {

class App;

// Registers the component classes of the belt-fed machine gun.
void register_machinegun_classes(App& app);

}  // namespace gr
