/*
 * Connects the page's camera to the engine's capture streams. start keeps a weak reference to the
 * mailbox while the returned stream shares ownership of it; picture and failed lock that reference
 * on each call, so whatever arrives after the mailbox is gone or told to stop is dropped.
 */
#include "platform/web/web_camera.h"

#include "platform/core/app.h"
#include "platform/web/imports.h"

namespace gr {

namespace {
constexpr const char* kRear = "rear camera";
constexpr const char* kFront = "front camera";

class WebStream : public CaptureStream {
  public:
    explicit WebStream(std::shared_ptr<FrameMailbox> out) : out_(std::move(out)) {}
    ~WebStream() override {
        // Marks the mailbox before telling the page, so a late picture is already refused.
        out_->request_stop();
        gr_import_camera_stop();
    }

  private:
    std::shared_ptr<FrameMailbox> out_;
};
}  // namespace

std::vector<CameraDeviceInfo> WebCamera::devices() {
    return {{kRear, false}, {kFront, true}};
}

std::unique_ptr<CaptureStream> WebCamera::start(const std::string& device,
                                                std::shared_ptr<FrameMailbox> out) {
    if (device != kRear && device != kFront) {
        out->fail("no such camera in the browser");
        return nullptr;
    }
    // Set before the page is asked, and before out is moved from below.
    running_ = out;
    gr_import_camera_start(device == kFront ? 1 : 0);
    return std::make_unique<WebStream>(std::move(out));
}

void WebCamera::picture(int w, int h, std::vector<uint8_t>& rgba) {
    auto out = running_.lock();
    // A 640x480 picture must hold exactly 1228800 bytes; other lengths are dropped.
    if (!out || out->stop_requested() || w <= 0 || h <= 0 ||
        rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return;
    out->deliver(w, h, rgba);
}

void WebCamera::failed(const std::string& reason) {
    if (auto out = running_.lock(); out && !out->stop_requested())
        out->fail(reason.empty() ? "the browser gave no picture" : reason);
}

WebCamera& install_web_camera(App& app) {
    return static_cast<WebCamera&>(app.set_service<CaptureBackend>(std::make_shared<WebCamera>()));
}

}  // namespace gr
