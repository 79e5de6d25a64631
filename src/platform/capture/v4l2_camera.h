#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/capture/capture.h"

namespace gr {

// The machine's Video4Linux2 cameras. Built with libv4l2, the pictures go through it, which turns
// whatever the device sends (YUYV, MJPEG and the rest) into RGB; built without it, the device's
// own RGB24 or YUYV is read and any other format gives a clear failure. Each capture runs on a
// thread of its own.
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

// One picture of `w` x `h` pixels, `stride` bytes a row, to RGBA (resizing `rgba`).
void rgb24_to_rgba(const uint8_t* src, int w, int h, size_t stride, std::vector<uint8_t>& rgba);
// YUYV (4:2:2, BT.601 limited range); `w` is even.
void yuyv_to_rgba(const uint8_t* src, int w, int h, size_t stride, std::vector<uint8_t>& rgba);

}  // namespace gr
