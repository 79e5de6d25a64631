/*
 * Registers the host's dialog class, so prefabs can carry it.
 */
#include "host/host_module.h"

#include "host/HostDialog.h"
#include "platform/core/app.h"

namespace gr {

void register_host_classes(App& app) {
    app.register_class<HostDialog>();
}

}  // namespace gr
