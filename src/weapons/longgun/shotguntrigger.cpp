/*
 * Turns a held touch into shots. TouchHeld limits the rate, asks Pucaj for a shot and then does
 * the once-a-press work; TouchEnded arms the trigger for the next press. Pucaj decides from state
 * shared with the action, the safety and the round counter, and a shot uses up the chambered
 * round, so the action has to chamber another before the next one. Every frame, update redraws the
 * tube's rounds and any stoppage from that same state.
 */
#include "weapons/longgun/shotguntrigger.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "rig/bulletsNo.h"
#include "rig/effects.h"
#include "rig/shell_view.h"
#include "weapons/longgun/DragObject.h"
#include "weapons/longgun/gizmoShotgun.h"
#include "weapons/longgun/lg_util.h"
#include "weapons/longgun/orozShotgun.h"
#include "weapons/longgun/stoppages.h"
#include "weapons/longgun/swipeLockShotgun.h"

namespace gr {

namespace {
constexpr const char* kBack = "trigger_back";
constexpr const char* kIdle = "trigger_idle";
constexpr const char* kDecockFast = "orozDeCockF";
constexpr const char* kBraskRecoil = "Braskrecoil";
constexpr const char* kOstraRecoil = "Ostra_recoil";
constexpr const char* kRecoil = "recoil";
constexpr const char* kBarrelSmoke = "smoke";
}  // namespace

void shotguntrigger::describe(ClassBuilder<shotguntrigger>& c) {
    using T = shotguntrigger;
    GR_FIELDS(c, fireRate, lockFree, GunShot, GunShotMetal, Locked, LockedReleased, ZombieHit1,
              ZombieHit2, ZombieHit3, ZombieHit4, ZombieHit5, ZombieAct1, ZombieAct2, ZombieAct3,
              ZombieAct4, ZombieAct5, Glass1, Glass2, Glass3, Glass4, brask, Ostra, Transp,
              SemiAuto, Oroz);
    GR_HANDLERS(c, TouchHeld, TouchEnded, trigger_back, trigger_fwd, BulletsOn, BulletsOff,
                ShellsAnim, BulletsAnim, SmokeAnim);
    c.finds(kRounds);
    c.finds(kCases);
    c.finds(kSmoke);
    c.finds(kCaseSprite);
    c.finds_in_scene(kMaster);
    // The three conditions follow the order of the recoil branches in Pucaj, brask before Ostra,
    // so each rig declares just the clip it will play. Change both together.
    c.plays_clip_in_scene(kMaster, kBraskRecoil, [](const T& t) { return t.brask; });
    c.plays_clip_in_scene(kMaster, kOstraRecoil, [](const T& t) { return !t.brask && t.Ostra; });
    c.plays_clip_in_scene(kMaster, kRecoil, [](const T& t) { return !t.brask && !t.Ostra; });
    c.finds_in_scene(kRain);
    c.finds_in_scene(kRainPiece);
    c.plays_own_clip(kBack);
    c.plays_own_clip(kIdle);
    c.plays_state(kHammer, kDecockFast, [](const T& t) { return t.Oroz; });
    c.finds("eff_pucaj");
    c.finds(kBarrelSmoke);
    for (const char* n : kTube) c.finds(n, [](const T& t) { return t.Transp; });
}

void shotguntrigger::find_parts() {
    MetakEff = Ref<Object>(find(kRounds));
    CauraEff = Ref<Object>(find(kCases));
    SmokeEff = Ref<Object>(find(kSmoke));
    cauraGO = Ref<Object>(find(kCaseSprite));
    RainGO = Ref<Object>(find(kRain));
    Object* mp = find(kMaster);
    bta = Ref<ClipPlayer>(mp ? mp->get<ClipPlayer>() : nullptr);
    anim = Ref<ClipPlayer>(object()->get<ClipPlayer>());
    aud = Ref<AudioSource>(object()->get<AudioSource>());
}

void shotguntrigger::on_enable() {
    rain_placement();
    // The lock is shared state and blocks every shot in Pucaj, so a gun with no safety of its own
    // has to release it here.
    if (lockFree) shared<swipeLockShotgun>().locked = false;
    find_parts();
}

void shotguntrigger::start() {
    bulFired = 0;
    auto& s = shared<shotguntrigger>();
    s.P = 0;
    if (Transp) {
        Ref<Object>* tube[] = {&MetakIn1, &MetakIn2, &MetakIn3, &MetakIn4};
        for (int i = 0; i < 4; ++i) *tube[i] = Ref<Object>(find(kTube[i]));
    }
    s.Shooted = false;
    s.pressed = false;
    opalio_cekaj = false;
    opalio_single_ne_pucaj_vise = false;
    find_parts();
    lg::set_drawn(cauraGO, false);
    rain_placement();
}

// The see-through tube shows the rounds that are in it: the count less the chambered round.
void shotguntrigger::show_tube() {
    if (!Transp) return;
    // With 3 rounds counted, one of them chambered and none on the lifter, the tube holds 2 and
    // the first two sprites show. From 4 up all four show; at zero or below none do.
    const int tube = app().shared<bulletsNo>().Bullets -
                     (app().shared<gizmoShotgun>().OnceReloaded ? 1 : 0) -
                     LongGunStoppages::on_lifter(app());
    const Ref<Object>* rounds[] = {&MetakIn1, &MetakIn2, &MetakIn3, &MetakIn4};
    for (int k = 0; k < 4; ++k) lg::set_drawn(*rounds[k], k < tube);
}

void shotguntrigger::update() {
    show_tube();
    LongGunStoppages::keep_picture(*this);  // malfunctions
}

void shotguntrigger::rain_placement() {
    if (Object* piece = find(kRainPiece)) piece->set_position({-30.0f, 30.0f, 30.0f});
    Object* rain = find(kRain);
    if (!rain) return;
    const Camera* cam = app().main_camera();
    // A 16:9 view (about 1.78) is wide and a 4:3 view (about 1.33) is not; with no camera the view
    // counts as wide.
    const bool wide = static_cast<double>(cam ? cam->aspect() : 16.0f / 9.0f) >= 1.55;
    float yaw;
    glm::vec3 pos;
    if (Ostra) {
        yaw = wide ? 33.5f : 195.4f;
        pos = wide ? glm::vec3(3.85f, -0.69f, -15.4f) : glm::vec3(9.67f, -0.35f, -30.0f);
    } else {
        yaw = wide ? 217.1f : 340.0f;
        pos = wide ? glm::vec3(11.6f, -0.76f, -24.13f) : glm::vec3(-4.85f, -0.42f, -12.64f);
    }
    rain->set_local_euler({0.0f, yaw, 0.0f});
    rain->set_local_position(pos);
}

void shotguntrigger::locked_click() {
    rig::one_shot(aud, Locked);
}

void shotguntrigger::TouchHeld() {
    const auto& g = app().shared<gizmoShotgun>();
    // A finger already working the action, the safety or a dragged round takes precedence, so the
    // same touch cannot also fire.
    if (g.prstDole || app().shared<swipeLockShotgun>().prstDole ||
        app().shared<DragObject>().prstDole || !app().input().button_held())
        return;
    // The limit covers everything below, the press handling included: after a request at 10.00 s
    // with a fireRate of 0.12, calls up to 10.12 s do nothing.
    if (!(time() > nextFire)) return;
    nextFire = time() + fireRate;
    auto& oz = app().shared<orozShotgun>();
    // Without SemiAuto a held trigger keeps asking, and fires again as soon as the action has
    // chambered a round. With it, the latch allows one request until TouchEnded clears it, even if
    // Pucaj refuses that request.
    if (!SemiAuto) {
        Pucaj();
    } else if (!opalio_single_ne_pucaj_vise) {
        if (!Oroz) {
            opalio_single_ne_pucaj_vise = true;
            Pucaj();
        } else if (oz.cocked) {
            Pucaj();
            opalio_single_ne_pucaj_vise = true;
        }
    }
    auto& s = shared<shotguntrigger>();
    if (s.pressed) return;
    s.pressed = true;
    trigger_back();
    if (Oroz) {
        // This has to come after the fire request above, which still needs to see the hammer
        // cocked. The hammer drops whether or not Pucaj fired.
        if (oz.cocked) {
            lg::play_state(find(kHammer), kDecockFast);
            oz.cocked = false;
        } else {
            locked_click();
        }
    }
    const auto& b = app().shared<bulletsNo>();
    if (!g.OnceReloaded) locked_click();
    if (g.reloaded) locked_click();
    if (b.Bullets == 0) locked_click();
    if (app().shared<swipeLockShotgun>().locked) locked_click();
}

void shotguntrigger::Pucaj() {
    if (opalio_cekaj) return;
    opalio_cekaj = true;
    auto& g = app().shared<gizmoShotgun>();
    auto& b = app().shared<bulletsNo>();
    // The count before the shot, chambered round included. It is kept because the counter changes
    // further down while the smoke and stoppage choices still need the old value.
    const int n = b.Bullets;
    // A refusal changes nothing but the busy flag, which must be released on this path too or no
    // later request would get through.
    if (!g.OnceReloaded || g.reloaded || g.MaxLeftPos || n <= 0 ||
        app().shared<swipeLockShotgun>().locked || rig::in_malfunction(app())) {
        opalio_cekaj = false;
        return;
    }
    trigger_back();
    shot_sound();
    lg::emit(SmokeEff, 14);
    auto& s = shared<shotguntrigger>();
    s.Shooted = true;
    s.P += 1;
    if (brask) {
        lg::replay(bta.get(), kBraskRecoil, 0.7f);
    } else if (Ostra) {
        lg::replay(bta.get(), kOstraRecoil, 1.0f);
        if (auto* a = aud.get()) a->set_pitch(1.3f);
    } else {
        lg::replay(bta.get(), kRecoil, 1.0f);
    }
    // The muzzle flash and the shot feedback (vibration, flash); a failing host never stops it.
    rig::muzzle_effect(*this);
    bulFired += 1;
    // Together with Shooted this turns the chamber from live to spent.
    g.OnceReloaded = false;
    // Smoke follows the last round of a long run: with max_bullets at 6 the limit is 4, so at
    // least 5 shots are needed since start or the last smoke.
    if (n == 1 && static_cast<double>(bulFired) > b.max_bullets / 1.5) {
        Object* parent = object()->parent();
        if (Object* sm = parent ? parent->find_child(kBarrelSmoke) : nullptr)
            if (auto* ps = sm->get<ParticleSystem>()) ps->play();
        bulFired = 0;
    }
    const bool unlimited = rig::shell(app()).unlimited_ammo();
    // Writing zero directly empties the count even when no gui_bullets object is found.
    if (n < 2 && !unlimited) b.Bullets = 0;
    if (!unlimited) {
        if (Object* gui = find("gui_bullets"))
            if (auto* counter = gui->get<bulletsNo>()) counter->dec_bulets();
    }
    // Needs the count from before the shot: 2 means a shell is left behind it, so a short stroke
    // can be offered; 1 leaves just the extract kind unless ammunition is unlimited.
    LongGunStoppages::after_shot(*this, n);  // malfunctions: drawn now, held at the next stroke
    opalio_cekaj = false;
}

void shotguntrigger::shot_sound() {
    // The long guns' shot and zombie hit top out a little lower (the glass shot does not).
    rig::ShotTune tune;
    tune.high = 1.04f;
    tune.zombie_high = 1.04f;
    rig::theme_shot(*this, tune, *this, {aud.get(), &GunShot, aud.get(), &GunShotMetal, aud},
                    {RanRange, RanRangeSnd});
}

void shotguntrigger::TouchEnded() {
    rig::one_shot(aud, LockedReleased);
    auto& s = shared<shotguntrigger>();
    // A touch that never got as far as pulling the trigger has no pose to undo, but the latch
    // below is cleared either way.
    if (s.pressed) {
        if (auto* p = anim.get()) p->play(kIdle);
        s.pressed = false;
    }
    opalio_single_ne_pucaj_vise = false;
}

void shotguntrigger::trigger_back() {
    lg::play_from(anim, kBack, 0.0, 3.0f);
}

void shotguntrigger::trigger_fwd() {
    // Runs the pull clip backwards from its end, so the return needs no clip of its own.
    lg::play_from(anim, kBack, 1.0, -2.5f);
}

void shotguntrigger::BulletsOn() {
    // On a Transp rig the next update sets these sprites from the count again.
    for (const auto* r : {&MetakIn1, &MetakIn2, &MetakIn3, &MetakIn4}) lg::set_drawn(*r, true);
}

void shotguntrigger::BulletsOff() {
    for (const auto* r : {&MetakIn1, &MetakIn2, &MetakIn3, &MetakIn4}) lg::set_drawn(*r, false);
}

void shotguntrigger::ShellsAnim() {
    lg::emit(CauraEff, 1);
}

void shotguntrigger::BulletsAnim() {
    lg::emit(MetakEff, 1);
}

void shotguntrigger::SmokeAnim() {
    lg::emit(SmokeEff, 14);
}

}  // namespace gr
