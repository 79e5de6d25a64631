/*
 * Copies the shared flag to the camera each late update, with mir as its sign: -1 mirrored, 1
 * otherwise.
 */
#include "app/mirror.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace gr {

void mirror::late_update() {
    const bool m = shared<mirror>().mirorBool;
    mir = m ? -1.0f : 1.0f;
    if (auto* cam = object()->get<Camera>()) cam->mirror = m;
}

}  // namespace gr
