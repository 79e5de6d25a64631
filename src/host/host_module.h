#pragma once

namespace gr {

class App;

// The host's own component classes (its dialog).
void register_host_classes(App& app);

}  // namespace gr
