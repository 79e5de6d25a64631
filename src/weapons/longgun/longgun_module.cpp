#include "weapons/longgun/longgun_module.h"

#include "platform/core/app.h"
#include "weapons/longgun/DragObject.h"
#include "weapons/longgun/gizmoShotgun.h"

namespace gr {

void register_longgun_classes(App& app) {
    app.register_class<gizmoShotgun>();
    app.register_class<DragObject>();
}

}  // namespace gr
