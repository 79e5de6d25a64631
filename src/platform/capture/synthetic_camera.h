#pragma once
#include <string>
#include <vector>

#include "platform/capture/capture.h"

namespace gr {

// A camera that films a moving test pattern, on a capture thread of its own like a real one.
// Tests and headless runs use it; its faults stand for those of real hardware.
struct SyntheticDevice {
    std::string name;
    bool front_facing = false;
    int width = 1280, height = 720;
    int rotation = 0;  // the video rotation angle it reports, degrees
    double fps = 30.0;
    enum class Fault {
        none,
        busy,         // another program holds it: no picture at all
        unplug,       // gone after `frames_before_unplug` pictures
        unsupported,  // offers no picture format we can read
    } fault = Fault::none;
    int frames_before_unplug = 3;
};

class SyntheticCamera : public CaptureBackend {
  public:
    explicit SyntheticCamera(App& app, std::vector<SyntheticDevice> devices = standard());
    // A rear camera, then a front one, both 1280 x 720.
    static std::vector<SyntheticDevice> standard();

    std::string name() const override { return "synthetic"; }
    std::vector<CameraDeviceInfo> devices() override;
    std::unique_ptr<CaptureStream> start(const std::string& device,
                                         std::shared_ptr<FrameMailbox> out) override;
    void set_devices(std::vector<SyntheticDevice> d) { devices_ = std::move(d); }

    // The test pattern's picture number n, w x h, RGBA.
    static void paint(int w, int h, uint64_t n, bool front, std::vector<uint8_t>& rgba);

  private:
    std::vector<SyntheticDevice> devices_;
};

}  // namespace gr
