#include "rig/parts.h"

#include <set>
#include <string>

namespace gr::rig {

namespace {
struct WarnedOnce {
    std::set<std::string, std::less<>> keys;
};
}  // namespace

void warn_once(App& app, std::string_view key, std::string_view message) {
    auto* w = app.service<WarnedOnce>();
    if (!w) w = &app.set_service(std::make_shared<WarnedOnce>());
    if (!w->keys.emplace(key).second) return;
    app.log().warn(std::string(message));
}

}  // namespace gr::rig
