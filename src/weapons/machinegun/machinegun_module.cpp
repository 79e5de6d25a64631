#include "weapons/machinegun/machinegun_module.h"

#include "platform/core/app.h"

namespace gr {

void register_machinegun_classes(App& app) {
    (void)app;
}

}  // namespace gr
