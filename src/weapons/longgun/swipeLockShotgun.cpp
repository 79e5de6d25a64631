/*
 * Moves the safety between safe and fire and publishes the result in Shared. TouchBegan and
 * TouchEnded take the two ends of a swipe, and evaluate() hands them to rig::end_stop_swipe with
 * the three outcomes: fire_move, safe_move and refuse. Both moves write locked and auto_ at once,
 * while done follows 0.1 s later from a routine. LockState skips the swipe and toggles directly,
 * but only once done has caught up with locked.
 */
#include "weapons/longgun/swipeLockShotgun.h"

#include <glm/geometric.hpp>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "rig/lever_swipe.h"
#include "rig/part_names.h"
#include "rig/shell_view.h"
#include "weapons/longgun/lg_util.h"

namespace gr {

namespace {
constexpr const char* kLever = "locked_auto";
constexpr const char* kZoomMsg = "zoomLock";
}  // namespace

void swipeLockShotgun::describe(ClassBuilder<swipeLockShotgun>& c) {
    using T = swipeLockShotgun;
    GR_FIELDS(c, on, off, lockFree, zoomLock, vertical, invert, OnClick, movePosOnZoom,
              movePosOnZoom43);
    GR_HANDLERS(c, TouchBegan, TouchEnded, LockState);
    c.plays_own_clip(kLever);
    c.finds_in_scene(rig::kViewDrag, [](const T& t) { return t.zoomLock; });
    c.sends_to_scene(rig::kZoomButton, kZoomMsg, [](const T& t) { return t.zoomLock; });
}

void swipeLockShotgun::on_enable() {
    // A sideways lever takes its direction from the shell's mirroring at each enabling,
    // overwriting the field's value; a vertical lever keeps the value it was given.
    if (!vertical) invert = !rig::shell(app()).mirrored();
    anim = Ref<ClipPlayer>(object()->get<ClipPlayer>());
    aud = Ref<AudioSource>(object()->get<AudioSource>());
}

void swipeLockShotgun::start() {
    auto& s = shared<swipeLockShotgun>();
    s.locked = !lockFree;
    s.auto_ = lockFree;
    s.prstDole = false;
    done = false;
    from_button_ = false;
    anim = Ref<ClipPlayer>(object()->get<ClipPlayer>());
    aud = Ref<AudioSource>(object()->get<AudioSource>());
}

void swipeLockShotgun::fire_move() {
    lg::play_from(anim, kLever, 0.0, 1.0f);
    rig::one_shot(aud, on);
    auto& s = shared<swipeLockShotgun>();
    s.locked = false;
    s.auto_ = true;
    start_routine(SettleOn());
}

void swipeLockShotgun::safe_move() {
    // The same clip as fire_move, run backwards from its end, so one clip serves both directions.
    lg::play_from(anim, kLever, 1.0, -1.0f);
    rig::one_shot(aud, on);
    auto& s = shared<swipeLockShotgun>();
    s.locked = true;
    s.auto_ = false;
    start_routine(SettleOff());
}

void swipeLockShotgun::refuse() {
    rig::one_shot(aud, off);
}

Routine swipeLockShotgun::SettleOn() {
    co_await seconds(0.1f);
    done = true;
}

Routine swipeLockShotgun::SettleOff() {
    co_await seconds(0.1f);
    done = false;
}

Routine swipeLockShotgun::ViewMove() {
    co_await seconds(0.15f);
    const Camera* cam = app().main_camera();
    // Picks the drag position by screen shape: 16:9 (1.78) takes movePosOnZoom, 4:3 (1.33) takes
    // movePosOnZoom43. Without a camera 16:9 is assumed.
    const bool wide = static_cast<double>(cam ? cam->aspect() : 16.0f / 9.0f) >= 1.55;
    if (Object* d = find(rig::kViewDrag)) d->set_position(wide ? movePosOnZoom : movePosOnZoom43);
    send_message(find(rig::kZoomButton), kZoomMsg, {}, false);
}

void swipeLockShotgun::TouchBegan() {
    shared<swipeLockShotgun>().prstDole = true;
    from_button_ = false;
    if (OnClick)
        LockState();
    else
        firstPressPos = app().input().pointer_position();
}

void swipeLockShotgun::LockState() {
    auto& s = shared<swipeLockShotgun>();
    // The release of tool button 3 that follows is not a swipe of the lever.
    from_button_ = true;
    if (s.locked) {
        // Still settling from safe_move: locked is already true but done has not dropped yet. A
        // second press within that 0.1 s is ignored, so the clip is not restarted halfway.
        if (done) return;
        fire_move();
        if (zoomLock) start_routine(ViewMove());
    } else if (done) {
        safe_move();
    }
}

void swipeLockShotgun::TouchEnded() {
    shared<swipeLockShotgun>().prstDole = false;
    // LockState has already moved the lever for this press; evaluating the stored points as well
    // could move it a second time.
    if (from_button_) {
        from_button_ = false;
        return;
    }
    if (!OnClick) secondPressPos = app().input().pointer_position();
    evaluate();
}

void swipeLockShotgun::evaluate() {
    currentSwipe = rig::swipe_of(firstPressPos, secondPressPos);
    rig::end_stop_swipe(
        currentSwipe, vertical, invert, done, [this] { fire_move(); }, [this] { safe_move(); },
        [this] { refuse(); });
}

}  // namespace gr
