#pragma once
#include <memory>
#include <string>

#include "platform/capture/capture.h"
#include "platform/core/app.h"

namespace gr {

class SpriteRenderer;

// The live camera picture behind the weapon. It sits on a flat textured plane: on its first
// frame it scales the plane to cover the screen, and the gun view's three camera buttons show
// the front camera, the rear camera, or switch the backdrop off.
class DeviceCamera : public Behaviour {
  public:
    GR_COMPONENT(DeviceCamera)
    static void describe(ClassBuilder<DeviceCamera>& c);

    // The running camera texture; the same field serves either camera.
    std::shared_ptr<CameraTexture> frontCam;
    // Device names found by the last device scan (empty: no such camera).
    std::string frontCamName, rearCamName;

    void start() override;
    void on_disable() override;
    void on_destroy() override;

    void turnOnFrontCamera();
    void turnOnRearCamera();
    void turnOFF();

    // Whether the camera texture is running (for state dumps and tests).
    bool playing() const { return frontCam && frontCam->is_playing(); }

  private:
    void scan_devices();
    void turn_on(const std::string& name);
    Routine size_wait();
    SpriteRenderer* plane() const;
};

}  // namespace gr
