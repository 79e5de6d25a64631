#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/capture/capture.h"

namespace gr {

// The machine's Video4Linux2 cameras, read through libv4l2, which turns whatever the device
// sends (YUYV, MJPEG and the rest) into RGB. Each capture runs on a thread of its own.
class V4l2Camera : public CaptureBackend {
  public:
    explicit V4l2Camera(App& app, std::string dev_dir = "/dev");

    std::string name() const override { return "v4l2"; }
    // Every /dev/videoN that captures pictures. Linux does not say which way a camera faces;
    // one whose name calls it a front, user-facing or built-in camera counts as front-facing.
    std::vector<CameraDeviceInfo> devices() override;
    std::unique_ptr<CaptureStream> start(const std::string& device,
                                         std::shared_ptr<FrameMailbox> out) override;

    static bool name_says_front(const std::string& card);

  private:
    App& app_;
    std::string dev_dir_;
    std::map<std::string, std::string> paths_;  // device name -> /dev/videoN
};

}  // namespace gr
