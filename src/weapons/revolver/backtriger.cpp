/*
 * Works the revolver's hammer by touch and turns the cylinder along with it. A press follows one
 * of three patterns chosen by singleShot and Colt, updates the shared cock flags and moves the
 * cylinder angle in guncontrol; a release matters only to the lever kind, whose hammer springs
 * back through DeCock().
 */
#include "weapons/revolver/backtriger.h"

#include "weapons/revolver/chamber3d.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

void backtriger::describe(ClassBuilder<backtriger>& c) {
    GR_FIELDS(c, BTrigerAudio, BTrigerAudioRel, Colt, singleShot);
    GR_HANDLERS(c, TouchBegan, TouchEnded);
    // The names the code below looks up, for the asset check.
    c.finds("okidac").finds("Indicator");
}

void backtriger::start() {
    auto& s = shared<backtriger>();
    s = Shared{};
    rev::name_source(BTrigerAudio, "BTrigerAudio");
    rev::name_source(BTrigerAudioRel, "BTrigerAudioRel");
}

void backtriger::TouchBegan() {
    auto& s = shared<backtriger>();
    auto& g = app().shared<guncontrol>();
    Object* okidac = find("okidac");
    s.prstDole = true;
    // A spin still running is stopped first, because the press may set the cylinder angle itself.
    app().shared<chamber3d>().spinTap = false;
    if (singleShot) {
        // Three presses make a full cycle: from rest to half cock with a chamber turned to the
        // gate, then to full cock with a chamber turned to fire, then down again. backtrig1 is
        // true only in the full cock step.
        if (!s.halfcock && !s.cock) {
            rev::play_state(object(), "orozHalfCock");
            s.halfcock = true;
            rev::play(BTrigerAudio, 1.0f);
            rev::play_state(okidac, "triggerDoPola");
            g.metakid = rev::half_step_to_gate(g.metakid);
        } else if (s.cock && !s.halfcock) {
            s.cock = s.halfcock = s.backtrig1 = false;
            rev::play_state(object(), "orozDecock");
            rev::play(BTrigerAudio, 1.0f);
            rev::play_state(okidac, "triggerback");
        } else if (s.halfcock && !s.cock) {
            rev::play_state(object(), "orozCock");
            rev::play(BTrigerAudioRel, 1.0f);
            s.cock = true;
            s.halfcock = false;
            s.backtrig1 = true;
            rev::play_state(okidac, "triggerDoKraja");
            g.metakid = rev::half_step_to_fire(g.metakid);
        }
    } else {
        rev::play_state(object(), "orozCock");
        // The cylinder turns with the hammer only while locktrig is false; loading needs the same
        // flag to be true.
        if (!app().shared<lockSC>().locktrig) g.metakid = rev::one_chamber_back(g.metakid);
        rev::play_state(okidac, "triggerDoPola");
    }
    if (!Colt && !singleShot) rev::set_drawn(find("Indicator"), true);
    // The single-action hammer has sounded its step above.
    if (s.backtrig1 || singleShot) return;
    if (!s.cock) {
        rev::play(BTrigerAudio, 1.0f);
        if (!singleShot) s.cock = true;
    } else if (Colt) {
        rev::play_state(object(), "orozDecock");
        s.cock = false;
        rev::play(BTrigerAudioRel);
        s.backtrig1 = false;
        rev::play_state(okidac, "triggerOdPola");
    }
}

void backtriger::TouchEnded() {
    if (!Colt && !singleShot) start_routine("DeCock", DeCock());
    shared<backtriger>().prstDole = false;
}

// cock is tested after the wait, so a hammer that was let down within the 0.06 s is not dropped
// twice. The flag itself stays set: the hammer returns in view, but the revolver still counts as
// cocked.
Routine backtriger::DeCock() {
    co_await seconds(0.06f);
    auto& s = shared<backtriger>();
    if (s.cock) {
        rev::play_state(object(), "orozDecock");
        rev::play(BTrigerAudioRel);
        s.backtrig1 = false;
    }
}

}  // namespace gr
