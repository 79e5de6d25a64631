/*
 * Keeps the count of loaded rounds in the class-wide Shared record and redraws the text from it
 * each frame, so code that changes Bullets never touches the label. A count of zero, or a set to
 * 100, runs the hooks registered on the App. A late pass holds the counter's place on screen while
 * the view is zoomed.
 */
#include "rig/bulletsNo.h"

#include <algorithm>
#include <string>

#include "platform/core/camera.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "rig/shell_view.h"

namespace gr {

void bulletsNo::describe(ClassBuilder<bulletsNo>& c) {
    GR_FIELDS(c, brojMetkova);
    GR_HANDLERS(c, dec_bulets, set_bulets);
    c.finds(kText);
}

bulletsNo::Hooks& bulletsNo::hooks(App& app) {
    if (auto* h = app.service<Hooks>()) return *h;
    return app.set_service(std::make_shared<Hooks>());
}

void bulletsNo::start() {
    text_ = Ref<Object>(find(kText));
    shared<bulletsNo>().Bullets = 0;
    // The counter is read over whatever moves in front of it (a ramrod, the hint hand, smoke).
    if (Object* t = text_.get())
        if (auto* m = t->get<TextMesh>()) m->order = std::max(m->order, 1000);
}

void bulletsNo::late_update() {
    const Camera* cam = app().main_camera();
    if (!cam || cam->size <= 0.0f) return;
    Object* o = object();
    const glm::vec3 c = cam->object()->position();
    if (rig::shell(app()).zoom_step() == 0) {
        // The unpinned pose must return before it is sampled below, or the zoomed pose would be
        // recorded as the rest pose.
        if (pinned_) {
            o->set_local_position(rest_local_);
            o->set_local_scale(rest_scale_);
            pinned_ = false;
        }
        rest_known_ = true;
        rest_size_ = cam->size;
        rest_local_ = o->local_position();
        rest_scale_ = o->local_scale();
        rest_offset_ = o->position() - c;
        return;
    }
    if (!rest_known_) return;
    pinned_ = true;
    // With a rest size of 10 and a zoomed size of 5, k is 0.5: offset and scale both halve, so the
    // counter looks unchanged. The z offset stays unscaled to keep its depth.
    const float k = cam->size / rest_size_;
    o->set_position({c.x + rest_offset_.x * k, c.y + rest_offset_.y * k, c.z + rest_offset_.z});
    o->set_local_scale(rest_scale_ * k);
}

void bulletsNo::show() {
    auto& sh = shared<bulletsNo>();
    sh.max_bullets = brojMetkova;
    if (!text_) text_ = Ref<Object>(find(kText));
    if (Object* t = text_.get())
        set_text(t, std::to_string(sh.Bullets) + "/" + std::to_string(sh.max_bullets));
    if (sh.Bullets == 0)
        for (auto& f : hooks(app()).on_empty) f(app());
}

void bulletsNo::update() {
    show();
}

void bulletsNo::inc_bulets(App& app) {
    app.shared<bulletsNo>().Bullets += 1;
}

void bulletsNo::dec_bulets() {
    if (rig::shell(app()).unlimited_ammo()) return;
    auto& b = shared<bulletsNo>().Bullets;
    b = std::max(b - 1, 0);
}

void bulletsNo::set_bulets(int i) {
    shared<bulletsNo>().Bullets = i;
    if (i == 100)
        for (auto& f : hooks(app()).on_set_100) f(app());
}

}  // namespace gr
