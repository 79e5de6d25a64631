/*
 * Runs the revolver's cylinder: requests raised as flags in Shared are served by update each frame
 * and become chamber states, indicator looks, counts and sounds. Loading runs from metakplus
 * through metakwait to ugao or, for single action, ugaoSingle; firing runs from metakminus to
 * ugao. Two counts must move with the chamber states: brojacmetkova for live cartridges and
 * metakint for occupied chambers. Shared carries over from one weapon to the next, so start resets
 * it before update relies on it. The rest chooses and times the touch hints and poses the rain
 * holder.
 */
#include "weapons/revolver/guncontrol.h"

#include "platform/core/camera.h"
#include "platform/core/prefabs.h"
#include "platform/core/ui.h"
#include "rig/bulletsNo.h"
#include "rig/shell_view.h"
#include "weapons/revolver/backtriger.h"
#include "weapons/revolver/chamber3d.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"
#include "weapons/revolver/stoppages.h"
#include "weapons/revolver/trigerscript.h"

namespace gr {

using rev::set_drawn;
using rev::tint;

// Returns a reference, so callers write the shared state straight through it. A k outside 1 to 6
// lands on chamber 6, so a 0 from chamber_at_gate has to be turned away before this call, as
// ugaoSingle and gunempty do.
int& guncontrol::Shared::state(int k) {
    switch (k) {
        case 1:
            return bullet1State;
        case 2:
            return bullet2State;
        case 3:
            return bullet3State;
        case 4:
            return bullet4State;
        case 5:
            return bullet5State;
        default:
            return bullet6State;
    }
}

void guncontrol::Shared::describe(Fields<Shared>& f) {
    GR_FIELDS(f, bullet1State, bullet2State, bullet3State, bullet4State, bullet5State, bullet6State,
              metakid, metakint, bulletnumber, fire, barell, metakplustrig, metakminustrig,
              moontrig, emptytrig, prazniMetak, NoOfShots, helpAnimRun);
}

void guncontrol::describe(ClassBuilder<guncontrol>& c) {
    GR_FIELDS(c, singleShot, Serpa, bulletnumberInt, brojacmetkova, Corak, CorakPrazni, Pucanj,
              PucanjMetal, Puni, moonpuni, ZombieHit1, ZombieHit2, ZombieHit3, ZombieHit4,
              ZombieHit5, ZombieAct1, ZombieAct2, ZombieAct3, ZombieAct4, ZombieAct5, Glass1,
              Glass2, Glass3, Glass4, PunMetak, PrazanMetak, GlavniGO, metak1, metak2, metak3,
              metak4, metak5, metak6, buletUsed1, buletUsed2, buletUsed3, buletUsed4, buletUsed5,
              buletUsed6, bullet1, bullet2, bullet3, bullet4, bullet5, bullet6, shell1, shell2,
              shell3, shell4, shell5, shell6, RanRange, RanRangeSnd, GO_To_Transform, helpHammer,
              helpBarrel, helpGate, helpBullet, helpEmpty, StartRainRot, caseRims);
    // PozHelp is reached by message name: gunempty sends it to "skripta", so a rename has to
    // change that string too.
    GR_HANDLERS(c, PozHelp, eff);
    // The names the code below looks up, for the asset check.
    c.finds_in_scene("RainGO")
        .finds_in_scene("BureRain")
        .finds("txt_bullets_num")
        .finds("SplitGO")
        .finds("eff_pucaj")
        .sends("metakdummy", "IdleAnimMetak")
        .sends("trigger", "eff")
        .sends("barel3d", "ProveriMesto")
        .spawns("HelpMeS");
}

namespace {
// Unlike Shared::state, a k outside 1 to 6 gives nullptr here instead of falling to chamber 6.
template <class T>
Object* pick(int k, const T& a1, const T& a2, const T& a3, const T& a4, const T& a5, const T& a6) {
    switch (k) {
        case 1:
            return a1.get();
        case 2:
            return a2.get();
        case 3:
            return a3.get();
        case 4:
            return a4.get();
        case 5:
            return a5.get();
        case 6:
            return a6.get();
        default:
            return nullptr;
    }
}
}  // namespace

Object* guncontrol::metak(int k) const {
    return pick(k, metak1, metak2, metak3, metak4, metak5, metak6);
}
Object* guncontrol::buletUsed(int k) const {
    return pick(k, buletUsed1, buletUsed2, buletUsed3, buletUsed4, buletUsed5, buletUsed6);
}
Object* guncontrol::bullet(int k) const {
    return pick(k, bullet1, bullet2, bullet3, bullet4, bullet5, bullet6);
}
Object* guncontrol::shell(int k) const {
    return pick(k, shell1, shell2, shell3, shell4, shell5, shell6);
}

// Leaves the fired mark alone: a chamber gets this look from state 0, and start, emptywait and the
// gate ejection hide the mark when they set that state.
void guncontrol::loaded_look(int k) {
    set_drawn(shell(k), true);
    set_drawn(metak(k), true);
    set_drawn(bullet(k), true);
    // One hundred in each channel: drawn colours clamp, so the head shows at full brightness.
    tint(metak(k), Color(100, 100, 100, 1));
}

// The case and bullet parts drawn by loaded_look stay drawn until the chamber is emptied.
void guncontrol::fired_look(int k) {
    tint(metak(k), Color(0.5f, 0.5f, 0.5f, 1));
    set_drawn(buletUsed(k), true);
}

// Changes looks only: update and moonwait set the six states and both counts themselves. Hiding
// the fired marks is what turns a spent chamber back into a loaded one on screen.
void guncontrol::full_look() {
    for (int k = 1; k <= 6; ++k) {
        set_drawn(bullet(k), true);
        set_drawn(metak(k), true);
        tint(metak(k), Color(1, 1, 1, 1));
        set_drawn(buletUsed(k), false);
        set_drawn(shell(k), true);
    }
}

// With no main camera the aspect falls back to 16:9, so a pose can still be chosen.
bool guncontrol::wide() const {
    const Camera* cam = const_cast<guncontrol*>(this)->app().main_camera();
    return rev::wide_screen(cam ? cam->aspect() : 16.0f / 9.0f);
}

// The header declares RainMoment after the class, so the moment arrives as an int and is cast back
// here. Serpa is tested first and wins over singleShot when both are set.
void guncontrol::place_rain(int moment) {
    if (!RainGO) return;
    const RainKind kind = Serpa ? RainKind::serpa : singleShot ? RainKind::single : RainKind::other;
    apply_rain_pose(RainGO.get(), rain_pose(static_cast<RainMoment>(moment), kind, wide()));
}

// On first showing, three rain poses follow one another: enabled from here, first_frame from
// start, and barrel_pos from the routine 0.2 s later.
void guncontrol::on_enable() {
    gunRecoilA = Ref<ClipPlayer>(GlavniGO ? GlavniGO->get<ClipPlayer>() : nullptr);
    RainGO = Ref<Object>(find("RainGO"));
    place_rain(static_cast<int>(RainMoment::enabled));
    start_routine("BarrelRainPos", BarrelRainPos());
}

void guncontrol::start() {
    auto& s = shared<guncontrol>();
    if (singleShot) rig::shell(app()).show_tips_on_start();
    s.metakid = 60;
    s.helpAnimRun = false;
    // Requests the last weapon shown left pending are not this weapon's.
    s.metakplustrig = s.metakminustrig = s.moontrig = s.emptytrig = s.prazniMetak = false;
    s.NoOfShots = 0;
    // Looks the holder up once more in case on_enable did not find it.
    if (!RainGO) RainGO = Ref<Object>(find("RainGO"));
    place_rain(static_cast<int>(RainMoment::first_frame));
    mainAudio = Ref<AudioSource>(object()->get<AudioSource>());
    rev::name_source(Corak, "Corak");
    rev::name_source(CorakPrazni, "CorakPrazni");
    rev::name_source(Pucanj, "Pucanj");
    rev::name_source(PucanjMetal, "PucanjMetal");
    rev::name_source(Puni, "Puni");
    rev::name_source(moonpuni, "moonpuni");
    brojacmetkova = 0;
    s.metakint = 0;
    // metakwait tests this copy, while ugao and ugaoSingle test bulletnumberInt, so the two have
    // to agree.
    s.bulletnumber = bulletnumberInt;
    for (int k = 1; k <= 6; ++k) {
        set_drawn(metak(k), false);
        set_drawn(buletUsed(k), false);
        set_drawn(bullet(k), false);
        set_drawn(shell(k), false);
    }
    for (int k = 1; k <= 6; ++k) s.state(k) = 0;
    RevolverStoppages::ejected(app());  // malfunctions: nothing struck in a new cylinder
    // Lets the unlimited-ammunition refill in update run from now on; the default of true in
    // Shared holds it back.
    s.barell = false;
}

void guncontrol::update() {
    auto& s = shared<guncontrol>();
    if (Object* t = find("txt_bullets_num"))
        set_text(t, std::to_string(brojacmetkova) + "/" + std::to_string(bulletnumberInt));
    // The refill comes before the requests, so a shot served in this frame leaves its chamber
    // spent until the next update loads all six again.
    if (rig::shell(app()).unlimited_ammo() && !s.barell) {
        s.metakint = 6;
        brojacmetkova = 6;
        for (int k = 1; k <= 6; ++k) s.state(k) = 1;
        full_look();
    }
    if (s.metakplustrig) metakplus();
    if (s.metakminustrig) metakminus();
    if (s.moontrig) moon();
    if (s.emptytrig) empty();
    // A round or a spent case in any chamber shows its head behind the cylinder.
    bool any = false;
    for (int k = 1; k <= 6; ++k) any = any || s.state(k) != 0;
    if (auto* rims = caseRims ? caseRims->get<SpriteRenderer>() : nullptr) rims->set_enabled(any);
}

// Does not lower metakplustrig: while the flag stays up, each update stops and restarts the wait,
// so insertions do not pile up. Clearing fire makes the chamber code load instead of shoot.
void guncontrol::metakplus() {
    shared<guncontrol>().fire = false;
    stop_routine("metakwait");
    start_routine("metakwait", metakwait());
}

// The request is lowered before the routine starts; left up, it would make the next update start a
// second moonwait.
void guncontrol::moon() {
    shared<guncontrol>().moontrig = false;
    start_routine("moonwait", moonwait());
}

// Leaves emptytrig up. gunempty's gunwait lowers it after 0.22 s, and until then each update
// restarts the routine from its beginning.
void guncontrol::empty() {
    const char* name = singleShot ? "emptywaitSingle" : "emptywait";
    stop_routine(name);
    start_routine(name, singleShot ? emptywaitSingle() : emptywait());
}

Routine guncontrol::metakwait() {
    co_await next_frame();
    auto& s = shared<guncontrol>();
    if (!singleShot) {
        if (s.bulletnumber == 6) {
            // Turns one chamber on before loading: 300 goes to 360, and 360 wraps to 60.
            s.metakid = s.metakid > 300 ? 60 : s.metakid + 60;
            ugao();
        } else if (s.bulletnumber == 5) {
            // With five chambers the last angle is 300, so it already wraps to 60 here.
            s.metakid = s.metakid >= 300 ? 60 : s.metakid + 60;
            ugao();
        }
    } else if (s.bulletnumber == 6) {
        // The single-action cylinder is not turned first: the cartridge goes into the chamber
        // standing at the gate.
        ugaoSingle();
    }
}

// With fire set, acts on the chamber under the hammer. With fire clear, steps past occupied
// chambers to the first empty one: at metakid 120 with chambers 2 and 3 occupied it goes 120, 180,
// 240, loads chamber 4 and leaves the angle at 240.
void guncontrol::ugao() {
    auto& s = shared<guncontrol>();
    // Each pass either acts or moves on by one chamber; a full cylinder in loading mode would
    // turn for ever, so the search stops after one turn with nothing inserted.
    for (int pass = 0; pass < 16; ++pass) {
        int k = 0;
        switch (s.metakid) {
            case 60:
                k = 1;
                break;
            case 120:
                k = 2;
                break;
            case 180:
                k = 3;
                break;
            case 240:
                k = 4;
                break;
            case 300:
                k = 5;
                break;
            case 360:
                // On a five-chamber cylinder 360 keeps k at 0, so the angle is reset to 60 below
                // and the next pass takes chamber 1.
                if (bulletnumberInt == 6) k = 6;
                break;
            case 0:
                break;
            default:
                // Any other angle, such as 90, has no chamber under the hammer, so nothing is
                // loaded or fired.
                return;
        }
        if (k == 0) {
            s.metakid = 60;
            continue;
        }
        int& st = s.state(k);
        if (!s.fire) {
            // A moon clip on its way has claimed every chamber: a cartridge arriving now stays
            // out, so the count never runs past the cylinder.
            if (st == 0 && s.metakint >= bulletnumberInt) return;
            if (st == 0) {
                st = 1;
                s.metakint += 1;
                brojacmetkova += 1;
                loaded_look(k);
                rev::play(Puni);
                return;
            }
            // Single action does not search on for another chamber, so its cylinder stays where it
            // is.
            if (singleShot) return;
            s.metakid = s.metakid >= 360 ? 60 : s.metakid + 60;
            continue;
        }
        if (st == 2) {
            rev::play(Corak);
        } else if (st == 1) {
            // A dud leaves before the sound, flash and count of a shot, and before cock is lowered
            // below.
            if (RevolverStoppages::dud(*this, k)) return;  // malfunctions: struck, no shot
            fired_look(k);
            st = 2;
            ZvukPucnja();
            flash();
            // Only the live count falls, because the case still fills the chamber: six loaded and
            // one fired gives 5 live and 6 occupied.
            brojacmetkova -= 1;
            app().shared<backtriger>().cock = false;
        }
        // st refers to the shared state, so a chamber fired just above reads 2 here and does not
        // add the empty click.
        if (st == 0 && !app().shared<backtriger>().cock) rev::play(CorakPrazni);
        return;
    }
}

// The request is lowered first, so a refused pull is not tried again in the next frame. A pull is
// refused while locktrig is up, and a single action also needs backtrig1.
void guncontrol::metakminus() {
    auto& s = shared<guncontrol>();
    s.metakminustrig = false;
    if (app().shared<lockSC>().locktrig) return;
    s.fire = true;
    if (!singleShot || app().shared<backtriger>().backtrig1) {
        RevolverStoppages::pulled(app());  // malfunctions: the pull after a dud clears it
        ugao();
    }
}

// Works on the chamber at the gate, which stands 30 degrees below its hammer angle: chamber 1 at
// 30, chamber 3 at 150, chamber 6 at 330. The extra passes exist so that an angle wrapped to 30 is
// looked up again.
void guncontrol::ugaoSingle() {
    auto& s = shared<guncontrol>();
    int k = 0;
    for (int pass = 0; pass < 3 && k == 0; ++pass) {
        // Without a sixth chamber, 330 wraps round to chamber 1.
        if (s.metakid == 330 && bulletnumberInt != 6) {
            s.metakid = 30;
            continue;
        }
        if (s.metakid == 0) {
            s.metakid = 30;
            continue;
        }
        k = rev::chamber_at_gate(s.metakid);
        if (k == 0) return;
    }
    if (k == 0) return;
    int& st = s.state(k);
    // Ejection is tested before fire, so a case can still be pushed out when the last action was a
    // shot and left fire set.
    if (s.prazniMetak) {
        set_drawn(metak(k), false);
        set_drawn(buletUsed(k), false);
        set_drawn(bullet(k), false);
        set_drawn(shell(k), false);
        // A live cartridge leaves both counts. A spent case leaves only metakint, since
        // brojacmetkova already fell when it was fired.
        if (st == 1) {
            brojacmetkova -= 1;
            s.metakint -= 1;
            start_routine(BulletFall());
        } else if (st == 2 && RevolverStoppages::struck(app(), k)) {
            // malfunctions: the struck round at the gate falls as a round, its count gone
            s.metakint -= 1;
            RevolverStoppages::ejected(app(), k);
            start_routine(BulletFall());
        } else if (st == 2) {
            s.metakint -= 1;
            start_routine(ShellFall());
        }
        st = 0;
        // Lowered so that the next call loads again instead of ejecting.
        s.prazniMetak = false;
        return;
    }
    if (s.fire) return;
    if (st == 0) {
        st = 1;
        s.metakint += 1;
        brojacmetkova += 1;
        loaded_look(k);
        rev::play(Puni);
    } else {
        send_message(find("metakdummy"), "IdleAnimMetak", {}, false);
    }
}

// Only the sound is delayed: ugaoSingle has already changed the state and counts, so nothing else
// waits on this routine.
Routine guncontrol::BulletFall() {
    co_await seconds(0.55f);
    rig::one_shot(mainAudio, PunMetak);
}

Routine guncontrol::ShellFall() {
    co_await seconds(0.6f);
    rig::one_shot(mainAudio, PrazanMetak);
}

// Replaces whatever the chambers held, spent cases included. The counts are set rather than added
// to, so they match the states whatever came before.
Routine guncontrol::moonwait() {
    co_await seconds(0.1f);
    auto& s = shared<guncontrol>();
    full_look();
    rev::play(moonpuni);
    for (int k = 1; k <= 6; ++k) s.state(k) = 1;
    s.metakint = 6;
    brojacmetkova = 6;
    s.barell = false;
    s.moontrig = false;
}

// Bullets vanish at once, then heads and fired marks go one chamber at a time, 0.07 s apart, about
// 0.42 s in all.
Routine guncontrol::emptywait() {
    for (int k = 1; k <= 6; ++k) set_drawn(bullet(k), false);
    co_await seconds(0.07f);
    for (int k = 1; k <= 5; ++k) {
        set_drawn(metak(k), false);
        set_drawn(buletUsed(k), false);
        co_await seconds(0.07f);
    }
    auto& s = shared<guncontrol>();
    set_drawn(metak(6), false);
    set_drawn(buletUsed(6), false);
    // The states change only after the last wait, which leaves gunempty's sound routines time to
    // count what was in the cylinder.
    for (int k = 1; k <= 6; ++k) s.state(k) = 0;
    RevolverStoppages::ejected(app());  // malfunctions: the struck rounds are out
    for (int k = 1; k <= 6; ++k) set_drawn(shell(k), false);
    s.barell = false;
    s.metakint = 0;
    brojacmetkova = 0;
}

// prazniMetak steers ugaoSingle into its ejecting branch. A repeat while emptytrig is still up
// finds state 0 and changes no count.
Routine guncontrol::emptywaitSingle() {
    co_await seconds(0.02f);
    shared<guncontrol>().prazniMetak = true;
    ugaoSingle();
}

void guncontrol::ZvukPucnja() {
    shared<guncontrol>().NoOfShots += 1;
    // The zombie hit keeps the pitch of the source's last clip.
    rig::ShotTune tune;
    tune.zombie_pitch = false;
    rig::theme_shot(*this, tune, *this,
                    {.normal = Pucanj.get(), .metal = PucanjMetal.get(), .after = mainAudio},
                    {RanRange, RanRangeSnd});
}

void guncontrol::flash() {
    send_message(find("trigger"), "eff");
    // gunRecoilA is empty when GlavniGO is unset or has no clip player; the shot then goes without
    // recoil.
    if (auto* p = gunRecoilA.get()) p->play("gunshake");
}

void guncontrol::eff() {
    rig::muzzle_effect(*this);
}

// Restarting the named routine keeps two hint requests from running side by side.
void guncontrol::PozHelp() {
    stop_routine("NeedHelp");
    start_routine("NeedHelp", NeedHelp());
}

// Rules are tried in order and the first match wins, so moving one changes the results of those
// after it. Rules 1 to 4 come before the half-cock test and therefore apply at half cock too.
HintChoice choose_hint(const HintInputs& in) {
    const bool open = in.open, cocked = in.cocked;
    if (!open && !cocked && in.live <= 0) return {1, "HelpDown", HintSpot::gate};
    if (!open && cocked && in.live >= 1 && in.gate_full) return {2, "HelpInv", HintSpot::barrel};
    if (!open && cocked && in.live >= 1 && !in.gate_full)
        return {3, "HelpInv", HintSpot::unchanged};
    if (open && cocked && in.counter >= 1) return {4, "HelpUp", HintSpot::gate};
    if (in.half) {
        if (in.gate_full) {
            // Example for an open, uncocked gun at half cock with the gate chamber full: 2 live
            // and 4 occupied gives rule 5, 0 live and 6 occupied gives rule 6, and 3 live and 6
            // occupied falls through to rule 9.
            if (in.live <= 5 && in.occupied <= 5) return {5, "HelpDown", HintSpot::barrel};
            if (in.live == 0 && in.occupied == 6) return {6, "HelpEmpty", HintSpot::empty};
            if (!open && cocked) return {7, "", HintSpot::none};
            if (!open) return {8, "HelpCurve", HintSpot::hammer};
            return {9, "HelpUp", HintSpot::gate};
        }
        if (!open) return {10, "HelpDown", HintSpot::gate};
        return {11, "HelpBullet", HintSpot::bullet};
    }
    if (in.occupied >= 6) return {12, "HelpCurve", HintSpot::hammer};
    // Rule 1 has taken the uncocked case already, so this is a closed, cocked gun with no live
    // cartridge.
    if (in.live <= 0 && !open) return {13, "HelpDown", HintSpot::gate};
    if (in.live <= 0) return {14, "HelpCurve", HintSpot::hammer};
    return {15, "HelpCurve", HintSpot::hammer};
}

Routine guncontrol::NeedHelp() {
    auto& s = shared<guncontrol>();
    send_message(find("barel3d"), "ProveriMesto", {}, false);
    // Also taken when a hint was cut short by a new request: helpAnimRun is still up then, so no
    // second marker is made and the flag falls 0.44 s later.
    if (!(rig::shell(app()).tips_on() && !s.helpAnimRun)) {
        co_await seconds(0.44f);
        s.helpAnimRun = false;
        co_return;
    }
    co_await seconds(0.045f);
    player = GO_To_Transform;
    Object* parent = player.get();
    // Without a parent no marker is made, and the routine just runs out its wait.
    Object* marker = parent ? app().prefabs().instantiate("HelpMeS", parent, true) : nullptr;
    if (marker) {
        marker->set_position(parent->local_position());
        marker->set_rotation(glm::quat(1, 0, 0, 0));
        marker->set_local_scale({2, 2, 2});
        Object* anim = rev::find_descendant(marker, "touch_to_empty-chamber");
        helpSanim = Ref<AnimController>(anim ? anim->get<AnimController>() : nullptr);
        const auto& bt = app().shared<backtriger>();
        HintInputs in;
        in.open = app().shared<lockSC>().locktrig;
        in.cocked = bt.cock;
        in.half = bt.halfcock;
        in.live = brojacmetkova;
        in.occupied = s.metakint;
        in.gate_full = app().shared<chamber3d>().Popunjeno;
        in.counter = app().shared<bulletsNo>().Bullets;
        const HintChoice h = choose_hint(in);
        // An empty state leaves the marker in place without playing anything and keeps helpAnimRun
        // down.
        if (!h.state.empty()) {
            const glm::vec2* spot = nullptr;
            switch (h.spot) {
                case HintSpot::hammer:
                    spot = &helpHammer;
                    break;
                case HintSpot::barrel:
                    spot = &helpBarrel;
                    break;
                case HintSpot::gate:
                    spot = &helpGate;
                    break;
                case HintSpot::bullet:
                    spot = &helpBullet;
                    break;
                case HintSpot::empty:
                    spot = &helpEmpty;
                    break;
                default:
                    break;
            }
            // HintSpot::unchanged leaves spot null, so the marker keeps the position it was given
            // when it was made.
            if (spot) marker->set_local_position({spot->x, spot->y, 0});
            rev::play_state(helpSanim, h.state);
            s.helpAnimRun = true;
        }
    }
    co_await seconds(0.44f);
    s.helpAnimRun = false;
}

// Pure lookup by moment, weapon kind and screen width. A pose without a position means that only
// the angles change.
RainPose rain_pose(RainMoment m, RainKind k, bool wide) {
    using V = glm::vec3;
    const RainPose serpa_rest = wide ? RainPose{V(0, 16, 0), V(2.07f, 1.77f, -15.32f)}
                                     : RainPose{V(0, 352, 0), V(-1.28f, 0.89f, -10)};
    const RainPose single_rest = wide ? RainPose{V(0, 335, 0), V(-1.19f, 0.13f, -13.91f)}
                                      : RainPose{V(0, 342, 0), V(-3.28f, 0.12f, -15.21f)};
    const RainPose other_rest = wide ? RainPose{V(0, 335, 0), V(-1.94f, 0, -14.26f)}
                                     : RainPose{V(0, 342.06f, 0), V(-3.55f, 0.03f, -15.3f)};
    switch (m) {
        case RainMoment::enabled:
            return k == RainKind::serpa    ? serpa_rest
                   : k == RainKind::single ? single_rest
                                           : other_rest;
        case RainMoment::first_frame:
            // Only the wide "other" kind has its own first-frame pose; the rest reuse the enabled
            // pose, whose case returns directly, so the recursion is one level deep.
            if (k == RainKind::other && wide) return {V(0, 29.63f, 0), V(-9.67f, -3.7f, -5)};
            return rain_pose(RainMoment::enabled, k, wide);
        case RainMoment::barrel_pos:
            // Single action takes other_rest here, not its own single_rest.
            return k == RainKind::serpa ? serpa_rest : other_rest;
        case RainMoment::eject_start:
            if (k == RainKind::serpa)
                return wide ? RainPose{V(-5, 16, 0), V(2.07f, 2.82f, -15.32f)}
                            : RainPose{V(8, 352, 0), V(-1.28f, -0.5f, -10)};
            if (k == RainKind::single)
                return wide ? RainPose{V(5, 335, 0), V(-1.19f, 0.13f, -13.91f)}
                            : RainPose{V(5.5f, 342.06f, 0), V(-3.55f, -1, -15.3f)};
            // On a wide screen this kind only tilts, by 10 degrees about x; eject_end sets the
            // tilt back to 0, again without touching the position.
            return wide ? RainPose{V(10, 335, 0), std::nullopt}
                        : RainPose{V(8, 342.06f, 0), V(-3.55f, -1, -15.3f)};
        case RainMoment::eject_end:
            if (k == RainKind::serpa) return serpa_rest;
            if (k == RainKind::single) return single_rest;
            return wide ? RainPose{V(0, 335, 0), std::nullopt} : other_rest;
    }
    return {};
}

void apply_rain_pose(Object* rain, const RainPose& p) {
    if (!rain) return;
    rain->set_local_euler(p.angles);
    if (p.position) rain->set_local_position(*p.position);
}

// Runs 0.2 s after enabling, so it overrides the poses set by on_enable and start.
Routine guncontrol::BarrelRainPos() {
    co_await seconds(0.2f);
    place_rain(static_cast<int>(RainMoment::barrel_pos));
    // The reference is replaced only when the lookup succeeds, so a miss keeps the earlier one.
    if (Object* b = find("BureRain")) BureRain = Ref<Object>(b);
    if (Object* sp = find("SplitGO")) SplitGO = Ref<Object>(sp);
    if (RainGO && BureRain)
        BureRain->set_local_position(Serpa ? glm::vec3(-0.63f, 0.7f, 10)
                                           : glm::vec3(-0.5f, 0.95f, 10));
}

}  // namespace gr
