/*
 * Exercises the camera backdrop from device scan to displayed texture, first with scripted
 * synthetic devices and then with the Video4Linux2 back-end. Backdrop builds a small app with a
 * main camera, a plane and a DeviceCamera on it. The tests press its on and off methods and read
 * the plane's scale, rotation, renderer and log. Pictures come from a capture thread, so tests
 * that need them step frames against a wall-clock deadline. The last test feeds hand-made pixel
 * buffers straight to the converters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "camera/DeviceCamera.h"
#include "camera/camera_module.h"
#include "platform/capture/synthetic_camera.h"
#include "platform/capture/v4l2_camera.h"
#include "platform/core/camera.h"
#include "platform/core/sprite.h"
#include "support/temp_dir.h"

namespace gr::test {
namespace {

// A screen with an orthographic main camera and the backdrop plane, on a synthetic back-end
// with the given devices.
struct Backdrop {
    // The raw pointers below are borrowed from the app's scene and services and are valid while
    // app lives.
    std::unique_ptr<App> app;
    Object* plane = nullptr;
    DeviceCamera* cam = nullptr;
    SyntheticCamera* devices = nullptr;

    explicit Backdrop(std::vector<SyntheticDevice> d = SyntheticCamera::standard(), int w = 1280,
                      int h = 720, float ortho = 5.0f, glm::vec2 plane_size = {10, 10}) {
        AppConfig cfg;
        cfg.width = w;
        cfg.height = h;
        cfg.modules.push_back(register_camera_classes);
        app = std::make_unique<App>(std::move(cfg));
        // The back-end is registered before the component is added and before the first frame, so
        // no camera code runs without one.
        auto be = std::make_shared<SyntheticCamera>(*app, std::move(d));
        devices = be.get();
        app->set_service<CaptureBackend>(be);
        Object* mc = app->scene().create("Main Camera");
        // Orthographic size is half the visible height: size 5 shows 10 units from top to bottom.
        mc->add<Camera>()->size = ortho;
        mc->set_local_position({0, 0, -10});
        plane = app->scene().create("CameraPlane");
        auto* r = plane->add<SpriteRenderer>();
        r->size = plane_size;
        // Starts disabled, so that a test seeing it enabled knows a camera button did it.
        r->set_enabled(false);
        cam = plane->add<DeviceCamera>();
        // One frame lets the component do its start-up work; the scale test reads the plane
        // directly after construction.
        app->run_frames(1);
    }
    SpriteRenderer* renderer() { return plane->get<SpriteRenderer>(); }
    // Frames until the condition holds, for at most a few seconds of real time: pictures come
    // from the capture thread at its own pace.
    bool frames_until(const std::function<bool()>& done, double real_seconds = 5.0) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            app->run_frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Matches a fragment anywhere in a log line, so tests depend on the telling words and not on
    // the full wording.
    bool logged(const std::string& part) const {
        for (const auto& l : app->log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Defaults to a small landscape picture at 60 frames a second, which keeps the waiting short.
SyntheticDevice device(std::string name, bool front, int w = 320, int h = 180) {
    SyntheticDevice d;
    d.name = std::move(name);
    d.front_facing = front;
    d.width = w;
    d.height = h;
    d.fps = 60;
    return d;
}

TEST(DeviceCamera, PlaneCoversTheScreenCroppingTheLongerSide) {
    struct Case {
        int w, h;
        float ortho;
        glm::vec2 plane;
        float scale;
    };
    // 16:9 at size 5 with a 10 x 10 plane: the width decides (17.78 / 10); a portrait screen
    // is decided by its height (10 / 10); a wide plane on 4:3 by the height again.
    const Case cases[] = {{1280, 720, 5, {10, 10}, 1.7778f},
                          {720, 1280, 5, {10, 10}, 1.0f},
                          {1024, 768, 4, {20, 5}, 1.6f}};
    // The expected scale is the larger of screen width / plane width and screen height / plane
    // height. In the third case size 4 shows 8 units of height and 10.67 of width, so a 20 x 5
    // plane needs 0.53 across but 1.6 down, and 1.6 wins.
    for (const Case& c : cases) {
        Backdrop b(std::vector<SyntheticDevice>{}, c.w, c.h, c.ortho, c.plane);
        EXPECT_NEAR(b.plane->local_scale().x, c.scale, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(b.plane->local_scale().y, c.scale, 1e-3) << c.w << "x" << c.h;
        // Depth is left alone; the cover scale applies to x and y.
        EXPECT_FLOAT_EQ(b.plane->local_scale().z, 1.0f);
    }
}

TEST(DeviceCamera, ScanTakesTheLastDeviceOfEachFacing) {
    Backdrop b({device("rear A", false), device("front A", true), device("rear B", false)});
    // The names are filled in by the time this call returns, with no frame in between. "rear B"
    // replaces "rear A" because it comes later in the list.
    b.cam->turnOnRearCamera();
    EXPECT_EQ(b.cam->rearCamName, "rear B");
    EXPECT_EQ(b.cam->frontCamName, "front A");
    // Despite its name, frontCam holds whichever camera was turned on last, here the rear one.
    ASSERT_TRUE(b.cam->frontCam);
    EXPECT_EQ(b.cam->frontCam->device_name(), "rear B");
    EXPECT_TRUE(b.renderer()->enabled());
}

TEST(DeviceCamera, WithoutAFrontCameraTheFrontButtonOnlyEnablesThePlane) {
    Backdrop b({device("rear only", false)});
    b.cam->turnOnFrontCamera();
    EXPECT_EQ(b.cam->frontCamName, "");
    EXPECT_EQ(b.cam->rearCamName, "rear only");
    EXPECT_TRUE(b.renderer()->enabled());
    // The scan still records the rear camera, but with no front name to open no texture is made,
    // so the enabled plane has no sprite.
    EXPECT_FALSE(b.cam->frontCam);
    EXPECT_EQ(b.renderer()->sprite, nullptr);
    EXPECT_TRUE(b.logged("no such camera"));
}

TEST(DeviceCamera, TextureScaleSquaresALandscapePictureOnly) {
    struct Case {
        int w, h;
        glm::vec2 scale;
    };
    // A landscape picture gets height / width as its x scale: 720 / 1280 = 0.5625. Portrait and
    // square pictures keep 1, so 480 x 640 is not scaled the other way.
    const Case cases[] = {{1280, 720, {0.5625f, 1}}, {480, 640, {1, 1}}, {400, 400, {1, 1}}};
    for (const Case& c : cases) {
        Backdrop b({device("cam", false, c.w, c.h)});
        b.cam->turnOnRearCamera();
        // The width is 0 until a picture has come, as the fault test below also relies on, so the
        // true size must be awaited before the scale means anything.
        ASSERT_TRUE(b.frames_until([&] { return b.cam->frontCam->width() >= 100; }));
        // Gives the component further frames in which to carry the new size over to the renderer.
        b.app->run_frames(2);
        EXPECT_NEAR(b.renderer()->texture_scale.x, c.scale.x, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(b.renderer()->texture_scale.y, c.scale.y, 1e-4);
        EXPECT_TRUE(b.cam->playing());
        EXPECT_EQ(b.renderer()->sprite, b.cam->frontCam->sprite());
    }
}

TEST(DeviceCamera, PlaneTurnsAgainstTheReportedRotation) {
    SyntheticDevice d = device("turned", false);
    d.rotation = 90;
    Backdrop b({d});
    b.cam->turnOnRearCamera();
    // A reported rotation of 90 turns the plane by -90, which reads back as 270. No frame is run
    // after the call, so the turn has to be applied inside turnOnRearCamera.
    EXPECT_NEAR(b.plane->local_euler().z, 270.0f, 1e-3);
}

TEST(DeviceCamera, PicturesKeepArrivingIntoTheSameTextureUntilOff) {
    Backdrop b({device("cam", false)});
    b.cam->turnOnRearCamera();
    // Several pictures are awaited so that the sprite comparison below covers updates and not just
    // the first upload.
    ASSERT_TRUE(b.frames_until([&] { return b.cam->frontCam->pictures() >= 3; }));
    const auto sprite = b.cam->frontCam->sprite();
    EXPECT_EQ(b.renderer()->sprite, sprite);
    b.cam->turnOFF();
    EXPECT_FALSE(b.cam->playing());
    EXPECT_FALSE(b.renderer()->enabled());
    // The count is read after the stop. At 60 frames a second the 50 ms sleep spans about three
    // picture periods, so a capture thread still running would have delivered, and the frames on
    // either side would pick that up.
    const uint64_t seen = b.cam->frontCam->pictures();
    b.app->run_frames(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    b.app->run_frames(2);
    EXPECT_EQ(b.cam->frontCam->pictures(), seen) << "no picture after the stop";
}

TEST(DeviceCamera, FaultsGiveOneLogLineAndLeaveThePlaneAsItWas) {
    struct Case {
        SyntheticDevice::Fault fault;
        const char* line;
    };
    const Case cases[] = {{SyntheticDevice::Fault::busy, "busy"},
                          {SyntheticDevice::Fault::unsupported, "no picture format"},
                          {SyntheticDevice::Fault::unplug, "unplugged"}};
    for (const Case& c : cases) {
        // The device is rebuilt for each case, so neither a fault nor a log line carries over to
        // the next.
        SyntheticDevice d = device("faulty", false);
        d.fault = c.fault;
        d.frames_before_unplug = 2;
        Backdrop b({d});
        b.cam->turnOnRearCamera();
        // The fault may surface some frames after the button press, so the test waits for
        // playing() to turn false instead of checking at once.
        ASSERT_TRUE(b.frames_until([&] { return !b.cam->playing(); })) << c.line;
        // Extra frames after the failure give a message repeated per frame the chance to show up
        // in the count below.
        b.app->run_frames(5);
        int lines = 0;
        for (const auto& l : b.app->log().lines())
            if (l.find("camera 'faulty'") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << c.line;
        EXPECT_TRUE(b.logged(c.line)) << c.line;
        // The plane stays on with the camera's texture (the last picture, if any came).
        EXPECT_TRUE(b.renderer()->enabled()) << c.line;
        EXPECT_EQ(b.renderer()->sprite, b.cam->frontCam->sprite());
        // Width above zero means a picture arrived. That is expected of the unplugged device,
        // which is set to deliver two frames first; the busy and unsupported ones fail before any
        // picture.
        EXPECT_EQ(b.cam->frontCam->width() > 0, c.fault == SyntheticDevice::Fault::unplug);
        // Switching off afterwards is harmless.
        b.cam->turnOFF();
        EXPECT_FALSE(b.renderer()->enabled());
    }
}

TEST(DeviceCamera, HidingTheViewLetsGoOfTheCamera) {
    Backdrop b({device("cam", false)});
    b.cam->turnOnRearCamera();
    ASSERT_TRUE(b.frames_until([&] { return b.cam->frontCam->pictures() >= 1; }));
    // The camera must be released by the deactivation itself: playing() is checked with no frame
    // in between.
    b.plane->set_active(false);
    EXPECT_FALSE(b.cam->playing());
    // Showing the plane again does not resume the picture; the renderer stays disabled until a
    // button is pressed.
    b.plane->set_active(true);
    EXPECT_FALSE(b.renderer()->enabled());
    // And a camera can be turned on again.
    b.cam->turnOnRearCamera();
    EXPECT_TRUE(b.frames_until([&] { return b.cam->frontCam->pictures() >= 1; }));
}

TEST(V4l2Camera, NoDevicesGivesTheClearMessage) {
    Backdrop b(std::vector<SyntheticDevice>{});
    auto v4l2 = std::make_shared<V4l2Camera>(*b.app);
    // Replaces the synthetic back-end set by Backdrop, so the component's next scan goes to the
    // real devices.
    b.app->set_service<CaptureBackend>(v4l2);
    const auto list = v4l2->devices();
    bool any_video = false;
    // What this test can expect depends on the machine, so it looks for device nodes itself, from
    // video0 to video63, and picks the branch by that.
    for (int i = 0; i < 64; ++i)
        any_video = any_video || std::filesystem::exists("/dev/video" + std::to_string(i));
    if (!any_video) {
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(b.logged("no Video4Linux2 camera"));
        b.cam->turnOnRearCamera();
        EXPECT_TRUE(b.renderer()->enabled());
        EXPECT_FALSE(b.cam->frontCam);
        return;
    }
    // Whatever cameras exist are opened: a picture comes, or one clear reason why not.
    b.cam->turnOnRearCamera();
    // If no device counted as rear-facing, the rear button opened nothing, so the front one is
    // tried before giving up.
    if (!b.cam->frontCam) b.cam->turnOnFrontCamera();
    ASSERT_TRUE(b.cam->frontCam);
    EXPECT_TRUE(
        b.frames_until([&] { return b.cam->frontCam->pictures() > 0 || !b.cam->playing(); }, 10.0));
    b.cam->turnOFF();
}

// Nodes named like cameras that are none (a plain file, a pipe, a folder) are passed over, and
// the scan ends in the same clear line as an empty /dev.
TEST(V4l2Camera, NodesThatAreNoCamerasAreSkippedWithTheClearMessage) {
    TempDir dir("v4l2");
    dir.write("video0", "not a device");
    // Opening a pipe for reading normally blocks until a writer appears, so a scan that opened it
    // that way would hang here.
    ASSERT_EQ(::mkfifo((dir.path / "video1").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.path / "video2");
    Backdrop b(std::vector<SyntheticDevice>{});
    auto v4l2 = std::make_shared<V4l2Camera>(*b.app, dir.path.string());
    b.app->set_service<CaptureBackend>(v4l2);
    b.cam->turnOnRearCamera();
    EXPECT_TRUE(b.logged("no Video4Linux2 camera in " + dir.path.string()));
    // The folder is expected to fail at the open itself and to get its own line besides the
    // closing summary.
    EXPECT_TRUE(b.logged("cannot open " + (dir.path / "video2").string()));
    EXPECT_TRUE(b.renderer()->enabled());
    EXPECT_FALSE(b.cam->frontCam);
    // A name the scan did not list is refused by the back-end itself.
    CameraTexture t(*b.app, "Ghost (/dev/video9)");
    // Goes to the back-end without DeviceCamera and its scan. The refusal is awaited over frames,
    // as it need not be visible when play() returns.
    t.play();
    EXPECT_TRUE(b.frames_until([&] { return !t.is_playing(); }));
    EXPECT_TRUE(b.logged("no such camera"));
}

TEST(V4l2Camera, FacingComesFromTheDeviceName) {
    // The match works on parts of the name: built-in laptop camera names count as front, while a
    // plug-in webcam's does not.
    EXPECT_TRUE(V4l2Camera::name_says_front("Integrated Camera: Integrated C"));
    EXPECT_TRUE(V4l2Camera::name_says_front("FaceTime HD Camera"));
    EXPECT_FALSE(V4l2Camera::name_says_front("HD Pro Webcam C920"));
}

// A 4 x 2 YUYV picture with row padding: the first pair pure red, the second pure blue, the second
// row black and white. Each output pixel must come from its own luma and its pair's chroma.
TEST(V4l2Camera, YuyvAndRgb24PicturesConvertToRgba) {
    const size_t stride = 4 * 2 + 4;  // four pixels of two bytes, four bytes of padding
    // BT.601 limited range: red (81, 90, 240), blue (41, 240, 110).
    const std::vector<uint8_t> yuyv = {81,   90,   81,   240,  41,   240,  41,   110,
                                       0xEE, 0xEE, 0xEE, 0xEE, 16,   128,  16,   128,
                                       235,  128,  235,  128,  0xEE, 0xEE, 0xEE, 0xEE};
    std::vector<uint8_t> rgba;
    // Each four bytes are Y, U, Y, V for two pixels. Rows start 12 bytes apart, not 8, and the
    // 0xEE filler would show up as wrong colours in row 1 if the stride were ignored.
    yuyv_to_rgba(yuyv.data(), 4, 2, stride, rgba);
    ASSERT_EQ(rgba.size(), 4u * 2u * 4u);
    struct Want {
        int x, y, r, g, b;
    };
    for (const Want& w : {Want{0, 0, 255, 0, 0}, Want{1, 0, 255, 0, 0}, Want{2, 0, 0, 0, 255},
                          Want{3, 0, 0, 0, 255}, Want{0, 1, 0, 0, 0}, Want{1, 1, 0, 0, 0},
                          Want{2, 1, 255, 255, 255}, Want{3, 1, 255, 255, 255}}) {
        // Output rows have no padding: pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
        const uint8_t* p = &rgba[(static_cast<size_t>(w.y) * 4 + static_cast<size_t>(w.x)) * 4];
        SCOPED_TRACE("pixel " + std::to_string(w.x) + "," + std::to_string(w.y));
        // The tolerance covers rounding. For red, 1.164 * (81 - 16) + 1.596 * (240 - 128) gives
        // about 254.4 where 255 is wanted.
        EXPECT_NEAR(p[0], w.r, 3);
        EXPECT_NEAR(p[1], w.g, 3);
        EXPECT_NEAR(p[2], w.b, 3);
        EXPECT_EQ(p[3], 255);
    }
    const std::vector<uint8_t> rgb = {1, 2, 3, 4,  5,  6,  0xEE, 0xEE,
                                      7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    // Reuses the vector that still holds 32 bytes from above. The full comparison therefore also
    // checks that the converter sets the size to 16, skips two padding bytes per row and fills
    // alpha with 255.
    rgb24_to_rgba(rgb.data(), 2, 2, 8, rgba);
    EXPECT_EQ(rgba,
              (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
}

}  // namespace
}  // namespace gr::test
