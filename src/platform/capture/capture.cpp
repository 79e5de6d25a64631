/*
 * Carries camera pictures from a capture thread to the main thread and onto a texture, and picks
 * the camera back-end. The thread calls deliver or fail on the mailbox, which posts one job to the
 * App; that job takes the newest picture and the failure under the lock and passes them to on_main
 * with the lock released. CameraTexture makes a new mailbox for each play, swaps arriving pictures
 * into its image, and clears the callback before it ends a stream.
 */
#include "platform/capture/capture.h"

#include "platform/capture/synthetic_camera.h"
#if !GR_WEB
#include "platform/capture/v4l2_camera.h"
#endif
#include "platform/core/app.h"
#include "platform/core/live_image.h"

namespace gr {

void FrameMailbox::deliver(int w, int h, std::vector<uint8_t>& rgba) {
    {
        Lock lock(mutex_);
        // The caller's picture becomes newest_ and the caller gets the spare buffer. A picture
        // that was still unread becomes the next spare, so its memory is used again.
        newest_.swap(rgba);
        rgba.swap(spare_);
        w_ = w;
        h_ = h;
        fresh_ = true;
    }
    wake();
}

void FrameMailbox::fail(std::string reason) {
    {
        Lock lock(mutex_);
        if (failure_.empty()) failure_ = std::move(reason);
    }
    wake();
}

void FrameMailbox::wake() {
    {
        Lock lock(mutex_);
        // One queued job serves however many deliveries come before it runs, since it reads what
        // is newest then. It clears posted_ under the same lock, so a later delivery posts again.
        if (posted_) return;
        posted_ = true;
    }
    // Held weakly, so a queued job does not keep a mailbox alive after its owners let go; the late
    // job then does nothing.
    std::weak_ptr<FrameMailbox> weak = weak_from_this();
    app_.post([weak] {
        auto self = weak.lock();
        if (!self) return;
        Arrival a;
        std::vector<uint8_t> picture;
        {
            Lock lock(self->mutex_);
            self->posted_ = false;
            if (self->fresh_) {
                picture.swap(self->newest_);
                a.has_picture = true;
                a.width = self->w_;
                a.height = self->h_;
                self->fresh_ = false;
            }
            a.failure = std::exchange(self->failure_, {});
        }
        a.rgba = &picture;
        // A copy: the receiver may let go of the mailbox's callback while it runs.
        if (auto fn = self->on_main) fn(a);
        // The buffer goes back for the thread to fill again.
        Lock lock(self->mutex_);
        if (self->spare_.empty()) self->spare_.swap(picture);
    });
}

CameraTexture::CameraTexture(App& app, std::string device)
    : app_(app), device_(std::move(device)), image_(std::make_shared<LiveImage>()) {
    sprite_ = live_sprite(image_, "camera:" + device_);
}

CameraTexture::~CameraTexture() {
    stop();
}

int CameraTexture::width() const {
    return image_->width();
}
int CameraTexture::height() const {
    return image_->height();
}

void CameraTexture::play() {
    if (playing_) return;
    failure_.clear();
    mailbox_ = std::make_shared<FrameMailbox>(app_);
    mailbox_->on_main = [this](FrameMailbox::Arrival& a) { arrived(a); };
    playing_ = true;
    stream_ = capture(app_).start(device_, mailbox_);
}

void CameraTexture::stop() {
    if (mailbox_) {
        // Cleared first: the callback captures this object, and a job already queued could
        // otherwise still call it.
        mailbox_->on_main = nullptr;
        mailbox_->request_stop();
    }
    stream_.reset();  // joins the capture thread
    mailbox_.reset();
    playing_ = false;
}

void CameraTexture::arrived(FrameMailbox::Arrival& a) {
    if (a.has_picture && a.width > 0 && a.height > 0) {
        image_->swap_in(a.width, a.height, *a.rgba);
        ++pictures_;
    }
    rotation_ = mailbox_ ? mailbox_->rotation() : rotation_;
    if (!a.failure.empty()) {
        failure_ = a.failure;
        app_.log().warn("camera '" + device_ + "': " + failure_);
        // The last picture stays on the texture; the stream is over.
        if (mailbox_) mailbox_->on_main = nullptr;
        if (mailbox_) mailbox_->request_stop();
        stream_.reset();
        mailbox_.reset();
        playing_ = false;
    }
}

CaptureBackend& capture(App& app) {
    if (auto* b = app.service<CaptureBackend>()) return *b;
    return app.set_service<CaptureBackend>(std::make_shared<SyntheticCamera>(app));
}

bool install_capture(App& app, const std::string& kind) {
    if (kind == "synthetic") {
        app.set_service<CaptureBackend>(std::make_shared<SyntheticCamera>(app));
        return true;
    }
#if !GR_WEB
    // The web build's cameras are the page's (getUserMedia).
    if (kind == "v4l2") {
        app.set_service<CaptureBackend>(std::make_shared<V4l2Camera>(app));
        return true;
    }
#endif
    return false;
}

}  // namespace gr
