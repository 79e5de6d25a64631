// The loading order of both muzzle-loaders: each step, the refusals of steps out of order and
// the hint each refusal points at.
#include "mz_fixture.h"
#include "platform/core/volumes.h"

namespace gr::test {
namespace {

using mz::Charge;
using mz::Spot;

// Takes both muzzle-loaders through the charge by sending their parts the messages a finger sends,
// then reads the result from the charge flags, the hammer, the counter, the hint marker and the
// sound log. The hint table is checked on its own with plain Charge values; the other tests build
// a new Mz for each run, so no charge carries over from one run to the next. Mz's step methods
// also wait out simulated time, so a test that needs the moment inside a step sends the messages
// itself. Sounds are read once before a step to empty the log and again after it to count.
TEST(MuzzleLoaderHints, SpotForEveryCharge) {
    struct Case {
        Charge c;
        Spot flask, ball;
    };
    // upright, powder, ball, rammed, cap
    const Case cases[] = {
        {{true, false, false, false, false}, Spot::cev, Spot::napunjen},
        {{true, true, false, false, false}, Spot::posNapunjen, Spot::cev},
        {{true, true, true, false, false}, Spot::ispraviPusku, Spot::ispraviPusku},
        {{true, true, true, true, true}, Spot::sveZavrseno, Spot::sveZavrseno},
        {{false, false, false, false, true}, Spot::positionRot, Spot::posBarut},
        {{false, false, true, false, false}, Spot::stay, Spot::stay},
        {{false, true, false, false, false}, Spot::positionRot, Spot::posBarut},
        {{false, true, false, true, false}, Spot::stay, Spot::posBarut},
        {{false, true, false, false, true}, Spot::stay, Spot::posBarut},
        {{false, true, true, false, false}, Spot::sipkaVodoravno, Spot::sipkaVodoravno},
        {{false, true, true, false, true}, Spot::stay, Spot::stay},
        {{false, true, true, true, false}, Spot::posCap, Spot::posCap},
        {{false, true, true, true, true}, Spot::trigPos, Spot::trigPos},
    };
    // The cases have no names, so a failure prints the zero-based index: "case 7" is powder in and
    // rod rammed with no ball.
    int i = 0;
    for (const auto& c : cases) {
        // The second argument picks whose hint is asked for: false for the flask, true for the
        // ball. With only powder in and the weapon lying, the flask gets positionRot and the ball
        // posBarut.
        EXPECT_EQ(mz::loading_spot(c.c, false), c.flask) << "case " << i;
        EXPECT_EQ(mz::loading_spot(c.c, true), c.ball) << "case " << i;
        ++i;
    }
}

TEST(MuzzleLoaderCharge, WholeOrderLoadsAndFires) {
    for (int row : rows()) {
        Mz m(row);
        EXPECT_EQ(m.counter(), "0/1") << row;
        m.turn();
        EXPECT_TRUE(m.charge().upright) << row;
        m.powder();
        m.ball();
        // The counter follows the ball alone: it already reads 1/1 here, before the rod has been
        // used.
        EXPECT_EQ(m.counter(), "1/1") << row;
        m.ram();
        const Charge c = m.charge();
        EXPECT_TRUE(c.powder && c.ball && c.rammed) << row;
        m.turn();
        EXPECT_FALSE(m.charge().upright) << row;
        // The same message is sent twice in the order: from a lowered hammer it gives half cock,
        // and after the cap is on it gives full cock.
        m.cock();
        EXPECT_TRUE(m.hammer().halfCocked) << row;
        m.cap();
        EXPECT_TRUE(m.charge().cap) << row;
        EXPECT_EQ(m.find("Kapisla")->parent(), m.find("Telo")) << row;
        m.cock();
        EXPECT_TRUE(m.hammer().cocked) << row;
        if (m.pistol()) m.set();
        // The result is dropped on purpose: this empties the log of the loading sounds, so the
        // counts below belong to the pull.
        m.sounds();
        m.pull();
        const auto snd = m.sounds();
        EXPECT_EQ(Mz::count(snd, "GunShot"), 1) << row;
        // Capfire is the sound of a cap going off without the shot, so a complete charge must not
        // play it.
        EXPECT_EQ(Mz::count(snd, "Capfire"), 0) << row;
        const Charge after = m.charge();
        EXPECT_FALSE(after.powder || after.ball || after.rammed || after.cap) << row;
        EXPECT_FALSE(m.hammer().cocked || m.hammer().halfCocked) << row;
        EXPECT_EQ(m.counter(), "0/1") << row;
        EXPECT_TRUE(m.app().shared<triggerFlint>().fired) << row;
        EXPECT_EQ(m.app().shared<triggerFlint>().P, 1) << row;
        // The cap and the ball are back where they are taken from.
        EXPECT_EQ(m.find("Kapisla")->parent(), m.find("capHome")) << row;
        EXPECT_TRUE(m.find("MetakZrno")->get<TouchVolume>()->enabled()) << row;
    }
}

// Each case runs on a new weapon: "before" brings it to a state, "step" tries the wrong move, and
// the charge must come out as it went in. In the third case upright, powder and ball are true and
// rammed is false; ReloadBack leaves upright true and puts the hint at helpIspraviPusku.
TEST(MuzzleLoaderCharge, StepsOutOfOrderAreRefusedWithTheirHint) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers; the weapon is
        // passed in because each case is run once per row.
        void (*before)(Mz&);
        void (*step)(Mz&);
        const char* refusal;     // the sound of the refusal, "" for none
        // A function and not a value, because the place is read from a component of the rig, which
        // exists only once the case's Mz is built.
        glm::vec2 (*hint)(Mz&);  // where the hint goes
    };
    const Case cases[] = {
        {"powder on the lying weapon", [](Mz&) {}, [](Mz& m) { m.msg("Barut", "DodajBarut"); },
         "PatronOff", [](Mz& m) { return m.find("Barut")->get<DragBarut>()->helpPositionRot; }},
        {"ball before the powder", [](Mz& m) { m.turn(); },
         [](Mz& m) {
             m.msg("MetakZrno", "DodajMetak");
             m.msg("MetakZrno", "PrstGore");
         },
         "PatronOff", [](Mz& m) { return m.find("MetakZrno")->get<DragBall>()->helpNapunjen; }},
        {"turning back with the ball not rammed", [](Mz& m) { m.turn(), m.powder(), m.ball(); },
         [](Mz& m) { m.msg("Telo", "ReloadBack"); }, "",
         [](Mz& m) { return m.find("Barut")->get<DragBarut>()->helpIspraviPusku; }},
    };
    for (int row : rows()) {
        for (const auto& c : cases) {
            Mz m(row);
            m.tips(true);
            c.before(m);
            // Taken after the preparation and before the wrong step, so the comparison covers that
            // step alone.
            const Charge was = m.charge();
            m.sounds();
            c.step(m);
            m.wait(0.8);
            const auto snd = m.sounds();
            // An empty string starts with its terminating zero, so a case with no refusal sound
            // skips this check.
            if (*c.refusal) {
                EXPECT_EQ(Mz::count(snd, c.refusal), 1) << row << " " << c.name;
            }
            const Charge now = m.charge();
            EXPECT_EQ(now.upright, was.upright) << row << " " << c.name;
            EXPECT_EQ(now.powder, was.powder) << row << " " << c.name;
            EXPECT_EQ(now.ball, was.ball) << row << " " << c.name;
            const glm::vec2 want = c.hint(m);
            // Stops here when no marker is shown, since hint_at() would then give -999 for both
            // coordinates and the comparisons below would only confuse.
            ASSERT_NE(m.hint(), nullptr) << row << " " << c.name;
            EXPECT_NEAR(m.hint_at().x, want.x, 1e-3) << row << " " << c.name;
            EXPECT_NEAR(m.hint_at().y, want.y, 1e-3) << row << " " << c.name;
        }
    }
}

// With powder in but no ball, the rod still goes through its whole movement and its sounds, yet
// the rammed flag must stay false.
TEST(MuzzleLoaderCharge, RodWithNoBallMovesButDoesNotRam) {
    for (int row : rows()) {
        Mz m(row);
        m.turn(), m.powder();
        m.sounds();
        m.msg("Sipka", "TouchBegan");
        // Checked between press and release, so the movement has to start on the press itself.
        EXPECT_TRUE(m.app().shared<sipkaFlint>().animRun) << row;
        m.msg("Sipka", "TouchEnded");
        m.wait(2.3);
        const auto snd = m.sounds();
        EXPECT_EQ(Mz::count(snd, "izvlacenje"), 1) << row;
        EXPECT_EQ(Mz::count(snd, "nabijanje"), m.pistol() ? 3 : 3) << row;
        EXPECT_EQ(Mz::count(snd, "uvlacenje"), 1) << row;
        EXPECT_FALSE(m.charge().rammed) << row;
        EXPECT_FALSE(m.app().shared<sipkaFlint>().animRun) << row;
    }
}

// The rod's touch area on screen: its narrower side in pixels, and whether a press a finger's
// half-width off the rod's middle, across it, still lands on the rod.
struct RodArea {
    // The narrower side of the screen box around the rod, whichever axis that is.
    float across = 0;
    bool off_middle_hits = false;
};
RodArea rod_area(Mz& m) {
    Object* rod = m.find("Sipka");
    auto* v = rod->get<TouchVolume>();
    const Camera& cam = *m.app().main_camera();
    // Starts inside out, so the first corner replaces both bounds.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& c : v->corners()) {
        // The corners carry only x and y; the volume's own world z completes the point before it
        // is projected.
        const glm::vec2 p(cam.world_to_screen({c.x, c.y, v->world_z()}));
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    const glm::vec2 size = hi - lo, mid = (lo + hi) * 0.5f;
    // Across the rod: along the screen axis where its area is narrower.
    const glm::vec2 off = size.x < size.y ? glm::vec2(18, 0) : glm::vec2(0, 18);
    // Picks among all the touch volumes, so the press counts as a hit only if the rod wins over
    // whatever else lies there. For an area 44 pixels wide and 300 high the press lands 18 to the
    // side of the middle, inside the half-width of 22.
    TouchVolume* got = m.app().volumes().pick(cam, mid + off);
    return {std::min(size.x, size.y), got == v};
}

TEST(MuzzleLoaderCharge, TheRodIsAFingerAcrossUprightAndLyingAgainAfter) {
    for (int row : rows()) {
        Mz m(row);
        // Kept as the reference: the area may change while upright, but must return to exactly
        // this size.
        const glm::vec2 lying = m.find("Sipka")->get<TouchVolume>()->size;
        EXPECT_GE(rod_area(m).across, 44.0f) << row;
        m.turn();
        ASSERT_TRUE(m.charge().upright) << row;
        const RodArea up = rod_area(m);
        EXPECT_GE(up.across, 44.0f) << row << ": drawn smaller upright";
        EXPECT_TRUE(up.off_middle_hits) << row;
        m.turn();
        ASSERT_FALSE(m.charge().upright) << row;
        EXPECT_EQ(m.find("Sipka")->get<TouchVolume>()->size, lying) << row;
        // Left while upright: the rig made anew lies, and so does its rod's area.
        m.turn();
        // Opened without turning back first, so the lying size has to come from the new rig and
        // not from the turn.
        open_gun_view(m.app(), row);
        m.wait(0.6);
        ASSERT_FALSE(m.charge().upright) << row;
        EXPECT_EQ(m.find("Sipka")->get<TouchVolume>()->size, lying) << row;
    }
}

TEST(MuzzleLoaderCharge, LooseRodRefusesTheLyingPistolCarriedRodDoesNot) {
    for (int row : rows()) {
        Mz m(row);
        m.turn(), m.powder(), m.ball();
        m.turn();  // refused: the ball is not rammed
        ASSERT_TRUE(m.charge().upright);
        // Set directly because the turn has just been refused, so the loading steps cannot bring
        // the weapon to this state.
        m.app().shared<rifleRotate>().musketRot = false;  // the weapon lying with the ball in
        m.sounds();
        m.ram();
        const auto snd = m.sounds();
        // The musket's rod rams with the weapon lying; the pistol's does not and plays cekaj
        // instead.
        EXPECT_EQ(m.charge().rammed, !m.pistol()) << row;
        EXPECT_EQ(Mz::count(snd, "cekaj"), m.pistol() ? 1 : 0) << row;
    }
}

TEST(MuzzleLoaderCharge, NothingSeatsRamsOrTurnsWithinFiveSecondsOfAPour) {
    for (int row : rows()) {
        Mz m(row);
        m.turn();
        // Sent directly, because powder() would wait 5.1 s and use up the very interval under
        // test. The tries come 2.0 s after the pour and the state is read at about 2.6 s; 2.5 s
        // more makes 5.1 s, when the ball is accepted.
        m.msg("Barut", "DodajBarut");
        m.wait(2.0);
        m.sounds();
        m.msg("MetakZrno", "DodajMetak");
        m.msg("MetakZrno", "PrstGore");
        m.msg("Sipka", "TouchBegan");
        m.msg("Sipka", "TouchEnded");
        m.msg("Telo", "ReloadBack");
        m.wait(0.6);
        const auto snd = m.sounds();
        // One refusal sound for each of two tries: PatronOff for the ball and cekaj for the rod.
        // The refused turn shows in the missing rotateInverse and in upright staying true.
        EXPECT_EQ(Mz::count(snd, "PatronOff"), 1) << row;
        EXPECT_EQ(Mz::count(snd, "cekaj"), 1) << row;
        EXPECT_EQ(Mz::count(snd, "rotateInverse"), 0) << row;
        const Charge c = m.charge();
        EXPECT_TRUE(c.upright && c.powder) << row;
        EXPECT_FALSE(c.ball || c.rammed) << row;
        m.wait(2.5);  // five seconds after the pour the ball goes in
        m.ball();
        EXPECT_TRUE(m.charge().ball) << row;
    }
}

}  // namespace
}  // namespace gr::test
