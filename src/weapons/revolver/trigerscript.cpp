/*
 * Turns touches on the trigger into a pull. Pucaj picks animation and sound from the hammer flags
 * and starts triggerWait, which after short waits raises metakminustrig in the shared guncontrol
 * state, holds RecoilOn for 0.15 s and then clears the hammer flags. The flags belong to the other
 * revolver scripts and are reached through the App's shared state, so a pull can be changed by
 * them while it runs. Pucaj sets pressed and TouchEnded clears it, which keeps a resting finger
 * from pulling again.
 */
#include "weapons/revolver/trigerscript.h"

#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "weapons/revolver/DragObjRev.h"
#include "weapons/revolver/backtriger.h"
#include "weapons/revolver/chamber3d.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/gunempty.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

void trigerscript::describe(ClassBuilder<trigerscript>& c) {
    GR_FIELDS(c, fireRate, nextFire, triggerObj, TrigerAudioCock, TrigerAudioDryShot,
              TrigerAudioRelease, Colt, SingleShot);
    GR_HANDLERS(c, TouchHeld, TouchBegan, TouchEnded, eff);
    // The names the code below looks up, for the asset check.
    c.finds("CockInd")
        .finds("Indicator")
        .plays_state("Oroz", "orozHalfCockMaloBack")
        .finds("eff_pucaj")
        .sends("skripta", "PozHelp");
}

void trigerscript::start() {
    pressed = false;
    // With no triggerObj set the reference is built from null, so nothing is dereferenced here.
    animeTrigger = Ref<AnimController>(triggerObj ? triggerObj->get<AnimController>() : nullptr);
    shared<trigerscript>().RecoilOn = false;
    rev::name_source(TrigerAudioCock, "TrigerAudioCock");
    rev::name_source(TrigerAudioDryShot, "TrigerAudioDryShot");
    rev::name_source(TrigerAudioRelease, "TrigerAudioRelease");
}

void trigerscript::trigger_state(const char* state) {
    rev::play_state(animeTrigger, state);
}

void trigerscript::TouchHeld() {
    if (!app().input().button_held()) return;
    // A finger that is already working another part of the gun must not pull the trigger as well.
    const bool finger = app().shared<DragObjRev>().prstDole || app().shared<chamber3d>().prstDole ||
                        app().shared<backtriger>().prstDole || app().shared<lockSC>().prstDole ||
                        app().shared<gunempty>().prstDole;
    if (!(time() > nextFire) || finger) return;
    // At time 10 with the default rate of 2.1 the next attempt comes after 12.1. The time moves on
    // even if pressed then blocks the pull.
    nextFire = static_cast<float>(time()) + fireRate;
    if (!pressed) Pucaj();
}

void trigerscript::TouchBegan() {
    if (app().shared<chamber3d>().prstDole) return;
    Pucaj();
}

void trigerscript::Pucaj() {
    const auto& bt = app().shared<backtriger>();
    pressed = true;
    app().shared<chamber3d>().spinTap = false;
    start_routine("triggerWait", triggerWait());
    if (!Colt && !SingleShot) rev::set_drawn(find("Indicator"), true);
    Object* oroz = find("Oroz");
    if (SingleShot) {
        // Half cock is tested before full cock, so it wins when both flags are set. The branch
        // returns early and thus never plays TrigerAudioCock.
        if (!bt.halfcock && !bt.cock) {
            trigger_state("triggerdecock");
            rev::play_at_volume(TrigerAudioDryShot, 0.35f);
        } else if (bt.halfcock) {
            rev::play_at_volume(TrigerAudioDryShot, 0.35f);
            trigger_state("triggerMalo");
            rev::play_state(oroz, "orozHalfCockMalo");
        } else {
            trigger_state("triggeranim");
            if (app().shared<lockSC>().locktrig) rev::play_at_volume(TrigerAudioDryShot, 1.0f);
        }
        send_message(find("skripta"), "PozHelp", {}, false);
        return;
    }
    if (bt.cock) {
        trigger_state("triggerDoKraja");
    } else {
        trigger_state("triggeranim");
        if (Colt) rev::play_state(oroz, "orozCock");
    }
    rev::play(TrigerAudioCock);
}

Routine trigerscript::triggerWait() {
    // These are references, so each test after a wait sees what the other scripts have set in the
    // meantime.
    auto& bt = app().shared<backtriger>();
    auto& g = app().shared<guncontrol>();
    if (!SingleShot) {
        // Only a pull on an uncocked, unlocked hammer turns the cylinder, by one chamber. Counts
        // other than 5 and 6 leave metakid as it is.
        if (!bt.cock && !app().shared<lockSC>().locktrig && !bt.backtrig1) {
            if (g.bulletnumber == 5)
                g.metakid = rev::one_chamber_back5(g.metakid);
            else if (g.bulletnumber == 6)
                g.metakid = rev::one_chamber_back(g.metakid);
        }
        if (!Colt) {
            if (Object* ci = find("CockInd")) ci->set_local_position({0, 0.05f, 0});
        }
    }
    co_await seconds(0.05f);
    Object* oroz = find("Oroz");
    if (Colt) {
        rev::play_state(oroz, "orozDecockF");
        // This path raises metakminustrig after 0.05 + 0.06 + 0.015 = 0.125 s; the other two need
        // 0.065 s.
        co_await seconds(0.015f);
    } else if (SingleShot && bt.cock && !bt.halfcock && bt.backtrig1) {
        rev::play_state(oroz, "orozDecockF");
        co_await seconds(0.06f);
        bt.cock = false;
        co_await seconds(0.015f);
    } else {
        co_await seconds(0.015f);
    }
    start_routine("okiwait", okiwait());
    g.metakminustrig = true;
    auto& rs = shared<trigerscript>();
    rs.RecoilOn = true;
    co_await seconds(0.15f);
    rs.RecoilOn = false;
    bt.backtrig1 = false;
    bt.cock = false;
}

Routine trigerscript::okiwait() {
    co_return;
}

void trigerscript::TouchEnded() {
    if (app().shared<backtriger>().halfcock) {
        trigger_state("triggerMaloBack");
        rev::play_state(find("Oroz"), "orozHalfCockMaloBack");
    } else {
        trigger_state("triggeriddle");
    }
    rev::play_at_volume(TrigerAudioRelease, 0.3f);
    pressed = false;
    if (!Colt && !SingleShot) {
        rev::set_drawn(find("Indicator"), false);
        if (Object* ci = find("CockInd")) ci->set_local_position({0, 0, 0});
    }
}

void trigerscript::eff() {
    rig::muzzle_effect(*this);
}

}  // namespace gr
