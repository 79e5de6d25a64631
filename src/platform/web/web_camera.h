#pragma once
// The cameras in the web build: the page's getUserMedia, a rear ("environment") and a front
// ("user") camera. Starting one asks the page (camera_start); the page's pictures arrive through
// gr_camera_frame and go to the stream that runs, as a capture thread's would.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/capture/capture.h"

namespace gr {

class WebCamera : public CaptureBackend {
  public:
    std::string name() const override { return "web"; }
    std::vector<CameraDeviceInfo> devices() override;
    std::unique_ptr<CaptureStream> start(const std::string& device,
                                         std::shared_ptr<FrameMailbox> out) override;
    // A picture from the page: w * h RGBA pixels.
    void picture(int w, int h, std::vector<uint8_t>& rgba);
    // The page could not start the camera, or it stopped (no permission, none there, unplugged).
    void failed(const std::string& reason);

  private:
    std::weak_ptr<FrameMailbox> running_;
};

// Installs the page's cameras as the App's capture back-end.
WebCamera& install_web_camera(App& app);

}  // namespace gr
