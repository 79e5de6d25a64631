/*
 * Works out the one thing to do next to get the shown weapon ready, and points at it with a text
 * and a hand marker. next_tip() sorts the catalogue row into a loading kind and tests the weapon's
 * readiness in a fixed order, where the first unmet condition gives the step. On every update
 * TipGuide reads the readiness afresh, lets a malfunction's drill_tip() override that step, and
 * then sets the label and the hand. No progress is stored, so a user who does things out of order
 * simply gets the step that fits the new state. When tips are off or there is no readiness, the
 * weapon's own paragraph is put back once.
 */
#include "app/TipGuide.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/localisation/tx_LOC.h"
#include "app/main_init.h"
#include "app/showTips.h"
#include "platform/core/scene.h"
#include "platform/core/volumes.h"
#include "rig/hint.h"
#include "rig/malfunction.h"
#include "rig/shell_view.h"

namespace gr {

namespace {

// The catalogue rows by what loads them.
enum class Kind { pump, lever, magazine, belt, flare, pocket, muzzle, revolver, single };

// Rows without a case of their own count as magazine weapons. update() asks only for rows of 0 and
// above.
Kind kind_of(int row) {
    switch (row) {
        case 0:
            return Kind::pump;
        case 3:
            return Kind::lever;
        case 2:
            return Kind::flare;
        case 11:
            return Kind::pocket;
        case 6:
        case 10:
            return Kind::muzzle;
        case 8:
        case 9:
            return Kind::revolver;
        case 12:
            return Kind::single;
        case 13:
            return Kind::belt;
        default:
            return Kind::magazine;  // 1, 4, 5, 7
    }
}

// The part is the exact name of a scene object, which update() looks up to place the hand. Names
// differ in case between weapons (oroz and Oroz), so they can't be unified here alone. update()
// uses the text, part and gesture, not the lines.
TipStep step(std::string text, std::string part, std::string gesture,
             std::vector<std::string> lines) {
    return {std::move(text), std::move(part), std::move(gesture), std::move(lines)};
}

bool has(const rig::Readiness& r, const char* done) {
    return std::find(r.charge.begin(), r.charge.end(), done) != r.charge.end();
}

// Searching backwards from position 0 can match only at the start, so this tests a prefix without
// scanning the rest.
bool starts(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

// Gives the first unmet step, or nothing when the weapon needs no more preparation. The order of
// the tests carries meaning: later ones rely on earlier ones having returned. States are compared
// as exact text, so the words must match those of the readiness reader.
std::optional<TipStep> next_tip(int row, const rig::Readiness& r, bool mirrored) {
    const bool live = r.chamber == "live";
    const bool cocked = r.hammer == "full cock";
    switch (kind_of(row)) {
        case Kind::pump:
            if (r.rounds == 0 && !live)
                return step("TipLoadTube", "MetakDrag", "HelpBullet",
                            {"drop MetakDrag LoadPort 0.3"});
            // Also covers a live chamber with the action still open. With 4 rounds in the tube and
            // an empty chamber, loading is passed over and this is the step.
            if (!live || r.action == "open")
                return step("TipPump", "rel_button", "HelpInv",
                            {"drag rel_button -3 0 0.6", "release"});
            if (r.safety == "on")
                return step("TipSafety", "lock", "HelpInv", {"drag lock -0.8 0 0.1", "release"});
            return std::nullopt;
        case Kind::lever:
            // An open action is left out here so that the lever is closed before loading is
            // suggested.
            if (r.rounds == 0 && !live && r.action != "open")
                return step("TipLoadTube", "MetakDrag", "HelpBullet",
                            {"drop MetakDrag LoadPort 0.3"});
            // The lever follows the finger across the screen, which the mirrored view turns
            // about.
            if (r.action == "open")
                return step("TipLeverClose", "rel_button", "HelpInv",
                            {mirrored ? "drag rel_button 1.5 0 0.1" : "drag rel_button -1.5 0 0.1",
                             "release"});
            // The action isn't open here, so this stroke opens it; the next update then sees it
            // open and asks for the closing stroke.
            if (!live)
                return step("TipLever", "rel_button", "HelpDown",
                            {mirrored ? "drag rel_button -1.5 0 0.1" : "drag rel_button 1.5 0 0.1",
                             "release"});
            if (!cocked) return step("TipCockHammer", "oroz", "HelpDown", {"tap oroz"});
            return std::nullopt;
        case Kind::magazine:
        case Kind::belt: {
            const bool belt = kind_of(row) == Kind::belt;
            const bool out = r.holder.find("(out)") != std::string::npos;
            // A touch on the magazine (or belt) takes it out or puts it in.
            if (!live && r.rounds == 0 && !out)
                return step("TipMagazineOut", "clip", "HelpDown", {"tap clip"});
            // Together with the step above this makes a cycle: an empty magazine that is in is
            // taken out, then one that is out is put in.
            if (!live && out)
                return step(belt ? "TipBelt" : "TipMagazine", "clip", "HelpUp", {"tap clip"});
            // Reached only with the magazine or belt in and rounds in it, so working the slide is
            // what is left to fill the chamber.
            if (!live)
                return step("TipSlide", "rel_button", "HelpInv",
                            {"drag rel_button -1.5 0 0.3", "release"});
            // The safety takes a sideways swipe (a downward one turns about in the mirrored
            // view), the machine gun's selector a downward one.
            if (belt && r.selector == "safe")
                return step("TipSelector", "lock", "HelpDown", {"drag lock 0 -0.8 0.1", "release"});
            // A belt weapon on "safe" has already returned above, so here that selector value
            // concerns magazine weapons only.
            if (r.safety == "on" || r.selector == "safe")
                return step("TipSafety", "lock", "HelpInv", {"drag lock -0.8 0 0.1", "release"});
            // An empty hammer text means the readiness gives no hammer state, and such a weapon is
            // not asked to be cocked.
            if (!r.hammer.empty() && !cocked)
                return step("TipCockHammer", "Oroz", "HelpDown", {"tap Oroz"});
            return std::nullopt;
        }
        case Kind::flare:
            if (!live && r.action == "closed")
                return step("TipBreakOpen", "Cev", "HelpDown", {"drag Cev 0 -0.8 0.1", "release"});
            // The barrel is not closed at this point, so the cartridge can go in. Once the chamber
            // is live, the same open barrel leads to the closing step instead.
            if (!live)
                return step("TipLoadChamber", "Granata", "HelpBullet",
                            {"drop Granata chamber 0.3"});
            if (r.action == "open") return step("TipCloseBarrel", "Cev", "HelpUp", {"tap Cev"});
            if (!cocked) return step("TipCockHammer", "Oroz", "HelpDown", {"tap Oroz"});
            return std::nullopt;
        case Kind::pocket: {
            const bool lever_open = r.safety == "on (lever at open)";
            // Opening takes two steps while no live round is left: first the latch lever, then,
            // once the safety text reports it at open, the barrel.
            const bool need_load = r.rounds == 0;
            // The latch lever swings down to open, and up through safe to fire.
            if (need_load && r.action == "closed" && !lever_open)
                return step("TipLatchOpen", "Otvarac", "HelpDown",
                            {"drag Otvarac 0 -0.8 0.1", "release"});
            if (need_load && r.action == "closed")
                return step("TipBreakOpen", "Cev", "HelpUp", {"drag Cev 0 0.8 0.1", "release"});
            // Must come before the loading step, whose test is also true with no live rounds and
            // would ask for a cartridge while the spent cases are still in.
            if (r.action == "open" && r.spent > 0 && r.rounds == 0)
                return step("TipExtract", "extractor", "HelpDoleDesno", {"tap extractor"});
            // The cartridge goes into the upper barrel first, then the lower.
            if (r.action == "open" && r.rounds < 2)
                return step(
                    "TipLoadChamber", "Metak1", "HelpBullet",
                    {r.rounds == 0 ? "drop Metak1 chamber1 0.3" : "drop Metak1 chamber2 0.3"});
            // Both barrels hold a live round here, since fewer than 2 has returned above.
            if (r.action == "open")
                return step("TipCloseBarrel", "Cev", "HelpDown",
                            {"drag Cev 0 -0.8 0.1", "release"});
            // Any text other than "off" counts, so the step stays up while the lever passes from
            // open through safe to fire.
            if (r.safety != "off")
                return step("TipLatchFire", "Otvarac", "HelpUp",
                            {"drag Otvarac 0 0.8 0.1", "release"});
            if (!cocked) return step("TipCockHammer", "Oroz", "HelpDown", {"tap Oroz"});
            return std::nullopt;
        }
        case Kind::muzzle: {
            const bool up = starts(r.action, "turned up");
            // Once all three are done the weapon no longer has to stand upright, and being up
            // turns from a need into something to undo. With powder and ball in but nothing
            // rammed, a lowered weapon is first turned up again, then the ramrod is asked for.
            const bool charged = has(r, "powder") && has(r, "ball") && has(r, "rammed");
            if (!charged && !up) return step("TipTurnUpright", "Telo", "HelpUp", {"tap Telo"});
            if (!has(r, "powder"))
                return step("TipPowder", "Barut", "HelpBullet", {"drop Barut cev 0.3"});
            if (!has(r, "ball"))
                return step("TipBall", "MetakZrno", "HelpBullet", {"drop MetakZrno cev 0.3"});
            if (!has(r, "rammed")) return step("TipRamrod", "Sipka", "HelpDown", {"tap Sipka"});
            if (up) return step("TipTurnBack", "Telo", "HelpDown", {"tap Telo"});
            // The cap is asked for only with the hammer off the nipple: from "down" it goes to
            // half cock first, while at half or full cock the cap comes straight away.
            if (!has(r, "cap") && r.hammer == "down")
                return step("TipHalfCock", "Oroz", "HelpDown", {"tap Oroz"});
            if (!has(r, "cap"))
                return step("TipCap", "Kapisla", "HelpBullet", {"drop Kapisla nipple 0.3"});
            if (!cocked) return step("TipCockHammer", "Oroz", "HelpDown", {"tap Oroz"});
            // Only row 6 has this last step; row 10 is ready at full cock.
            if (row == 6 && !has(r, "set trigger"))
                return step("TipSetTrigger", "SetOkidac", "HelpDown", {"tap SetOkidac"});
            return std::nullopt;
        }
        case Kind::revolver: {
            const bool open = r.action == "cylinder open";
            if (!open && r.rounds == 0)
                return step("TipOpenCylinder", "otvarac", "HelpDown", {"tap otvarac"});
            if (open && r.spent > 0)
                return step("TipEjector", "ejector", "HelpDown", {"tap ejector"});
            // Repeats for each round: with a capacity of 6 and 4 loaded it is given twice more,
            // then the cylinder is closed.
            if (open && r.rounds < r.capacity)
                return step("TipLoadCylinder", "metakdummy", "HelpBullet",
                            {"drop metakdummy barel3d 0.3"});
            if (open) return step("TipCloseCylinder", "otvarac", "HelpDown", {"tap otvarac"});
            // A closed cylinder with at least one live round needs nothing more; the hammer is not
            // looked at for this kind.
            return std::nullopt;
        }
        case Kind::single: {
            const bool open = r.action == "loading gate open";
            const bool full = r.rounds == r.capacity;
            if (!open && r.rounds == 0) {
                // The hammer has to be at half cock before the gate is offered, so an empty weapon
                // gets two steps here, one per update of its state.
                if (r.hammer != "half cock")
                    return step("TipHalfCock", "Oroz", "HelpDown", {"tap Oroz"});
                return step("TipLoadingGate", "otvarac", "HelpDown", {"tap otvarac"});
            }
            if (open && r.gate == "spent")
                return step("TipEjector", "ejector", "HelpDown", {"tap ejector"});
            if (open && r.gate == "empty" && !full)
                return step("TipLoadCylinder", "metakdummy", "HelpBullet",
                            {"drop metakdummy barel3d 0.3"});
            // The chamber at the gate is neither spent nor empty here, so the cylinder is turned
            // to bring the next one round. Loading alternates with this step until the count
            // reaches the capacity.
            if (open && !full)
                return step("TipSpinCylinder", "barel3d", "HelpCurve", {"tap barel3d"});
            if (open) return step("TipCloseGate", "otvarac", "HelpDown", {"tap otvarac"});
            if (!cocked) {
                // Cocking from "down" takes two taps, half cock and then full, each with its own
                // text.
                if (r.hammer != "half cock")
                    return step("TipHalfCock", "Oroz", "HelpDown", {"tap Oroz"});
                return step("TipCockHammer", "Oroz", "HelpDown", {"tap Oroz"});
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The count of steps done is also the index of the next one, so a finished drill gives no tip and
// the ordinary step stands.
std::optional<TipStep> drill_tip(App& app) {
    if (!rig::in_malfunction(app)) return std::nullopt;
    const auto& st = rig::malfunctions(app);
    if (st.done >= st.drill.size()) return std::nullopt;
    // "TipDrill" and the step's words run together: "lock back" is "TipDrillLockBack".
    std::string key = "TipDrill";
    bool up = true;
    for (char c : st.drill[st.done].step) {
        if (c == ' ' || c == '-') {
            up = true;
            continue;
        }
        // The cast to unsigned char is needed because toupper() is undefined for negative values,
        // which a plain char may hold.
        key += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        up = false;
    }
    return TipStep{key, st.drill[st.done].part, "HelpDown", {}};
}

// Called on every guided frame, so it acts only on a change. The key is set before the label is
// switched on, and a label already visible has on_enable() called by hand to take up the new key.
void TipGuide::show_text(const std::string& key, bool on) {
    auto* m = object()->get<main_init>();
    Object* t = m ? m->Tips.get() : nullptr;
    auto* loc = t ? t->get<tx_LOC>() : nullptr;
    if (!loc) return;
    if (loc->STRING != key) {
        loc->STRING = key;
        if (t->active_in_hierarchy()) loc->on_enable();
    }
    if (t->active_self() != on) t->set_active(on);
}

void TipGuide::update() {
    auto* m = object()->get<main_init>();
    const bool tips = shared<showTips>().tipsOn;
    const int row = m ? m->shown_row : -1;
    std::optional<rig::Readiness> r;
    if (tips && row >= 0) r = rig::read_readiness(app());
    if (!r) {
        step_.reset();
        // leading_ is true while this class has taken over the label. Restoring it only once
        // leaves the label free for other code while no guiding goes on.
        if (leading_) {
            // Back to the weapon's whole paragraph, shown where the weapon asks for it.
            char key[16];
            // Row 7 gives "Tip07"; with no weapon shown, row -1 is raised to 0 and gives "Tip00".
            std::snprintf(key, sizeof key, "Tip%02d", std::max(row, 0));
            show_text(key, shared<main_init>().ShowTipsOnStart);
            leading_ = false;
        }
        if (Object* h = hand_.get(); h && !h->destroying()) scene().destroy(h);
        return;
    }
    step_ = next_tip(row, *r, rig::shell(app()).mirrored());
    // A stoppage's drill comes before anything else (its own marker shows the part).
    if (auto drill = drill_tip(app())) step_ = drill;
    leading_ = true;
    // With no step left the label gets the key TipFire and is switched off.
    show_text(step_ ? step_->text : std::string("TipFire"), step_.has_value());
    Object* h = hand_.get();
    // A hand already being destroyed counts as gone, so it is not destroyed a second time.
    const bool mine = h && !h->destroying();
    if (!step_) {
        if (mine) scene().destroy(h);
        return;
    }
    // The hand sits on the step's part; a part's own hint (a refused action) shows alone.
    Object* part = scene().find(step_->part);
    // The step has moved to another part. Clearing the wait keeps the old hand's remaining time
    // from holding back the new one.
    if (mine && h->parent() != part) {
        scene().destroy(h);
        hand_wait_ = 0.0f;
    }
    // The wait set with each hand is 1.9 s and the hand lasts 1.5 s, which leaves about 0.4 s
    // without one before it comes back.
    hand_wait_ -= app().delta_time();
    if (mine && h->parent() == part) return;
    // Looks for either kind of marker anywhere in the scene, by the name its spawned copy carries,
    // so that two hints never compete.
    const bool other = scene().find(std::string(rig::kHintMarker) + "(Clone)") ||
                       scene().find(std::string(rig::kGestureMarker) + "(Clone)");
    if (other || hand_wait_ > 0.0f || !part || !part->active_in_hierarchy()) return;
    glm::vec2 spot(0.0f);
    // The hand goes to the middle of the part's touch area; a part without one gets it at offset
    // zero.
    if (auto* v = part->get<TouchVolume>()) spot = v->center;
    hand_ = Ref<Object>(rig::spawn_hint(app(), part, rig::kGestureMarker, spot, step_->gesture));
    // The marker goes by itself after 1.5 s; the next one follows a moment later.
    hand_wait_ = 1.9f;
}

}  // namespace gr
