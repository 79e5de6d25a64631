// Whatever is held when Back leaves the gun view stays behind with that weapon: the next
// weapon starts with no finger down, no tool button inside or pressed and no request pending.
#include <functional>

#include "app/_drag.h"
#include "app/_toolScript_ButtonsReflection.h"
#include "app/app_module.h"
#include "rev_fixture.h"

namespace gr::test {
namespace {

// Gives the screen point at the middle of tool button n, so that a test can press it through the
// pointer input as a finger would. The lookup is used unchecked, so call this only while a gun
// view that has the button is open.
glm::vec2 widget_centre(Rev& r, int n) {
    return r.find("btn_gun_meny_" + std::to_string(n))
        ->get<RectTransform>()
        ->screen_rect()
        .center();
}

// A point of the gun view's empty ground, away from the weapon and the panels.
glm::vec2 empty_ground(Rev& r) {
    return {static_cast<float>(r.app().screen_width()) * 0.5f,
            static_cast<float>(r.app().screen_height()) * 0.93f};
}

// Counts the plain shot sound. The callers rely on sounds() handing over just what was played
// since the last call, so each call here also starts a new count.
int shots(Rev& r) {
    return Rev::count(r.sounds(), "Pucanj");
}

// Each case runs the same path: a new rig of row 8, something held on it, Back, the finger lifted
// outside the gun view, then row 9 opened. The second weapon is checked first by its state flags
// and then by what real presses on it do, since a flag the list does not name could still show up
// as a stray shot.
TEST(RevolverCarryOver, WhatIsHeldWhenBackLeavesStaysWithThatWeapon) {
    struct Case {
        const char* what;
        std::function<void(Rev&)> hold;
    };
    // Builds a step that puts a finger on a part and leaves it there: there is no pointer_up,
    // because Back has to arrive in the middle of the press. The position is worked out when the
    // step runs, as the rig does not exist yet while the table is built.
    auto press = [](const char* part) {
        return [part](Rev& r) {
            r.app().input().pointer_move(r.screen_of(part));
            r.app().input().pointer_down(r.screen_of(part));
            r.s.frames(2);
        };
    };
    // The same for a tool button, again left pressed.
    auto button = [](int n) {
        return [n](Rev& r) {
            r.app().input().pointer_move(widget_centre(r, n));
            r.app().input().pointer_down(widget_centre(r, n));
            r.s.frames(2);
        };
    };
    const Case cases[] = {
        {"the hammer", press("Oroz")},
        {"the trigger", press("trigger")},
        {"the latch", press("otvarac")},
        {"a cartridge half dragged",
         [](Rev& r) {
             r.open_latch();
             const glm::vec2 from = r.screen_of("metakdummy");
             r.app().input().pointer_down(from);
             // One frame between press and move lets the cartridge take the finger before it is
             // pulled away.
             r.s.frames(1);
             r.app().input().pointer_move(from + glm::vec2(-120, -40));
             r.s.frames(2);
         }},
        {"the ejector rod mid-stroke",
         [](Rev& r) {
             r.open_latch();
             // Two spent casings (2) and a live round (1) give the rod something to push out. Only
             // TouchBegan follows, so the stroke is never ended by the test.
             r.load({2, 2, 1, 0, 0, 0});
             r.msg("ejector", "TouchBegan");
         }},
        {"the open cylinder",
         [](Rev& r) {
             r.open_latch();
             r.msg("barel3d", "TouchBegan");
         }},
        {"the view being dragged",
         [](Rev& r) {
             r.app().input().pointer_move(empty_ground(r));
             r.app().input().pointer_down(empty_ground(r));
             r.s.frames(2);
         }},
        {"the fire button", button(1)},
        {"the reload button", button(2)},
        {"the cartridge button", button(5)},
        {"the moon clip button", button(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rev r(8);
        c.hold(r);
        r.app().input().back_key();
        r.s.frames(2);
        ASSERT_EQ(r.find("skripta"), nullptr) << "Back left the gun view";
        // The release comes when the weapon is already gone, so its parts cannot be counted on to
        // see it; the state they share must be cleared some other way before row 9 is used.
        r.app().input().pointer_up(r.app().input().pointer_position());
        r.s.frames(2);
        open_gun_view(r.app(), 9);
        r.wait(0.8);

        // Nothing of the last weapon is held or pending.
        EXPECT_FALSE(r.app().shared<DragObjRev>().prstDole);
        EXPECT_FALSE(r.app().shared<chamber3d>().prstDole);
        EXPECT_FALSE(r.bt().prstDole);
        EXPECT_FALSE(r.lock().prstDole);
        EXPECT_FALSE(r.app().shared<gunempty>().prstDole);
        EXPECT_FALSE(r.app().shared<gunempty>().ejecting);
        EXPECT_FALSE(r.app().shared<_drag>().prstDole);
        EXPECT_FALSE(r.g().emptytrig || r.g().metakplustrig || r.g().moontrig);
        // Not every number from 1 to 9 needs to have a button in this view, so absent ones are
        // passed over.
        for (int n = 1; n <= 9; ++n)
            if (Object* b = r.find("btn_gun_meny_" + std::to_string(n))) {
                EXPECT_FALSE(b->get<_toolScript_ButtonsReflection>()->isInside) << n;
            }

        // A press on the empty ground fires nothing; the fire button fires.
        r.load({1, 1, 1, 1, 1, 1});
        // Throws away the sounds of opening and loading, so that the counts below belong to the
        // two presses alone.
        r.sounds();
        r.app().input().pointer_move(empty_ground(r));
        r.app().input().pointer_down(empty_ground(r));
        r.wait(0.4);
        r.app().input().pointer_up(empty_ground(r));
        r.wait(0.3);
        EXPECT_EQ(shots(r), 0) << "a press on the ground fired";
        r.app().input().pointer_move(widget_centre(r, 1));
        r.app().input().pointer_down(widget_centre(r, 1));
        r.wait(0.1);
        r.app().input().pointer_up(widget_centre(r, 1));
        r.wait(0.4);
        EXPECT_GE(shots(r), 1) << "the fire button did not fire";
    }
}

}  // namespace
}  // namespace gr::test
