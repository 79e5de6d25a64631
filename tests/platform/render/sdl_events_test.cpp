/*
 * Feeds hand-built SDL events through translate() into an App that has no window, then checks the
 * input state, screen size and quit flag that result. The path is always the same: a helper fills
 * in an SDL_Event, send() passes it on with the shared PointerMapping, and frame() steps the App
 * so that Input shows the outcome. Window requests, the new screen size and the quit flag are read
 * straight after send(), without a step. The controller test instead takes its events from SDL's
 * own queue, fed by a virtual joystick.
 */
#include <gtest/gtest.h>

#include "platform/core/app.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/render/sdl_events.h"

namespace gr::test {
namespace {

// Positions are in window units with y down, as SDL reports them. The default which of 0 stands
// for an ordinary mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                       Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Unlike the mouse, a finger's x and y are fractions of the window from 0 to 1. The touch device
// is the same for all, so fingers differ by id alone.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}
SDL_Event window_event(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// A 400 x 300 window on a high-density display: 800 x 600 drawable pixels.
struct Events : ::testing::Test {
    // The App's size has to equal the drawable size given to map below, because positions are
    // scaled to drawable pixels and flipped against that height.
    App app{[] {
        AppConfig c;
        c.width = 800;
        c.height = 600;
        return c;
    }()};
    // Window size first, then drawable size, so one window unit is two pixels on both axes.
    // translate() also keeps the opened controllers in here, so the same object must serve a whole
    // test.
    PointerMapping map{400, 300, 800, 600};
    WindowRequest send(const SDL_Event& e) { return translate(e, app, map); }
    Input& in() { return app.input(); }
    void frame() { app.step(1.0 / 60.0); }
};

TEST_F(Events, MouseIsThePrimaryPointerInDrawablePixelsWithYUp) {
    send(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20));
    frame();
    EXPECT_TRUE(in().button_went_down());
    EXPECT_TRUE(in().button_held());
    // (10, 20) doubles to (20, 40), and counting y from the bottom gives 600 - 40 = 560.
    EXPECT_EQ(in().pointer_position(), glm::vec2(20, 600 - 40));
    send(mouse_motion(200, 150));
    frame();
    EXPECT_EQ(in().pointer_position(), glm::vec2(400, 300));
    EXPECT_EQ(in().touch(0).phase, TouchPhase::moved);
    send(mouse_button(SDL_MOUSEBUTTONUP, 399, 0));
    frame();
    EXPECT_TRUE(in().button_went_up());
    EXPECT_FALSE(in().button_held());
    // The release brings its own position without a motion event before it: 399 doubles to 798,
    // and row 0 becomes 600, the full height rather than 599.
    EXPECT_EQ(in().pointer_position(), glm::vec2(798, 600));
}

TEST_F(Events, OtherButtonsAndMiceMadeUpFromFingersAreIgnored) {
    send(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
    // SDL can also report a touch as a mouse event marked with this id. Accepting it would count
    // one finger twice, as finger and as mouse.
    send(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    send(mouse_motion(50, 50, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_FALSE(in().button_held());
    EXPECT_EQ(in().pointer_position(), glm::vec2(0, 0));
}

TEST_F(Events, FirstFingerIsThePrimaryPointerUntilItLifts) {
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    frame();
    EXPECT_TRUE(in().button_held());
    EXPECT_EQ(in().touch_count(), 1);
    // 0.25 * 800 = 200 across; 0.75 * 600 = 450 down from the top, which is 600 - 450 = 150 up
    // from the bottom.
    EXPECT_EQ(in().pointer_position(), glm::vec2(200, 150));
    // A second finger neither moves nor ends the press.
    send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    send(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    send(finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    frame();
    EXPECT_TRUE(in().button_held());
    EXPECT_EQ(in().pointer_position(), glm::vec2(200, 150));
    send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(in().pointer_position(), glm::vec2(400, 300));
    send(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    frame();
    EXPECT_FALSE(in().button_held());
    // Then the next finger down takes over.
    send(finger(SDL_FINGERDOWN, 8, 0.0f, 0.0f));
    frame();
    EXPECT_TRUE(in().button_held());
    // Finger 8 was ignored while 7 was down, yet it leads now, so being passed over once does not
    // exclude an id. The top left corner maps to (0, 600).
    EXPECT_EQ(in().pointer_position(), glm::vec2(0, 600));
}

TEST_F(Events, WheelKeysQuitAndFullScreen) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-number y stays unset, so the 1.5 can only come from preciseY.
    wheel.wheel.preciseY = 1.5f;
    send(wheel);
    frame();
    EXPECT_FLOAT_EQ(in().scroll_delta(), 1.5f);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    send(wheel);
    frame();
    // The flipped direction negates the amount. Scrolling lasts one frame: had the first 1.5 been
    // carried over, the sum here would be 0.
    EXPECT_FLOAT_EQ(in().scroll_delta(), -1.5f);

    for (SDL_Scancode back : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        send(key(back));
        frame();
        EXPECT_TRUE(in().back_pressed()) << back;
    }
    send(key(SDL_SCANCODE_ESCAPE, 1));
    frame();
    EXPECT_FALSE(in().back_pressed()) << "a held key repeating is not another Back";
    EXPECT_EQ(send(key(SDL_SCANCODE_F11)), WindowRequest::toggle_fullscreen);
    EXPECT_EQ(send(key(SDL_SCANCODE_A)), WindowRequest::none);

    // Checked before the quit event to show that the Back presses above did not ask the App to
    // quit.
    EXPECT_FALSE(app.quit_requested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(app.quit_requested());
}

TEST_F(Events, ResizeSetsTheScreenToTheNewDrawableSize) {
    EXPECT_EQ(send(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 250)),
              WindowRequest::size_changed);
    // The new size arrives in window units and keeps the 2 to 1 density of the mapping: 500 x 250
    // becomes 1000 x 500.
    EXPECT_EQ(app.screen_width(), 1000);
    EXPECT_EQ(app.screen_height(), 500);
    send(mouse_button(SDL_MOUSEBUTTONDOWN, 250, 0));
    frame();
    // The flip must use the new height. With the old one, a click on the top row would give 600
    // instead of 500.
    EXPECT_EQ(in().pointer_position(), glm::vec2(500, 500));
}

TEST_F(Events, LeavingTheWindowLeavesTheWidgetUnderThePointer) {
    Object* cv = app.scene().create("Canvas");
    cv->add<Canvas>();
    Object* b = app.scene().create("button", cv);
    auto* rt = b->add<RectTransform>();
    // Anchors at opposite corners with no size_delta stretch the button over the whole canvas, so
    // a pointer anywhere in the window is over it.
    rt->anchor_min = {0, 0};
    rt->anchor_max = {1, 1};
    rt->size_delta = {0, 0};
    b->add<UIImage>();
    auto* button = b->add<UIButton>();
    send(mouse_motion(100, 100));
    frame();
    EXPECT_TRUE(button->hovered());
    EXPECT_TRUE(in().pointer_over_ui());
    // The event has no position, and the last one, (200, 400), still lies within the button. Hover
    // therefore has to end because of the event itself.
    send(window_event(SDL_WINDOWEVENT_LEAVE));
    frame();
    EXPECT_FALSE(button->hovered());
}

}  // namespace
}  // namespace gr::test

namespace gr::test {
namespace {

SDL_Event key_up(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// Keys reach the App by name, held from down to up; the system's repeats change nothing.
TEST_F(Events, KeysAreHeldByNameFromDownToUp) {
    std::vector<std::string> seen;
    in().add_key_listener(
        [&](const std::string& k, bool down) { seen.push_back((down ? "+" : "-") + k); });
    send(key(SDL_SCANCODE_SPACE));
    send(key(SDL_SCANCODE_1));
    frame();
    // Asked for as "Space" here and "space" below: the case of a name does not matter, and
    // listeners get the lower-case form.
    EXPECT_TRUE(in().key_held("Space"));
    EXPECT_TRUE(in().key_went_down("space"));
    send(key(SDL_SCANCODE_SPACE, 1));
    frame();
    EXPECT_TRUE(in().key_held("space"));
    EXPECT_FALSE(in().key_went_down("space"));
    send(key_up(SDL_SCANCODE_SPACE));
    frame();
    EXPECT_FALSE(in().key_held("space"));
    EXPECT_TRUE(in().key_held("1"));
    // Three entries exactly: the repeat added no second "+space", and "1" is still down, so it has
    // no "-1".
    EXPECT_EQ(seen, (std::vector<std::string>{"+space", "+1", "-space"}));
}

// A controller made with SDL's virtual joystick: its buttons and triggers arrive as held keys,
// and unplugging it lets go of what it held.
TEST_F(Events, AGameControllerGivesButtonsAndTriggersAsKeys) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Values set on a virtual joystick become events only at an update, so that comes first. The
    // queue is emptied before the single step, which then sees the changes together.
    auto drain = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) send(e);
        frame();
    };
    drain();
    ASSERT_EQ(map.pads.size(), 1u) << "the controller is opened when it appears";
    // pads is keyed by instance id, while index is a device index that serves only to detach the
    // joystick at the end.
    SDL_Joystick* j = SDL_JoystickFromInstanceID(map.pads.begin()->first);
    ASSERT_TRUE(j);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    // A virtual trigger's axis runs over the whole range, which SDL maps to 0 .. 32767.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    drain();
    EXPECT_TRUE(in().key_held("pad_a"));
    EXPECT_TRUE(in().key_held("pad_righttrigger"));
    // Half-way back is still held; a trigger let go is up.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -8768);  // 12000
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
    // The trigger now reads about (-8768 + 32768) / 2 = 12000 of 32767, which still counts as
    // held.
    drain();
    EXPECT_FALSE(in().key_held("pad_a"));
    EXPECT_TRUE(in().key_held("pad_righttrigger"));
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    drain();
    EXPECT_FALSE(in().key_held("pad_righttrigger"));
    EXPECT_TRUE(in().key_held("pad_dpleft"));
    // The D-pad button is still down here and is not released first, so only the removal can let
    // go of it. j must not be used after this.
    SDL_JoystickDetachVirtual(index);
    drain();
    EXPECT_TRUE(map.pads.empty());
    EXPECT_FALSE(in().key_held("pad_dpleft")) << "an unplugged controller holds nothing";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace gr::test
