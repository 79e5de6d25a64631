#pragma once

namespace gr {

class App;

// Registers the component classes of the tube-fed lever and pump guns.
void register_longgun_classes(App& app);

}  // namespace gr
