// The slide's chambering and live-round ejection, and the magazine's counts.
#include "mag_fixture.h"

namespace gr::test {
namespace {

// Row 1 goes 10 with the magazine in, still 10 after the charge because the round only moves to
// the chamber, 1 with the magazine out, and 11 with a full one back in.
TEST(MagazineClip, InsertGivesCapacityOrOneMoreWithARoundChambered) {
    struct Case {
        int row, capacity;
    };
    for (const Case c : {Case{1, 10}, Case{5, 28}}) {
        Mag m(c.row);
        m.magazine();
        EXPECT_EQ(m.count(), c.capacity);
        m.charge();
        m.magazine();  // out: the chambered round stays
        EXPECT_FALSE(m.mag().clip);
        EXPECT_EQ(m.count(), 1);
        EXPECT_TRUE(m.slide().OnceReloaded);
        m.magazine();  // back in
        EXPECT_EQ(m.count(), c.capacity + 1);
    }
}

// The second call takes the magazine out again. Without a charge no round has left it, so the
// count drops from 10 to 0.
TEST(MagazineClip, RemovingWithAnEmptyChamberLeavesNothing) {
    Mag m(4);
    m.magazine();
    m.magazine();
    EXPECT_EQ(m.count(), 0);
    EXPECT_FALSE(m.slide().OnceReloaded);
}

TEST(MagazineClip, AdvertAfterTwiceTheCapacityOfShots) {
    Mag m(1);
    m.ready();
    // Row 1 holds 10, so the threshold is 20 and 19 is the last value below it. ready() left the
    // magazine in, so the next call takes it out.
    m.trig().P = 19;
    m.magazine();
    EXPECT_EQ(m.s.host->count("reklama_Home_NoAdmob"), 0);
    // Puts the magazine back so that the call at 20 is a removal like the one at 19.
    m.magazine();
    m.trig().P = 20;
    m.magazine();
    EXPECT_EQ(m.s.host->count("reklama_Home_NoAdmob"), 1);
    EXPECT_EQ(m.trig().P, 0);
}

TEST(MagazineClip, HandlingTheMagazineReleasesALockedSlide) {
    Mag m(1);  // releaseBolt
    m.ready();
    // Leaves just the chambered round, so one pull fires the last round and locks the slide
    // without emptying the whole magazine.
    m.set_count(1);
    m.pull();
    ASSERT_TRUE(m.trig().zadnjiMetak);
    m.magazine();  // out
    EXPECT_FALSE(m.trig().zadnjiMetak);
    EXPECT_NEAR(m.find("rel_button")->local_position().x, 0.0f, 1e-4);
    EXPECT_FALSE(m.slide().OnceReloaded) << "the slide must still be worked";
}

// Pulling fully back with a round chambered and the panel open throws the live round out and
// feeds the next.
TEST(MagazineSlide, FullPullWithARoundChamberedThrowsItOut) {
    Mag m(7);
    m.magazine();
    m.charge();
    ASSERT_EQ(m.count(), 30);
    ASSERT_TRUE(m.slide().OnceReloaded);
    m.sounds();
    // Aims 30% past XlockMax so that the pull reaches the back stop.
    m.drag_slide(m.px_per_unit() * m.slide_part()->XlockMax * 1.3f);
    m.wait(1.0);
    // Only the thrown round leaves the count, 30 to 29; the next one moves from magazine to
    // chamber and is counted in both places.
    EXPECT_EQ(m.count(), 29);
    EXPECT_TRUE(m.slide().OnceReloaded);
    const auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "Gun_Reload_Back"), 1);
    EXPECT_EQ(Mag::count_of(snd, "Bull_Fall"), 1);
}

TEST(MagazineSlide, DragFromEmptyChambersAndLettingGoAtTheBackSpringsForward) {
    for (int row : {1, 4, 5, 7}) {
        Mag m(row);
        m.magazine();
        // Drops the clips of the magazine going in, so a rel_part_fwd2 found below belongs to this
        // drag.
        m.app().events().clear();
        m.drag_slide(m.px_per_unit() * m.slide_part()->XlockMax * 1.3f);
        EXPECT_TRUE(m.slide().OnceReloaded) << row;
        EXPECT_FALSE(m.slide().prstDole) << row;
        bool fwd = false;
        for (const auto& e : m.app().events().take())
            fwd = fwd || (e.value("type", "") == "clip" && e.value("clip", "") == "rel_part_fwd2");
        EXPECT_TRUE(fwd) << row;
        m.wait(0.5);
        EXPECT_NEAR(m.find("rel_button")->local_position().x, 0.0f, 0.02f) << row;
    }
}

TEST(MagazineSlide, LetGoBetweenTheStopsGoesBackToItsController) {
    Mag m(1);
    m.magazine();
    m.app().events().clear();
    // Half of XlockMax ends the drag between rest and the back stop. There the forward clip must
    // not play; the enabled controller brings the slide home instead.
    m.drag_slide(m.px_per_unit() * m.slide_part()->XlockMax * 0.5f);
    bool fwd = false;
    for (const auto& e : m.app().events().take())
        fwd = fwd || (e.value("type", "") == "clip" && e.value("clip", "") == "rel_part_fwd2");
    EXPECT_FALSE(fwd);
    EXPECT_TRUE(m.find("rel_button")->get<AnimController>()->enabled());
    EXPECT_FALSE(m.slide().OnceReloaded) << "half a pull feeds nothing";
    m.wait(0.2);
    EXPECT_NEAR(m.find("rel_button")->local_position().x, 0.0f, 0.02f);
}

TEST(MagazineSlide, ToolButtonOnALockedSlide) {
    // The forward stroke of the button chambers at once only on a pistol.
    for (int row : {1, 5}) {
        Mag m(row);
        m.ready();
        m.set_count(1);
        m.pull();
        ASSERT_TRUE(m.trig().zadnjiMetak);
        // The pistol's slide is already let go when the magazine comes out; the carbine's bolt
        // stays back through both calls.
        m.magazine();
        m.magazine();  // fresh magazine, slide still back on the carbine
        Object* b = m.find("btn_gun_meny_2");
        auto* btn = b->get<_toolScript_ButtonsReflection>();
        // Pressed and released by hand instead of through button(), so the slide can be checked
        // between the two strokes.
        btn->OnPress();
        m.s.frames(1);
        if (m.trig().zadnjiMetak) {
            // While the button is down, a slide still held back is expected 5% beyond its locked
            // position.
            EXPECT_NEAR(m.find("rel_button")->local_position().x, m.trig().BoltPos.x * 1.05f,
                        0.03f);
        }
        btn->OnRelease();
        m.wait(0.3);
        EXPECT_FALSE(m.trig().zadnjiMetak) << row;
        // Row 1 has fed a round by now. Row 5 has only let its bolt go forward, and its chamber
        // stays empty until another stroke.
        EXPECT_EQ(m.slide().OnceReloaded, row == 1) << row;
    }
}

TEST(MagazineSlide, SeeThroughMagazineFollowsTheCount) {
    Mag m(5);
    m.ready();
    // `k` is the number in the sprite's name. With the count at 26, MetakT28 is expected hidden
    // and MetakT27 still drawn, which is why two pulls are needed.
    auto drawn = [&](int k) {
        return m.find("MetakT" + std::to_string(k))->get<SpriteRenderer>()->enabled();
    };
    EXPECT_TRUE(drawn(28));
    m.pull();  // count 28 -> 27: the sprites follow one shot behind
    m.pull();  // 27 -> 26: hides MetakT28
    EXPECT_FALSE(drawn(28));
    EXPECT_TRUE(drawn(27));
    Object* spring = m.find("Opruga");
    // Asks only that the spring has turned after the shots, not by how much.
    EXPECT_NE(spring->local_euler().z, 0.0f);
}

}  // namespace
}  // namespace gr::test
