#include "weapons/magazine/magazine_module.h"

#include "platform/core/app.h"
#include "weapons/magazine/mguntrigger.h"
#include "weapons/magazine/orozS.h"

namespace gr {

void register_magazine_classes(App& app) {
    app.register_class<mguntrigger>();
    app.register_class<orozS>();
}

}  // namespace gr
