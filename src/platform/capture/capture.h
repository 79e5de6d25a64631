#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/threads.h"

namespace gr {

class App;
class LiveImage;

// A camera the platform lists: its name (what the game turns on) and which way it faces.
struct CameraDeviceInfo {
    std::string name;
    bool front_facing = false;
};

// Where a capture thread leaves its pictures for the main thread. Only the newest picture is
// kept: a main thread that falls behind skips pictures rather than queueing them, and a frame
// never waits for the camera.
class FrameMailbox : public std::enable_shared_from_this<FrameMailbox> {
  public:
    explicit FrameMailbox(App& app) : app_(app) {}

    // Capture thread. `rgba` (w * h * 4 bytes) is taken and a spare buffer handed back.
    void deliver(int w, int h, std::vector<uint8_t>& rgba);
    // The stream has ended for this reason (busy, unplugged, unsupported picture format).
    void fail(std::string reason);
    void set_rotation(int degrees) { rotation_ = degrees; }
    bool stop_requested() const { return stop_.load(); }
    void request_stop() { stop_ = true; }

    // Main thread: called at the hand-over step with whatever arrived.
    struct Arrival {
        bool has_picture = false;
        int width = 0, height = 0;
        std::vector<uint8_t>* rgba = nullptr;  // swap it out; it is handed back to the thread
        std::string failure;
    };
    std::function<void(Arrival&)> on_main;
    int rotation() const { return rotation_.load(); }
    App& app() const { return app_; }

  private:
    void wake();
    App& app_;
    Mutex mutex_;
    bool posted_ = false;
    bool fresh_ = false;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> newest_, spare_;
    std::string failure_;
    std::atomic<bool> stop_{false};
    std::atomic<int> rotation_{0};
};

// One running capture; destroying it stops the capture thread and waits for it.
class CaptureStream {
  public:
    virtual ~CaptureStream() = default;
};

// A source of cameras: the Video4Linux2 devices of the machine, or a synthetic test pattern.
class CaptureBackend {
  public:
    virtual ~CaptureBackend() = default;
    virtual std::string name() const = 0;
    // In the order the platform lists them.
    virtual std::vector<CameraDeviceInfo> devices() = 0;
    // Starts capturing on a thread of the stream's own; pictures and the reason the stream ends
    // come through `out`. Null when the device cannot even be tried (then `out` says why).
    virtual std::unique_ptr<CaptureStream> start(const std::string& device,
                                                 std::shared_ptr<FrameMailbox> out) = 0;
};

// A device camera's picture as a texture, as the game sees it: made for a device name, then
// played and stopped; its size is that of the last picture (0 before the first).
class CameraTexture {
  public:
    CameraTexture(App& app, std::string device);
    ~CameraTexture();
    CameraTexture(const CameraTexture&) = delete;
    CameraTexture& operator=(const CameraTexture&) = delete;

    const std::string& device_name() const { return device_; }
    void play();
    void stop();
    bool is_playing() const { return playing_; }
    int width() const;
    int height() const;
    // Degrees the picture must be turned to stand upright (the platform's report).
    int video_rotation_angle() const { return mailbox_ ? mailbox_->rotation() : rotation_; }
    // Draws the newest picture; the same texture is updated in place as pictures arrive.
    std::shared_ptr<const Sprite> sprite() const { return sprite_; }
    // Why the capture ended, if it did.
    const std::string& failure() const { return failure_; }
    uint64_t pictures() const { return pictures_; }

  private:
    void arrived(FrameMailbox::Arrival& a);
    App& app_;
    std::string device_;
    std::shared_ptr<LiveImage> image_;
    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<FrameMailbox> mailbox_;
    std::unique_ptr<CaptureStream> stream_;
    bool playing_ = false;
    int rotation_ = 0;
    uint64_t pictures_ = 0;
    std::string failure_;
};

// The App's camera back-end: the installed one, else a synthetic one with a rear and a front
// camera (tests and headless runs need no hardware).
CaptureBackend& capture(App& app);
// Installs a back-end ("synthetic" or "v4l2"); false for an unknown name.
bool install_capture(App& app, const std::string& kind);

}  // namespace gr
