#pragma once

namespace gr {

class App;

// The cached slide show, the two downloaders and their tap handlers.
void register_banner_classes(App& app);

}  // namespace gr
