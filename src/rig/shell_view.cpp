#include "rig/shell_view.h"

#include <algorithm>

namespace gr::rig {

namespace {
// The service is keyed by this holder so that the view itself can stay abstract.
struct ShellHolder {
    std::shared_ptr<ShellView> view;
};
}  // namespace

ShellView& shell(App& app) {
    if (auto* h = app.service<ShellHolder>(); h && h->view) return *h->view;
    auto& h = app.set_service(std::make_shared<ShellHolder>());
    h.view = std::make_shared<ShellView>();
    return *h.view;
}

void set_shell(App& app, std::shared_ptr<ShellView> view) {
    app.set_service(std::make_shared<ShellHolder>(ShellHolder{std::move(view)}));
}

float sound_pitch(const App& app) {
    return std::max(app.time_scale(), 0.5f);
}

}  // namespace gr::rig
