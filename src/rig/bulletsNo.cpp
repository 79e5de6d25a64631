#include "rig/bulletsNo.h"

#include <algorithm>
#include <string>

#include "app/main_init.h"
#include "platform/core/ui.h"

namespace gr {

void bulletsNo::describe(ClassBuilder<bulletsNo>& c) {
    c.field("brojMetkova", &bulletsNo::brojMetkova)
        .handler("dec_bulets", &bulletsNo::dec_bulets)
        .handler("set_bulets", &bulletsNo::set_bulets);
}

void bulletsNo::start() {
    text_ = Ref<Object>(find("txt_bullets_num"));
    shared<bulletsNo>().Bullets = 0;
}

void bulletsNo::show() {
    auto& sh = shared<bulletsNo>();
    sh.max_bullets = brojMetkova;
    if (!text_) text_ = Ref<Object>(find("txt_bullets_num"));
    if (Object* t = text_.get())
        set_text(t, std::to_string(sh.Bullets) + "/" + std::to_string(sh.max_bullets));
}

void bulletsNo::update() {
    show();
}

void bulletsNo::inc_bulets(App& app) {
    app.shared<bulletsNo>().Bullets += 1;
}

void bulletsNo::dec_bulets() {
    if (shared<main_init>()._unlimitAmmo) return;
    auto& b = shared<bulletsNo>().Bullets;
    b = std::max(b - 1, 0);
}

void bulletsNo::set_bulets(int i) {
    shared<bulletsNo>().Bullets = i;
}

}  // namespace gr
