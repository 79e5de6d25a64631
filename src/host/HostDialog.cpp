#include "host/HostDialog.h"

#include "platform/core/app.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace gr {

void HostDialog::describe(ClassBuilder<HostDialog>& c) {
    GR_HANDLERS(c, Yes, No);
}

void HostDialog::answer(bool yes) {
    if (answered_) return;
    answered_ = true;
    // The dialog goes first, so that whatever the answer starts (leaving, a browser, the
    // camera) meets the scene without it.
    if (!object()->destroying()) scene().destroy(object());
    if (auto f = std::move(on_answer)) f(yes);
}

void HostDialog::update() {
    if (!app().input().back_pressed()) return;
    app().input().take_back();
    No();
}

bool HostDialog::showing(App& app) {
    bool found = false;
    app.scene().for_each([&](Object& o) {
        if (auto* d = o.get<HostDialog>(); d && !d->answered_ && !o.destroying()) found = true;
    });
    return found;
}

void HostDialog::on_destroy() {
    answer(false);
}

}  // namespace gr
