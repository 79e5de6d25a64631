/*
 * Registers the camera backdrop's one component class with the App.
 */
#include "camera/camera_module.h"

#include "camera/DeviceCamera.h"

namespace gr {

void register_camera_classes(App& app) {
    app.register_class<DeviceCamera>();
}

}  // namespace gr
