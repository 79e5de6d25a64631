/*
 * Turns a drag into a shift of MasterParent. TouchBegan() records the grab point and the current
 * pan, TouchDragged() works out the wanted pan from those two, and TouchEnded() only clears the
 * shared pressed flag. The pan itself is shared state and outlasts a single drag.
 */
#include "app/_drag.h"

#include "app/btn_Zoom.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace gr {

void _drag::describe(ClassBuilder<_drag>& c) {
    GR_HANDLERS(c, TouchBegan, TouchDragged, TouchEnded);
}

void _drag::on_enable() {
    // Spent rounds and casings of the last visit go.
    static constexpr const char* kSpent[] = {"_bullet(Clone)", "_shell(Clone)",
                                             "ShellAnimHold(Clone)", "AnimHold_Bullet_Rif(Clone)"};
    // Matches are collected first and destroyed afterwards, so the scene is not changed while it
    // is being walked.
    std::vector<Object*> doomed;
    scene().for_each([&](Object& o) {
        for (const char* s : kSpent)
            if (o.name().find(s) != std::string::npos) {
                doomed.push_back(&o);
                break;
            }
    });
    for (Object* o : doomed) scene().destroy(o);
}

void _drag::start() {
    shared<_drag>().prstDole = false;
}

void _drag::on_disable() {
    shared<_drag>().prstDole = false;
}

glm::vec3 _drag::pointer_world() const {
    Camera* cam = app().main_camera();
    if (!cam) return {};
    const glm::vec2 p = app().input().pointer_position();
    glm::vec3 w = cam->screen_to_world({p.x, p.y, screenPoint.z});
    return w;
}

// With an unzoomed size of 5, a size of 3 and an aspect of 1.5, the room is 2 and the limit {3,
// 2}. Room never goes below 0, which keeps the clamp's bounds in order.
glm::vec2 _drag::pan_limit(float size, float unzoomed_size, float aspect) {
    const float room = std::max(unzoomed_size - size, 0.0f);
    return {room * aspect, room};
}

void _drag::TouchBegan() {
    // The depth kept in screenPoint.z is what pointer_world() uses to map the pointer back to the
    // world.
    if (Camera* cam = app().main_camera()) screenPoint = cam->world_to_screen(object()->position());
    offset = pointer_world();
    panAtGrab = shared<_drag>().pan;
    shared<_drag>().prstDole = true;
}

void _drag::TouchDragged() {
    if (shared<btn_Zoom>().zoom_ratio == 0) return;
    Camera* cam = app().main_camera();
    Object* mp = find("MasterParent");
    if (!cam || !mp) return;
    const float aspect = cam->aspect();
    const glm::vec2 limit = pan_limit(cam->size, aspect >= 1.7f ? 5.0f : 4.1f, aspect);
    // World units under the finger (a mirrored camera maps the pointer accordingly).
    const glm::vec3 moved = pointer_world() - offset;
    auto& pan = shared<_drag>().pan;
    const glm::vec2 want = glm::clamp(panAtGrab + glm::vec2(moved), -limit, limit);
    // Only the change in pan is added, so MasterParent's own placement is kept and a drag held
    // against the limit moves nothing.
    const glm::vec2 step = want - pan;
    pan = want;
    mp->set_local_position(mp->local_position() + glm::vec3(step, 0.0f));
}

void _drag::TouchEnded() {
    shared<_drag>().prstDole = false;
}

}  // namespace gr
