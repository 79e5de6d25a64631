/*
 * Produces a moving test pattern as camera pictures at each device's own rate, with optional
 * faults. start finds the device by name and builds a stream, whose constructor delivers the first
 * picture itself when no fault is set. Later pictures come from run on a separate thread or, in a
 * one-thread build, from a step that posts itself again to the App. Both keep the same schedule
 * and report a fault through the mailbox's fail; the destructor ends whichever is in use.
 */
#include "platform/capture/synthetic_camera.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#if !GR_ONE_THREAD
#include <thread>
#endif

#include "platform/core/app.h"

namespace gr {

namespace {

class SyntheticStream : public CaptureStream {
  public:
    SyntheticStream(SyntheticDevice d, std::shared_ptr<FrameMailbox> out)
        : device_(std::move(d)), out_(std::move(out)) {
        // The first picture is there at once, so that a scripted run that turns the camera on
        // sees it on its next frame however fast its frames go; the rest come at the camera's
        // own pace.
        if (device_.fault == SyntheticDevice::Fault::none) {
            SyntheticCamera::paint(device_.width, device_.height, 0, device_.front_facing, buffer_);
            out_->deliver(device_.width, device_.height, buffer_);
            first_ = 1;
        }
#if GR_ONE_THREAD
        // One thread: the pictures come at the hand-over step of the frames that pass their time.
        tick(out_, device_, buffer_, first_, alive_);
#else
        // Started last, because run uses buffer_ and first_ without a lock and needs the values
        // set above.
        thread_ = std::thread([this] { run(); });
#endif
    }
    ~SyntheticStream() override {
        // Must come before the join, since run leaves its loop only on this flag or a fault. The
        // one-thread build has nothing to join and clears alive_ instead.
        out_->request_stop();
#if GR_ONE_THREAD
        *alive_ = false;
#else
        thread_.join();
#endif
    }

  private:
#if GR_ONE_THREAD
    struct Pace {
        std::chrono::steady_clock::time_point next;
        uint64_t n = 0;
        bool failed = false;
    };
    // The step outlives this call, so it shares or copies what it needs. `buffer` is the
    // exception, a reference to the stream's member, which is why the step checks `alive` before
    // anything else.
    static void tick(std::shared_ptr<FrameMailbox> out, const SyntheticDevice& d,
                     std::vector<uint8_t>& buffer, uint64_t first, std::shared_ptr<bool> alive) {
        using clock = std::chrono::steady_clock;
        // The rate is held to at least 1 a second, so an fps of 0 cannot divide by zero; 30 gives
        // about 33.3 ms.
        const auto period = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(1.0 / std::max(1.0, d.fps)));
        auto pace = std::make_shared<Pace>();
        pace->next = clock::now() + (first ? period : clock::duration::zero());
        pace->n = first;
        auto step = std::make_shared<std::function<void()>>();
        // A step that owned itself would never be freed. The posted job holds the strong
        // reference, so the step goes away once a job ends without posting another.
        std::weak_ptr<std::function<void()>> self = step;
        *step = [out, d, &buffer, alive, pace, period, self] {
            if (!*alive || out->stop_requested()) return;
            if (d.fault == SyntheticDevice::Fault::busy) {
                return out->fail("the device is busy (another program is using it)");
            }
            if (d.fault == SyntheticDevice::Fault::unsupported) {
                return out->fail("the device offers no picture format that can be read");
            }
            // At most one picture a step, however many periods have passed. `next` moves on by
            // whole periods, so lateness does not shift the schedule.
            if (clock::now() >= pace->next) {
                if (d.fault == SyntheticDevice::Fault::unplug &&
                    pace->n >= static_cast<uint64_t>(d.frames_before_unplug))
                    return out->fail("the device was unplugged");
                SyntheticCamera::paint(d.width, d.height, pace->n, d.front_facing, buffer);
                out->deliver(d.width, d.height, buffer);
                ++pace->n;
                pace->next += period;
            }
            out->app().post([s = self.lock()] { (*s)(); });
        };
        out->app().post([step] { (*step)(); });
    }
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
#endif
#if !GR_ONE_THREAD
    void run() {
        using clock = std::chrono::steady_clock;
        if (device_.fault == SyntheticDevice::Fault::busy) {
            out_->fail("the device is busy (another program is using it)");
            return;
        }
        if (device_.fault == SyntheticDevice::Fault::unsupported) {
            out_->fail("the device offers no picture format that can be read");
            return;
        }
        const auto period = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(1.0 / std::max(1.0, device_.fps)));
        std::vector<uint8_t>& buffer = buffer_;
        auto next = clock::now() + (first_ ? period : clock::duration::zero());
        for (uint64_t n = first_; !out_->stop_requested(); ++n) {
            // With frames_before_unplug = 3, pictures 0, 1 and 2 are delivered and the check at n
            // = 3 ends the stream.
            if (device_.fault == SyntheticDevice::Fault::unplug &&
                n >= static_cast<uint64_t>(device_.frames_before_unplug)) {
                out_->fail("the device was unplugged");
                return;
            }
            SyntheticCamera::paint(device_.width, device_.height, n, device_.front_facing, buffer);
            out_->deliver(device_.width, device_.height, buffer);
            // Counted from the planned time, not the present one, so the average rate holds; a
            // late thread skips the sleep until it has caught up.
            next += period;
            // Short sleeps so that a stop is answered within a few milliseconds.
            while (!out_->stop_requested() && clock::now() < next)
                std::this_thread::sleep_for(
                    std::min<clock::duration>(next - clock::now(), std::chrono::milliseconds(5)));
        }
    }

#endif

    SyntheticDevice device_;
    std::shared_ptr<FrameMailbox> out_;
    std::vector<uint8_t> buffer_;
    uint64_t first_ = 0;  // pictures delivered before the thread started
#if !GR_ONE_THREAD
    std::thread thread_;
#endif
};

}  // namespace

SyntheticCamera::SyntheticCamera(App& app, std::vector<SyntheticDevice> devices)
    : devices_(std::move(devices)) {
    (void)app;
}

std::vector<SyntheticDevice> SyntheticCamera::standard() {
    SyntheticDevice rear;
    rear.name = "Synthetic rear camera";
    SyntheticDevice front;
    front.name = "Synthetic front camera";
    front.front_facing = true;
    return {rear, front};
}

std::vector<CameraDeviceInfo> SyntheticCamera::devices() {
    std::vector<CameraDeviceInfo> out;
    for (const auto& d : devices_) out.push_back({d.name, d.front_facing});
    return out;
}

std::unique_ptr<CaptureStream> SyntheticCamera::start(const std::string& device,
                                                      std::shared_ptr<FrameMailbox> out) {
    for (const auto& d : devices_)
        if (d.name == device) {
            // Known before the first picture, as a platform reports it with the device.
            out->set_rotation(d.rotation);
            return std::make_unique<SyntheticStream>(d, std::move(out));
        }
    out->fail("no such camera");
    return nullptr;
}

void SyntheticCamera::paint(int w, int h, uint64_t n, bool front, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Seven colour bars over a dim gradient; a bright band sweeps across once every four
    // seconds at 30 pictures a second, so that a frozen picture shows at a glance. The front
    // camera's bars run the other way.
    static const uint8_t bars[7][3] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                                       {191, 0, 191},   {191, 0, 0},   {0, 0, 191}};
    // With w = 1280, picture 60 puts the band at x = 640 and picture 120 brings it back to 0.
    // Multiplying before dividing keeps the band moving when w is less than 120.
    const int sweep = static_cast<int>((n * static_cast<uint64_t>(std::max(1, w))) / 120 %
                                       static_cast<uint64_t>(std::max(1, w)));
    const int band = std::max(2, w / 40);
    const int bar_rows = h * 2 / 3;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            if (y < bar_rows) {
                // Gives 0 to 6: with w = 1280, x = 1279 gives 8953 / 1280 = 6, so the index stays
                // inside the table.
                int b = x * 7 / std::max(1, w);
                if (front) b = 6 - b;
                p[0] = bars[b][0];
                p[1] = bars[b][1];
                p[2] = bars[b][2];
            } else {
                // A grey ramp with a checker of 1/16 of the height below the bars.
                const int cell = std::max(1, h / 16);
                const bool dark = ((x / cell) + (y / cell)) % 2 == 0;
                // At most 199 + 50 = 249, which still fits in a byte.
                const uint8_t v = static_cast<uint8_t>(x * 200 / std::max(1, w) + (dark ? 20 : 50));
                p[0] = p[1] = p[2] = v;
            }
            if (x >= sweep && x < sweep + band) {
                // Without the limit, 191 + 110 = 301 would wrap to 45 and the band would turn
                // dark.
                p[0] = static_cast<uint8_t>(std::min(255, p[0] + 110));
                p[1] = static_cast<uint8_t>(std::min(255, p[1] + 110));
                p[2] = static_cast<uint8_t>(std::min(255, p[2] + 110));
            }
            p[3] = 255;
        }
    }
}

}  // namespace gr
