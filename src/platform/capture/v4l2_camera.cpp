/*
 * Finds Video4Linux2 cameras and turns what they send into RGBA pictures. Listing the devices
 * probes the numbered nodes and remembers which path stands behind each name; starting one looks
 * that name up, so a listing has to come first. A started stream has a thread that opens the
 * device, agrees on a format, maps the driver's buffers and converts pictures until it is told to
 * stop. The mailbox is what that thread shares with its owner: the stop request comes in through
 * it, pictures and the text of a failure go out.
 */
#include "platform/capture/v4l2_camera.h"

#include <fcntl.h>
#if GR_HAVE_LIBV4L2
#include <libv4l2.h>
#endif
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/core/app.h"

namespace gr {

namespace {

// With libv4l2 the stream goes through its wrappers, which convert any format the device has to
// RGB24; without it the device's own RGB24 or YUYV is read.
#if GR_HAVE_LIBV4L2
int dev_open(const char* path, int flags) {
    return v4l2_open(path, flags);
}
int dev_close(int fd) {
    return v4l2_close(fd);
}
int dev_ioctl(int fd, unsigned long request, void* arg) {
    return v4l2_ioctl(fd, request, arg);
}
void* dev_mmap(size_t length, int fd, int64_t offset) {
    return v4l2_mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
}
int dev_munmap(void* start, size_t length) {
    return v4l2_munmap(start, length);
}
#else
int dev_open(const char* path, int flags) {
    return ::open(path, flags);
}
int dev_close(int fd) {
    return ::close(fd);
}
int dev_ioctl(int fd, unsigned long request, void* arg) {
    return ::ioctl(fd, request, arg);
}
void* dev_mmap(size_t length, int fd, int64_t offset) {
    return ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
}
int dev_munmap(void* start, size_t length) {
    return ::munmap(start, length);
}
#endif

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A signal can interrupt the call before it has done its work, so EINTR means try again. Other
// errors go back with errno untouched for why() to explain.
int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = dev_ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

// The familiar causes get a sentence of their own and drop `what`; the rest keep it, so EINVAL
// from VIDIOC_S_FMT reads "VIDIOC_S_FMT: Invalid argument".
std::string why(const char* what, int err) {
    if (err == EBUSY) return "the device is busy (another program is using it)";
    if (err == ENODEV || err == ENXIO) return "the device was unplugged";
    if (err == ENOENT) return "the device is not there";
    if (err == EACCES || err == EPERM) return "no permission to use the device";
    return std::string(what) + ": " + std::strerror(err);
}

class V4l2Stream : public CaptureStream {
  public:
    V4l2Stream(std::string path, std::shared_ptr<FrameMailbox> out)
        : path_(std::move(path)), out_(std::move(out)) {
        // Started in the body, once path_ and out_ are set, because run() reads both straight
        // away.
        thread_ = std::thread([this] { run(); });
    }
    // The join has to come before the members go, since run() uses them. It waits for about one
    // poll timeout at the longest while the loop is idle.
    ~V4l2Stream() override {
        out_->request_stop();
        thread_.join();
    }

  private:
    // MAP_FAILED marks an entry that was never mapped, so run() can clean up after a setup that
    // stopped halfway.
    struct Buffer {
        void* start = MAP_FAILED;
        size_t length = 0;
    };

    // Owns the descriptor and the mappings, so capture() may return from anywhere without cleaning
    // up. The failure is passed on last, when the device has already been released.
    void run() {
        // Non-blocking, so that taking a buffer which is not ready gives EAGAIN instead of holding
        // the thread where it cannot see a stop request.
        const int fd = dev_open(path_.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0) return out_->fail(why(("cannot open " + path_).c_str(), errno));
        std::vector<Buffer> buffers;
        std::string failure = capture(fd, buffers);
        for (const Buffer& b : buffers)
            if (b.start != MAP_FAILED) dev_munmap(b.start, b.length);
        dev_close(fd);
        if (!failure.empty()) out_->fail(failure);
    }

    // Runs until a stop is asked for; the reason it ended otherwise.
    std::string capture(int fd, std::vector<Buffer>& buffers) {
        v4l2_capability cap{};
        if (xioctl(fd, VIDIOC_QUERYCAP, &cap) < 0) return why("VIDIOC_QUERYCAP", errno);
        // device_caps describes this node alone, while capabilities covers the whole physical
        // device, whose other nodes may do different things. The first is valid only when the flag
        // says so.
        const uint32_t caps =
            (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
            return "the device does not stream pictures";
        v4l2_format fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        fmt.fmt.pix.width = 1280;
        fmt.fmt.pix.height = 720;
        fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        fmt.fmt.pix.field = V4L2_FIELD_ANY;
        // The driver may change what it is asked for and writes its choice back into fmt. Size,
        // format and row length are therefore read from fmt afterwards and never assumed to be
        // 1280 x 720.
        if (xioctl(fd, VIDIOC_S_FMT, &fmt) < 0) return why("VIDIOC_S_FMT", errno);
        if (fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
            fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
            if (xioctl(fd, VIDIOC_S_FMT, &fmt) < 0) return why("VIDIOC_S_FMT", errno);
        }
        const uint32_t pixfmt = fmt.fmt.pix.pixelformat;
        if (pixfmt != V4L2_PIX_FMT_RGB24 && pixfmt != V4L2_PIX_FMT_YUYV)
            return "the device offers no picture format that can be read";
        const int w = static_cast<int>(fmt.fmt.pix.width), h = static_cast<int>(fmt.fmt.pix.height);
        // Bytes per pixel: RGB24 has three, YUYV packs two pixels into four bytes.
        const size_t pixel = pixfmt == V4L2_PIX_FMT_RGB24 ? 3 : 2;
        // Two neighbouring pixels share one U and one V, so an odd width would leave a pixel
        // without a partner.
        if (pixfmt == V4L2_PIX_FMT_YUYV && w % 2 != 0)
            return "the device reports an odd YUYV picture width of " + std::to_string(w);
        // Rows may be padded, so bytesperline wins when it is larger. The minimum covers a driver
        // that reports too little or zero: 1280 YUYV pixels need at least 2560 bytes.
        const size_t stride =
            std::max<size_t>(fmt.fmt.pix.bytesperline, static_cast<size_t>(w) * pixel);
        // This bound also limits the RGBA picture, to 8192 x 8192 x 4 = 268435456 bytes.
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
            return "the device reports a picture size of " + std::to_string(w) + " x " +
                   std::to_string(h);
        v4l2_requestbuffers req{};
        req.count = 4;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd, VIDIOC_REQBUFS, &req) < 0) return why("VIDIOC_REQBUFS", errno);
        if (req.count < 1) return "the device gives no capture buffers";
        // The driver may grant another number than the four asked for, so the list follows its
        // answer.
        buffers.resize(req.count);
        for (uint32_t i = 0; i < req.count; ++i) {
            v4l2_buffer b{};
            b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            b.memory = V4L2_MEMORY_MMAP;
            b.index = i;
            if (xioctl(fd, VIDIOC_QUERYBUF, &b) < 0) return why("VIDIOC_QUERYBUF", errno);
            buffers[i].length = b.length;
            buffers[i].start = dev_mmap(b.length, fd, static_cast<int64_t>(b.m.offset));
            if (buffers[i].start == MAP_FAILED) return why("mmap", errno);
            // A buffer must be queued before the driver can fill it, so all are handed over before
            // streaming starts.
            if (xioctl(fd, VIDIOC_QBUF, &b) < 0) return why("VIDIOC_QBUF", errno);
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd, VIDIOC_STREAMON, &type) < 0) return why("VIDIOC_STREAMON", errno);
        std::vector<uint8_t> rgba;
        while (!out_->stop_requested()) {
            pollfd p{fd, POLLIN, 0};
            // The timeout brings the loop back to the stop request every 100 ms even if the device
            // sends nothing.
            const int r = poll(&p, 1, 100);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return why("poll", errno);
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return "the device was unplugged";
            if (r == 0) continue;
            v4l2_buffer b{};
            b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            b.memory = V4L2_MEMORY_MMAP;
            if (xioctl(fd, VIDIOC_DQBUF, &b) < 0) {
                if (errno == EAGAIN) continue;
                return why("VIDIOC_DQBUF", errno);
            }
            // The last row needs no padding behind it. For YUYV at 1280 x 720 with a stride of
            // 2624 that is 2624 * 719 + 2560 = 1889216 bytes. A shorter picture, or one claiming
            // more than its mapping holds, is dropped before it is read.
            if (b.index < buffers.size() &&
                b.bytesused >=
                    stride * static_cast<size_t>(h - 1) + static_cast<size_t>(w) * pixel &&
                b.bytesused <= buffers[b.index].length) {
                const auto* src = static_cast<const uint8_t*>(buffers[b.index].start);
                if (pixfmt == V4L2_PIX_FMT_RGB24)
                    rgb24_to_rgba(src, w, h, stride, rgba);
                else
                    yuyv_to_rgba(src, w, h, stride, rgba);
                out_->deliver(w, h, rgba);
            }
            // Done for dropped pictures too; otherwise each would cost the driver a buffer until
            // it had none left to fill.
            if (xioctl(fd, VIDIOC_QBUF, &b) < 0) return why("VIDIOC_QBUF", errno);
        }
        xioctl(fd, VIDIOC_STREAMOFF, &type);
        return {};
    }

    std::string path_;
    std::shared_ptr<FrameMailbox> out_;
    std::thread thread_;
};

}  // namespace

void rgb24_to_rgba(const uint8_t* src, int w, int h, size_t stride, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src + stride * static_cast<size_t>(y);
        uint8_t* d = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
        }
    }
}

// Four bytes, Y0 U Y1 V, make two pixels, which is why both put calls read s[1] and s[3].
void yuyv_to_rgba(const uint8_t* src, int w, int h, size_t stride, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // BT.601 limited range, in fixed point (x256).
    auto put = [](uint8_t* d, int y, int u, int v) {
        // Adding 128 before the shift rounds to nearest. With u = v = 128, y = 16 gives 0 and y =
        // 235 gives (298 * 219 + 128) >> 8 = 255. Inputs outside the nominal range overshoot, so
        // the results are clamped.
        const int c = 298 * (y - 16), du = u - 128, dv = v - 128;
        d[0] = static_cast<uint8_t>(std::clamp((c + 409 * dv + 128) >> 8, 0, 255));
        d[1] = static_cast<uint8_t>(std::clamp((c - 100 * du - 208 * dv + 128) >> 8, 0, 255));
        d[2] = static_cast<uint8_t>(std::clamp((c + 516 * du + 128) >> 8, 0, 255));
        d[3] = 255;
    };
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src + stride * static_cast<size_t>(y);
        uint8_t* d = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x + 1 < w; x += 2, s += 4, d += 8) {
            put(d, s[0], s[1], s[3]);
            put(d + 4, s[2], s[1], s[3]);
        }
    }
}

V4l2Camera::V4l2Camera(App& app, std::string dev_dir) : app_(app), dev_dir_(std::move(dev_dir)) {}

// Looks for the words anywhere in the name regardless of case, so "Integrated Webcam" counts as
// front-facing.
bool V4l2Camera::name_says_front(const std::string& card) {
    const std::string n = lower(card);
    for (const char* word : {"front", "user", "integrated", "built-in", "facetime"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

// Rebuilds paths_ from nothing, so a name from an earlier listing can no longer be started once
// its device is gone. Numbers may have gaps; a missing node is skipped and does not end the
// search.
std::vector<CameraDeviceInfo> V4l2Camera::devices() {
    std::vector<CameraDeviceInfo> out;
    paths_.clear();
    for (int i = 0; i < 64; ++i) {
        const std::string path = dev_dir_ + "/video" + std::to_string(i);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        // The plain kernel interface is enough to ask what a device is.
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0) {
            app_.log().warn("camera: cannot open " + path + ": " + std::strerror(errno));
            continue;
        }
        v4l2_capability cap{};
        const bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
        ::close(fd);
        if (!ok) continue;
        const uint32_t caps =
            (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        // Metadata nodes of the same camera capture nothing.
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) continue;
        // The card name is a fixed array, so its length is bounded in case it fills the array
        // without a terminator.
        const std::string card(reinterpret_cast<const char*>(cap.card),
                               strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
        // The path keeps two cameras of the same model apart; without it the second would
        // overwrite the first in paths_.
        const std::string name = card + " (" + path + ")";
        paths_[name] = path;
        out.push_back({name, name_says_front(card)});
    }
    if (out.empty())
        app_.log().warn("camera: no Video4Linux2 camera in " + dev_dir_ +
                        " (no video device that captures pictures); nothing to show");
    return out;
}

// Only an unknown name fails here, with null returned. Trouble with opening or formats turns up
// later through the mailbox, because the stream's own thread does that work.
std::unique_ptr<CaptureStream> V4l2Camera::start(const std::string& device,
                                                 std::shared_ptr<FrameMailbox> out) {
    auto it = paths_.find(device);
    if (it == paths_.end()) {
        out->fail("no such camera");
        return nullptr;
    }
    return std::make_unique<V4l2Stream>(it->second, std::move(out));
}

}  // namespace gr
