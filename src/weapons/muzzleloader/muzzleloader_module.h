#pragma once

namespace gr {

class App;

// Registers the component classes of the percussion muzzle-loaders.
void register_muzzleloader_classes(App& app);

}  // namespace gr
