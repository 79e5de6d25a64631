#include "weapons/breakopen/breakopen_module.h"

#include "platform/core/app.h"

namespace gr {

void register_breakopen_classes(App& app) {
    (void)app;
}

}  // namespace gr
