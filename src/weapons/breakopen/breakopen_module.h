#pragma once

namespace gr {

class App;

// Registers the component classes of the break-open flare pistol and two-barrel pocket pistol.
void register_breakopen_classes(App& app);

}  // namespace gr
