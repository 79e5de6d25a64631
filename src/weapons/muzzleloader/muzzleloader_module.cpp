#include "weapons/muzzleloader/muzzleloader_module.h"

#include "platform/core/app.h"

namespace gr {

void register_muzzleloader_classes(App& app) {
    (void)app;
}

}  // namespace gr
