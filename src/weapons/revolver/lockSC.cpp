/*
 * Toggles the latch: each TouchBegan either opens or closes it, depending on the shared locktrig,
 * which is flipped at the end of that branch. The four lock flags choose which animations play,
 * and the first one set wins in the order colt, slide, rotate, single. Opening also starts
 * NeedHelp, a delayed hint for emptying the cylinder, and closing stops it. Except on the single
 * action, both directions move the controller's cylinder angle by one chamber.
 */
#include "weapons/revolver/lockSC.h"

#include "platform/core/prefabs.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

void lockSC::describe(ClassBuilder<lockSC>& c) {
    GR_FIELDS(c, lockColt, lockSlide, lockRotate, lockSingle, BurenceOtv, BurenceZat, chamberObj,
              helpPosition);
    GR_HANDLERS(c, TouchBegan, LockState, TouchEnded);
    // The names the code below looks up, for the asset check.
    c.sends_to_scene("_init", "SarzerReklama").finds("EmptObj");
}

void lockSC::start() {
    auto& s = shared<lockSC>();
    s.rotate = false;
    stopHelp = false;
    // The open flag is shared by the revolver parts, so it is put back to closed here along with
    // the pose and the closing sound.
    s.locktrig = false;
    s.prstDole = false;
    rev::name_source(BurenceOtv, "BurenceOtv");
    rev::name_source(BurenceZat, "BurenceZat");
    rev::play(BurenceZat);
    anime = Ref<AnimController>(chamberObj ? chamberObj->get<AnimController>() : nullptr);
    lockanime = Ref<AnimController>(object()->get<AnimController>());
    P = 0;
    if (lockSingle)
        rev::play_state(lockanime, "locksingleBack");
    else if (!lockColt)
        rev::play_state(anime, "chamberstop");
}

void lockSC::TouchBegan() {
    auto& s = shared<lockSC>();
    auto& g = app().shared<guncontrol>();
    s.prstDole = true;
    if (s.locktrig) {
        // Closing within the first 0.5 s therefore prevents the hint and keeps it out of the tally
        // in P.
        stop_routine("NeedHelp");
        rev::play(BurenceZat);
        // Closing turns the cylinder one chamber on: 120 becomes 180, and 360 wraps to 60.
        if (!lockSingle) g.metakid = g.metakid >= 360 ? 60 : g.metakid + 60;
        if (lockColt) {
            rev::play_state(lockanime, "lockcoltidle");
            rev::play_state(anime, "chamberBack");
        } else if (lockSlide) {
            rev::play_state(lockanime, "lockstop");
        } else if (lockRotate) {
            rev::play_state(lockanime, "lockrotatestop");
            rev::play_state(anime, "chamberstop");
            s.rotate = false;
        } else if (lockSingle) {
            rev::play_state(lockanime, "locksingleBack");
        }
        s.locktrig = false;
        return;
    }
    start_routine("NeedHelp", NeedHelp());
    rev::play(BurenceOtv);
    // The message goes out on opening once at least 10 shots are counted with lockColt, or 12
    // otherwise. The counter then starts again from 0.
    if (g.NoOfShots > (lockColt ? 9 : 11)) {
        send_message(find("_init"), "SarzerReklama");
        g.NoOfShots = 0;
    }
    if (!lockSingle) g.metakid = g.metakid <= 60 ? 60 : g.metakid - 60;
    if (lockColt) {
        rev::play_state(lockanime, "lockcolt");
        rev::play_state(anime, "chamberstart");
    } else if (lockSlide) {
        rev::play_state(lockanime, "lockstart");
        rev::play_state(anime, "chamberstop");
    } else if (lockRotate) {
        rev::play_state(lockanime, "lockrotate");
        rev::play_state(anime, "chamberstart");
        s.rotate = true;
    } else if (lockSingle) {
        rev::play_state(lockanime, "locksingle");
    }
    s.locktrig = true;
}

void lockSC::TouchEnded() {
    shared<lockSC>().prstDole = false;
}

Routine lockSC::NeedHelp() {
    auto& g = app().shared<guncontrol>();
    // With no rounds counted in the cylinder there is nothing to empty, so the routine ends before
    // it can use up one of the hints.
    if (g.metakint <= 0 || stopHelp) co_return;
    co_await seconds(0.5f);
    player = Ref<Object>(find("EmptObj"));
    Object* parent = player.get();
    if (parent) {
        const char* path = lockSingle ? "HelpMeS" : "HelpMe";
        if (Object* m = app().prefabs().instantiate(path, parent, true)) {
            m->set_rotation(glm::quat(1, 0, 0, 0));
            m->set_local_position({helpPosition.x, helpPosition.y, 0});
            const float sc = lockSingle ? 2.0f : 2.1f;
            m->set_local_scale({sc, sc, sc});
            if (lockSingle) {
                rev::play_state(rev::find_descendant(m, "touch_to_empty-chamber"), "HelpEmpty");
                // Stays up for the 0.4 s wait below, which only the single action has.
                g.helpAnimRun = true;
            }
        }
    }
    if (lockSingle) {
        co_await seconds(0.4f);
        g.helpAnimRun = false;
    }
    P += 1;
    // After three completed runs the hints stop until start resets both P and stopHelp.
    if (P >= 3) stopHelp = true;
}

}  // namespace gr
