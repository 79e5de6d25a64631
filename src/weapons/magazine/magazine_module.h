#pragma once

namespace gr {

class App;

// Registers the component classes of the magazine-fed pistols and carbines.
void register_magazine_classes(App& app);

}  // namespace gr
