#include "app/_drag.h"

#include "app/btn_Zoom.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace gr {

void _drag::describe(ClassBuilder<_drag>& c) {
    c.handler("TouchBegan", &_drag::TouchBegan)
        .handler("TouchDragged", &_drag::TouchDragged)
        .handler("TouchEnded", &_drag::TouchEnded);
}

void _drag::on_enable() {
    // Spent rounds and casings of the last visit go.
    static constexpr const char* kSpent[] = {"_bullet(Clone)", "_shell(Clone)",
                                             "ShellAnimHold(Clone)", "AnimHold_Bullet_Rif(Clone)"};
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

void _drag::TouchBegan() {
    if (Camera* cam = app().main_camera()) screenPoint = cam->world_to_screen(object()->position());
    offset = object()->position() - pointer_world();
    shared<_drag>().prstDole = true;
}

void _drag::TouchDragged() {
    if (shared<btn_Zoom>().zoom_ratio == 0) return;
    object()->set_position(pointer_world() + offset);
}

void _drag::TouchEnded() {
    shared<_drag>().prstDole = false;
}

}  // namespace gr
