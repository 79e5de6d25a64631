#include "host/HostDialog.h"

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

void HostDialog::on_destroy() {
    answer(false);
}

}  // namespace gr
