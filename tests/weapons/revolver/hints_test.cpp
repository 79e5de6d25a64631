// Hint choice, the hint markers the controller and the latch show, and the rain placement.
#include "rev_fixture.h"

namespace gr::test {
namespace {

// Checks the choice alone, without a rig. Some cases differ in one input to pin down what decides
// between two rules: rules 2 and 3 part on whether the gate chamber is full, and 8 and 9 on
// whether the cylinder or gate is open.
TEST(RevolverHints, RuleSelection) {
    struct Case {
        const char* name;
        HintInputs in;
        int rule;
        const char* state;
        HintSpot spot;
    };
    // open, cocked, half, gate-full, live, occupied, counter
    const Case cases[] = {
        {"single action down, gate closed, nothing live",
         {false, false, false, false, 0, 0, 0},
         1,
         "HelpDown",
         HintSpot::gate},
        {"closed and empty double action",
         {false, false, false, false, 0, 3, 0},
         1,
         "HelpDown",
         HintSpot::gate},
        {"cocked, live, gate chamber full",
         {false, true, false, true, 2, 2, 0},
         2,
         "HelpInv",
         HintSpot::barrel},
        {"cocked, live, gate chamber empty",
         {false, true, false, false, 2, 2, 0},
         3,
         "HelpInv",
         HintSpot::unchanged},
        {"open and cocked with the counter above 0",
         {true, true, false, false, 0, 0, 1},
         4,
         "HelpUp",
         HintSpot::gate},
        {"half cock, gate chamber full, room left",
         {false, false, true, true, 3, 4, 0},
         5,
         "HelpDown",
         HintSpot::barrel},
        {"half cock, full of casings",
         {true, false, true, true, 0, 6, 0},
         6,
         "HelpEmpty",
         HintSpot::empty},
        {"cocked, closed, only casings",
         {false, true, false, false, 0, 2, 0},
         13,
         "HelpDown",
         HintSpot::gate},
        {"half cock, full, closed",
         {false, false, true, true, 6, 6, 0},
         8,
         "HelpCurve",
         HintSpot::hammer},
        {"half cock, full, open", {true, false, true, true, 6, 6, 0}, 9, "HelpUp", HintSpot::gate},
        {"half cock, gate chamber empty, gate closed",
         {false, false, true, false, 2, 2, 0},
         10,
         "HelpDown",
         HintSpot::gate},
        {"half cock, gate open, gate chamber empty",
         {true, false, true, false, 0, 0, 0},
         11,
         "HelpBullet",
         HintSpot::bullet},
        {"six occupied", {true, false, false, false, 6, 6, 0}, 12, "HelpCurve", HintSpot::hammer},
        {"open, nothing live",
         {true, false, false, false, 0, 2, 0},
         14,
         "HelpCurve",
         HintSpot::hammer},
        {"open, some live",
         {true, false, false, false, 2, 3, 0},
         15,
         "HelpCurve",
         HintSpot::hammer},
    };
    for (const auto& c : cases) {
        const HintChoice h = choose_hint(c.in);
        // The rule number is compared too, because state and spot do not identify a rule: 1, 10
        // and 13 all give HelpDown at the gate, and 12, 14 and 15 all give HelpCurve at the
        // hammer.
        EXPECT_EQ(h.rule, c.rule) << c.name;
        EXPECT_EQ(h.state, c.state) << c.name;
        EXPECT_EQ(h.spot, c.spot) << c.name;
    }
}

// Looks among the direct children of the parent only. A marker already being destroyed does not
// count as shown, and a missing parent gives null just like a missing marker, so a null result
// alone does not prove that the parent exists.
Object* marker_under(Rev& r, const std::string& parent, const std::string& name) {
    Object* p = r.find(parent);
    if (!p) return nullptr;
    for (Object* c : p->children())
        if (c->name() == name && !c->destroying()) return c;
    return nullptr;
}

// Brings a real rig into the state of a rule, then pokes a part that cannot do its work there,
// such as a cartridge offered to a closed cylinder. The marker must show the animation state of
// that rule and stand at its spot.
TEST(RevolverHints, ControllerHintAtTheRuleSpot) {
    struct Case {
        const char* name;
        int row;
        bool half, open;
        const char* poke_part;
        const char* poke;
        const char* state;
    };
    const Case cases[] = {
        {"single action, hammer down, gate closed, nothing live", 12, false, false, "trigger",
         "TouchBegan", "HelpDown"},
        {"single action, half cock, gate open, gate chamber empty", 12, true, true, "trigger",
         "TouchBegan", "HelpBullet"},
        {"double action, closed and empty: refused cartridge", 8, false, false, "metakdummy",
         "DodajMetak", "HelpDown"},
    };
    for (const auto& c : cases) {
        Rev r(c.row);
        r.app().shared<showTips>().tipsOn = true;
        if (c.half) {
            r.msg("Oroz", "TouchBegan");
            r.msg("Oroz", "TouchEnded");
        }
        if (c.open) r.open_latch();
        // Leaves time for the cocking and opening to finish, so that the marker found later comes
        // from the poke.
        r.wait(0.6);
        r.msg(c.poke_part, c.poke);
        // Short enough to catch the hint while helpAnimRun is still up; half a second later the
        // flag must be down again.
        r.wait(0.06);
        Object* m = marker_under(r, "HintAnchor", "HelpMeS(Clone)");
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(rev::find_descendant(m, "touch_to_empty-chamber")
                      ->get<AnimController>()
                      ->current_state(),
                  c.state)
            << c.name;
        // Of the three cases only HelpBullet belongs at the bullet spot; both HelpDown cases
        // belong at the gate, as in the rule table.
        const glm::vec2 want =
            std::string(c.state) == "HelpBullet" ? r.ctl()->helpBullet : r.ctl()->helpGate;
        EXPECT_NEAR(m->local_position().x, want.x, 1e-4) << c.name;
        EXPECT_NEAR(m->local_position().y, want.y, 1e-4) << c.name;
        EXPECT_FLOAT_EQ(m->local_scale().x, 2.0f);
        EXPECT_TRUE(r.g().helpAnimRun) << c.name;
        r.wait(0.5);
        EXPECT_FALSE(r.g().helpAnimRun) << c.name;
        r.msg(c.poke_part, "TouchEnded");
    }
}

// Sends the same refused cartridge as the double-action case above but leaves tipsOn as the
// fixture starts it, so this also holds the default to being off.
TEST(RevolverHints, TipsOffShowNoControllerHint) {
    Rev r(8);
    r.msg("metakdummy", "DodajMetak");
    r.wait(0.1);
    EXPECT_EQ(marker_under(r, "HintAnchor", "HelpMeS(Clone)"), nullptr);
    EXPECT_FALSE(r.g().helpAnimRun);
}

// The latch has its own hint, with its own limit, and it is expected here without tipsOn being
// set. The marker's name depends on the weapon, hence one row for each kind.
TEST(RevolverHints, LatchHintOnOpeningALoadedCylinderAtMostThreeTimes) {
    struct Case {
        int row;
        const char* marker;
    };
    for (const Case c : {Case{8, "HelpMe(Clone)"}, Case{12, "HelpMeS(Clone)"}}) {
        Rev r(c.row);
        // An empty cylinder: no hint.
        r.open_latch();
        r.wait(0.4);
        EXPECT_EQ(marker_under(r, "EmptObj", c.marker), nullptr) << c.row;
        // Closes the cylinder again before loading, so that each round below begins with an
        // opening. The empty opening must not use up one of the three hints.
        r.open_latch();
        r.load({1, 0, 0, 0, 0, 0});
        int shown = 0;
        for (int i = 0; i < 5; ++i) {
            r.open_latch();
            r.wait(0.35);
            shown += marker_under(r, "EmptObj", c.marker) != nullptr;
            // Waits for the marker to go away before the next round; one left over would be
            // counted a second time. Five openings with a limit of three then give 3.
            r.wait(1.8);
            r.open_latch();
        }
        EXPECT_EQ(shown, 3) << c.row;
    }
}

// An entry without a position means that only the angles change and the rain stays where it is.
// Ejecting tips the rain about x and the end of it brings x back to 0: for the other kind on a
// wide screen the angles go from (10, 335, 0) to (0, 335, 0).
TEST(RevolverRain, PlacementTables) {
    using V = glm::vec3;
    struct Case {
        RainMoment m;
        RainKind k;
        bool wide;
        V angles;
        bool has_pos;
        V pos;
    };
    const Case cases[] = {
        {RainMoment::enabled, RainKind::serpa, true, V(0, 16, 0), true, V(2.07f, 1.77f, -15.32f)},
        {RainMoment::enabled, RainKind::serpa, false, V(0, 352, 0), true, V(-1.28f, 0.89f, -10)},
        {RainMoment::enabled, RainKind::single, false, V(0, 342, 0), true,
         V(-3.28f, 0.12f, -15.21f)},
        {RainMoment::first_frame, RainKind::other, true, V(0, 29.63f, 0), true,
         V(-9.67f, -3.7f, -5)},
        {RainMoment::first_frame, RainKind::other, false, V(0, 342.06f, 0), true,
         V(-3.55f, 0.03f, -15.3f)},
        {RainMoment::barrel_pos, RainKind::single, true, V(0, 335, 0), true, V(-1.94f, 0, -14.26f)},
        {RainMoment::eject_start, RainKind::other, true, V(10, 335, 0), false, V(0)},
        {RainMoment::eject_start, RainKind::single, false, V(5.5f, 342.06f, 0), true,
         V(-3.55f, -1, -15.3f)},
        {RainMoment::eject_end, RainKind::other, true, V(0, 335, 0), false, V(0)},
        {RainMoment::eject_end, RainKind::serpa, false, V(0, 352, 0), true, V(-1.28f, 0.89f, -10)},
    };
    for (const auto& c : cases) {
        const RainPose p = rain_pose(c.m, c.k, c.wide);
        EXPECT_EQ(p.angles, c.angles)
            << static_cast<int>(c.m) << " " << static_cast<int>(c.k) << " " << c.wide;
        // Stops the test here if the two disagree, because the position is read through the
        // optional just below.
        ASSERT_EQ(p.position.has_value(), c.has_pos);
        if (c.has_pos) {
            EXPECT_EQ(*p.position, c.pos);
        }
    }
    // 16:9 is about 1.78 and counts as wide, while 3:2 is 1.5 and does not.
    EXPECT_TRUE(rev::wide_screen(16.0f / 9.0f));
    EXPECT_FALSE(rev::wide_screen(1.5f));
    EXPECT_FALSE(rev::wide_screen(1.55f));  // a single-precision 1.55 is a little below 1.55
}

// Checks that the table reaches the scene: 1920 by 1080 is wide and 1500 by 1000 is narrow, and
// the expected yaw and x are those of the serpa entries for the enabled moment in the table above.
// The screen size goes to the fixture at construction, so it is known before the rain holder is
// placed.
TEST(RevolverRain, WideAndNarrowScreensPlaceTheRainHolder) {
    struct Case {
        int w, h;
        float yaw, x;
    };
    for (const Case c : {Case{1920, 1080, 16.0f, 2.07f}, Case{1500, 1000, 352.0f, -1.28f}}) {
        Rev r(9, c.w, c.h);
        Object* rain = r.find("RainGO");
        ASSERT_NE(rain, nullptr);
        EXPECT_NEAR(rain->local_euler().y, c.yaw, 1e-3) << c.w;
        EXPECT_NEAR(rain->local_position().x, c.x, 1e-4) << c.w;
    }
}

}  // namespace
}  // namespace gr::test
