/*
 * Eases the rotor towards `metakid` minus 60 degrees and turns touches into changes of that angle.
 * A press steps, spins or closes the cylinder, depending on its kind and on the lock and hammer
 * flags; in single action a release may start a longer spin. `spinTap` keeps a spin running:
 * clearing it, as a hammer press does, ends the loop at its next test.
 */
#include "weapons/revolver/chamber3d.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/input.h"
#include "weapons/revolver/backtriger.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"
#include "weapons/revolver/trigerscript.h"

namespace gr {

void chamber3d::describe(ClassBuilder<chamber3d>& c) {
    GR_FIELDS(c, BurenceZat, Spin1, Spin2, Off, singleShot, rotor);
    GR_HANDLERS(c, TouchBegan, TouchEnded, ProveriMesto);
    // The names the code below looks up, for the asset check.
    c.plays_state("chamber", "chamberBack").finds("otvarac");
}

// Accepts directions within about 64 degrees of straight down. (30, -40) becomes (0.6, -0.8) and
// passes; (100, -20) has an x near 0.98 and fails. A plain tap gives the zero vector, whose y is
// not below 0, so it does not spin.
bool swipe_spins(glm::vec2 swipe) {
    const float len = glm::length(swipe);
    const glm::vec2 n = len > 0.00001f ? swipe / len : glm::vec2(0.0f);
    return n.y < 0 && n.x > -0.9f && n.x < 0.9f;
}

void chamber3d::start() {
    auto& s = shared<chamber3d>();
    s.Popunjeno = false;
    s.rotateFloat = 0.3f;
    s.spinTap = false;
    s.prstDole = false;
    rev::name_source(BurenceZat, "BurenceZat");
    rev::name_source(Spin1, "Spin1");
    rev::name_source(Spin2, "Spin2");
    rev::name_source(Off, "Off");
}

void chamber3d::update() {
    rotateBure = static_cast<float>(app().shared<guncontrol>().metakid - 60);
    if (app().shared<trigerscript>().RecoilOn) return;
    Object* o = rotor ? rotor.get() : object();
    const glm::quat target = glm::angleAxis(glm::radians(rotateBure), glm::vec3(1, 0, 0));
    // At a rate of 0.3 a gap of 60 degrees shrinks by 18 in one frame, then by 12.6. `glm::slerp`
    // takes the shorter arc, so a wrap of `metakid` from 360 to 60 turns on by 60 degrees, not
    // back by 300.
    o->set_rotation(glm::slerp(o->rotation(), target, shared<chamber3d>().rotateFloat));
}

void chamber3d::TouchBegan() {
    auto& s = shared<chamber3d>();
    auto& g = app().shared<guncontrol>();
    auto& lk = app().shared<lockSC>();
    const auto& bt = app().shared<backtriger>();
    // Screen positions are y up; a swipe downwards on the screen has a negative y.
    if (singleShot) firstPressPos = app().input().pointer_position();
    s.prstDole = true;
    if (!lk.locktrig) {
        // A second tap during a spin clears the flag, which stops the running loop at its next
        // test.
        s.spinTap = !s.spinTap;
        if (!singleShot) {
            start_routine("dragbarell", dragbarell());
        } else if (bt.halfcock) {
            g.metakid = rev::gate_step_back(g.metakid);
            rev::play(Spin2);
        } else {
            rev::play(Off);
        }
    } else if (singleShot) {
        if (bt.halfcock) {
            g.metakid = rev::gate_step_back(g.metakid);
            rev::play(Spin2);
        } else if (bt.cock) {
            rev::play(Spin1);
            s.spinTap = true;
        } else {
            rev::play(BurenceZat, 1.3f);
        }
    } else {
        rev::play_state(find("chamber"), "chamberBack");
        rev::play(BurenceZat);
        lk.locktrig = false;
        g.metakid += 60;
        if (lk.rotate) {
            lk.rotate = false;
            rev::play_state(find("otvarac"), "lockrotatestop");
        }
    }
    start_routine("check", check());
}

void chamber3d::TouchEnded() {
    shared<chamber3d>().prstDole = false;
    if (singleShot) {
        secondPressPos = app().input().pointer_position();
        currentSwipe = secondPressPos - firstPressPos;
        const float len = glm::length(currentSwipe);
        if (len > 0.00001f)
            currentSwipe /= len;
        else
            currentSwipe = glm::vec2(0.0f);
        if (swipe_spins(currentSwipe)) start_routine("dragbarell2", dragbarell2());
    }
    start_routine("check", check());
}

void chamber3d::ProveriMesto() {
    start_routine("check", check());
}

Routine chamber3d::check() {
    co_await seconds(0.02f);
    const auto& g = app().shared<guncontrol>();
    const int k = rev::chamber_at_gate(g.metakid);
    // 0 means that no chamber lines up with the gate, and the last answer is kept. A fired case
    // (state 2) counts as occupied too.
    if (k != 0) shared<chamber3d>().Popunjeno = g.state(k) != 0;
}

Routine chamber3d::dragbarell() {
    auto& s = shared<chamber3d>();
    auto& g = app().shared<guncontrol>();
    s.rotateFloat = 0.3f;
    // Starting at 1 to 5 and ending at 23 gives 23 down to 19 steps, so the chamber the spin stops
    // at varies.
    int i = random().range(1, 6);
    while (i <= 23 && s.spinTap) {
        if (!rev::is_playing(Spin1)) rev::play(Spin1);
        g.metakid = rev::one_chamber_back(g.metakid);
        co_await seconds(0.061f);
        // Cleared at the end so that the next tap starts a new spin instead of merely switching
        // the flag off.
        if (i == 23) s.spinTap = false;
        ++i;
    }
}

Routine chamber3d::dragbarell2() {
    auto& s = shared<chamber3d>();
    auto& g = app().shared<guncontrol>();
    const auto& bt = app().shared<backtriger>();
    s.rotateFloat = 0.3f;
    int i = random().range(1, 6);
    // The hammer stage is read once, before the loop, and picks the step: half cock moves by gate
    // steps, full cock by whole chambers, and with the hammer down nothing turns. Starting at 1 to
    // 5 gives 13 down to 9 steps.
    if (bt.halfcock) {
        while (i <= 13 && s.spinTap) {
            if (!rev::is_playing(Spin1)) rev::play(Spin1);
            g.metakid = rev::gate_step_back(g.metakid);
            co_await seconds(0.09f);
            if (i == 13) {
                s.spinTap = false;
                start_routine("check", check());
            }
            ++i;
        }
    } else if (bt.cock) {
        while (i <= 13 && s.spinTap) {
            if (!rev::is_playing(Spin1)) rev::play(Spin1);
            g.metakid = rev::one_chamber_back(g.metakid);
            co_await seconds(0.09f);
            if (i == 13) {
                s.spinTap = false;
                start_routine("check", check());
            }
            ++i;
        }
    }
}

}  // namespace gr
