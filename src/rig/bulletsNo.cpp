/*
 * Keeps one class-wide round count and draws it as loaded/capacity text every frame. Hooks run
 * synchronously from two places: on_empty out of update(), on_set_100 straight from set_bulets().
 * An on_empty hook must therefore bear being called again each frame until a round is added.
 */
#include "rig/bulletsNo.h"

#include <algorithm>
#include <string>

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
    // Stops at zero: 1 gives 0 and 0 stays 0, because show() tests for exactly 0 before it runs
    // on_empty.
    b = std::max(b - 1, 0);
}

void bulletsNo::set_bulets(int i) {
    shared<bulletsNo>().Bullets = i;
    if (i == 100)
        for (auto& f : hooks(app()).on_set_100) f(app());
}

}  // namespace gr
