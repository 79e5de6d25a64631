#pragma once

namespace gr {

class App;

// Registers every component class of the revolver family.
void register_revolver_classes(App& app);

}  // namespace gr
