/*
 * Drives the camera buttons of the full gun view and checks the component, the plane and the
 * rendered pixels. CameraView opens a row's view in a Shell and taps buttons through the input
 * system, so the path from pointer to DeviceCamera is covered too. Tests tap, wait in real time
 * for pictures from the capture thread, then look at the result. The second test keeps hold of the
 * component while the view is left and opened again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../app/shell/shell_support.h"
#include "app/app_module.h"
#include "camera/DeviceCamera.h"
#include "platform/capture/synthetic_camera.h"
#include "platform/core/input.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/render/sdl_renderer.h"

namespace gr::test {
namespace {

// The gun view of a row with the synthetic camera; its buttons are tapped as a user would.
struct CameraView {
    Shell s;
    explicit CameraView(int row) {
        s.identity_order();
        open_gun_view(*s.app, row);
        s.seconds(0.5);
    }
    DeviceCamera* cam() {
        // Looked up afresh on each call and null if there is no plane. until_pictures does not
        // check for that, so it needs the gun view to be present.
        Object* o = s.app->scene().find("CameraPlane");
        return o ? o->get<DeviceCamera>() : nullptr;
    }
    void tap(const std::string& button) {
        Object* b = s.app->scene().find(button);
        // A failed ASSERT returns from tap alone; the calling test records the failure and carries
        // on.
        ASSERT_NE(b, nullptr) << button;
        const UIRect r = b->get<RectTransform>()->screen_rect();
        const glm::vec2 c = (r.min + r.max) * 0.5f;
        Input& in = s.app->input();
        in.pointer_move(c);
        in.pointer_down(c);
        // Press and release get a frame each, and the button's effect is in place when tap
        // returns; the tests read it straight away.
        s.frames(1);
        in.pointer_up(c);
        s.frames(1);
    }
    bool until_pictures(uint64_t n) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // frontCam is empty until a camera has been turned on, so it is tested before its picture
        // count is read.
        while (!(cam()->frontCam && cam()->frontCam->pictures() >= n)) {
            if (std::chrono::steady_clock::now() > end) return false;
            s.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST(GunViewCamera, ButtonsShowEitherCameraBehindTheWeaponAndSwitchItOff) {
    CameraView v(4);
    ASSERT_NE(v.cam(), nullptr);
    auto* plane = v.cam()->object()->get<SpriteRenderer>();
    EXPECT_FALSE(plane->enabled());
    v.tap("btn_cam_rear");
    EXPECT_EQ(v.cam()->rearCamName, "Synthetic rear camera");
    ASSERT_TRUE(v.until_pictures(2));
    v.s.frames(2);
    EXPECT_TRUE(plane->enabled());
    // 0.5625 is 9 / 16, the x scale given to a 16:9 landscape picture.
    EXPECT_NEAR(plane->texture_scale.x, 0.5625f, 1e-4);

    auto r = SdlRenderer::offscreen(1280, 720);
    ASSERT_TRUE(r);
    r->draw(*v.s.app);
    // The test pattern's bars fill the corners the weapon leaves free.
    const Rgba corner = r->pixel(200, 650);
    // Compares the sum of the three colour channels. The same pixel must drop below the same limit
    // once the camera is off, which ties the brightness to the camera picture.
    EXPECT_GT(int(corner.r) + corner.g + corner.b, 60) << "the camera picture is behind the weapon";
    if (const char* out = std::getenv("GR_SCREENSHOT_DIR"))
        r->save_png(std::filesystem::path(out) / "gun_view_camera.png");

    // Switches straight from rear to front without turning off in between; frontCam must then be
    // the new device.
    v.tap("btn_cam_front");
    EXPECT_EQ(v.cam()->frontCam->device_name(), "Synthetic front camera");
    v.tap("btn_cam_off");
    EXPECT_FALSE(v.cam()->playing());
    EXPECT_FALSE(plane->enabled());
    // The renderer still holds the earlier image, so the scene is drawn again before the pixel is
    // read.
    r->draw(*v.s.app);
    const Rgba off = r->pixel(200, 650);
    EXPECT_LT(int(off.r) + off.g + off.b, 60) << "the backdrop is off";
}

TEST(GunViewCamera, LeavingTheGunViewStopsTheCamera) {
    CameraView v(4);
    v.tap("btn_cam_rear");
    ASSERT_TRUE(v.until_pictures(1));
    // Taken while the view is open, because the plane is inspected after leaving it; get() is
    // checked before the reference is used.
    Ref<DeviceCamera> cam(v.cam());
    v.s.app->send_message(v.s.app->scene().find("_init"), "btn_menu_back");
    v.s.frames(2);
    ASSERT_TRUE(cam.get());
    EXPECT_FALSE(cam->object()->active_in_hierarchy());
    EXPECT_FALSE(cam->playing());
    // Back in the gun view the backdrop is off until a button turns it on again.
    open_gun_view(*v.s.app, 4);
    v.s.seconds(0.5);
    // Read through the reference taken before leaving, so the test also expects the same component
    // to serve the reopened view.
    EXPECT_FALSE(cam->object()->get<SpriteRenderer>()->enabled());
    v.tap("btn_cam_front");
    EXPECT_TRUE(v.until_pictures(1));
}

}  // namespace
}  // namespace gr::test
