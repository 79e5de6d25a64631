// The worked example of docs/architecture.md ("Your first change"): the glass theme's sound
// follows a revolver's shot by 0.1 s, and the shot sounds at the glass theme's volume.
#include <gtest/gtest.h>

#include "rev_fixture.h"

namespace gr::test {
namespace {

TEST(RevolverFirstChange, TheGlassSoundFollowsTheShotByATenthOfASecond) {
    Rev r(8);                                   // the gun view of row 8, set up
    auto& theme = r.app().shared<SndChange>();  // class-wide state, as the weapons read it
    theme.defaultSnd = false;
    theme.glassSnd = true;
    r.load({0, 0, 0, 0, 0, 1});  // one live round, in the chamber the hammer reaches first
    r.pull();                    // "trigger" pressed and let go, as a finger does
    r.wait(0.5);
    double shot = -1, glass = -1;
    for (const SoundEvent& e : r.sounds()) {  // Shell::sounds(): the event log's sounds
        if (e.sound == "Pucanj") {
            shot = e.time;
            EXPECT_FLOAT_EQ(e.volume, 0.8f);
        }
        if (e.sound.rfind("Glass", 0) == 0) glass = e.time;
    }
    ASSERT_GE(shot, 0.0) << "no shot";
    ASSERT_GE(glass, 0.0) << "no glass sound";
    EXPECT_NEAR(glass - shot, 0.1, 1.0 / 60 + 1e-6);  // within one frame of 60 a second
}

}  // namespace
}  // namespace gr::test
