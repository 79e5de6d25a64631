/*
 * Shows a live camera picture on a sprite plane that start() scales to cover the screen. The
 * camera buttons rescan the devices and pass a name to turn_on(), which replaces the one running
 * camera and starts a routine that waits for real picture sizes before it sets the texture scale.
 * Switching off, hiding and destroying the component each stop the camera.
 */
#include "camera/DeviceCamera.h"

#include "platform/core/camera.h"
#include "platform/core/sprite.h"

namespace gr {

void DeviceCamera::describe(ClassBuilder<DeviceCamera>& c) {
    GR_FIELDS(c, frontCamName, rearCamName);
    GR_HANDLERS(c, turnOnFrontCamera, turnOnRearCamera, turnOFF);
}

SpriteRenderer* DeviceCamera::plane() const {
    return object()->get<SpriteRenderer>();
}

void DeviceCamera::start() {
    SpriteRenderer* r = plane();
    if (!r) return;
    Object& o = *object();
    // At local scale 1 the lossy scale holds just what the parents add, so w and h are the plane's
    // size before its own scaling.
    o.set_local_scale(glm::vec3(1.0f));
    const glm::vec3 lossy = o.lossy_scale();
    const glm::vec2 size = r->world_size();
    const float w = size.x * lossy.x, h = size.y * lossy.y;
    Camera* cam = app().main_camera();
    if (!cam || !(w > 0) || !(h > 0)) return;
    // The camera's size is half the visible height. Size 5 on a 1920 x 1080 screen shows 10 by
    // about 17.8 units; a 10 x 10 plane then needs 1.78 across and 1 upwards, and the larger
    // factor serves both so that no edge stays bare.
    const float visible_h = 2.0f * cam->size;
    const float visible_w = visible_h / static_cast<float>(app().screen_height()) *
                            static_cast<float>(app().screen_width());
    const float sx = visible_w / w;
    o.set_local_scale(glm::vec3(sx, 1.0f, 1.0f));
    float s = visible_h / h;
    if (s < sx) s = sx;
    o.set_local_scale(glm::vec3(s, s, o.local_scale().z));
}

void DeviceCamera::scan_devices() {
    // Among several cameras facing the same way, the last one listed wins.
    for (const CameraDeviceInfo& d : capture(app()).devices()) {
        if (d.front_facing)
            frontCamName = d.name;
        else
            rearCamName = d.name;
    }
}

void DeviceCamera::turnOnFrontCamera() {
    scan_devices();
    turn_on(frontCamName);
}

void DeviceCamera::turnOnRearCamera() {
    scan_devices();
    turn_on(rearCamName);
}

void DeviceCamera::turn_on(const std::string& name) {
    SpriteRenderer* r = plane();
    if (r) r->set_enabled(true);
    if (name.empty()) {
        app().log().info("camera: no such camera on this device; the backdrop keeps its picture");
        return;
    }
    // One camera at a time: the one shown before lets go of its device.
    if (frontCam) frontCam->stop();
    frontCam = std::make_shared<CameraTexture>(app(), name);
    if (r) r->sprite = frontCam->sprite();
    frontCam->play();
    // A wait left over from the previous camera must not go on beside the new one.
    stop_routine("size_wait");
    start_routine("size_wait", size_wait());
    object()->set_local_euler(
        glm::vec3(0.0f, 0.0f, -static_cast<float>(frontCam->video_rotation_angle())));
}

Routine DeviceCamera::size_wait() {
    const std::shared_ptr<CameraTexture> cam = frontCam;
    // Sizes mean nothing before the first pictures. A camera that ended without one (busy,
    // unplugged, unreadable) will never have them.
    while (cam->width() < 100) {
        if (!cam->is_playing()) co_return;
        co_await next_frame();
    }
    // For 640 x 480 the horizontal scale is 480 / 640 = 0.75, which covers 480 of the 640 columns,
    // as many as there are rows.
    if (cam->width() > cam->height())
        if (SpriteRenderer* r = plane())
            r->texture_scale = glm::vec2(
                static_cast<float>(cam->height()) / static_cast<float>(cam->width()), 1.0f);
}

void DeviceCamera::turnOFF() {
    if (frontCam && frontCam->is_playing()) frontCam->stop();
    if (SpriteRenderer* r = plane()) r->set_enabled(false);
}

// Leaving the gun view lets go of the camera: a hidden backdrop has no reason to hold it.
void DeviceCamera::on_disable() {
    turnOFF();
}

void DeviceCamera::on_destroy() {
    if (frontCam) frontCam->stop();
}

}  // namespace gr
