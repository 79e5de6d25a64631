#pragma once

namespace gr {

class App;

// The camera backdrop.
void register_camera_classes(App& app);

}  // namespace gr
