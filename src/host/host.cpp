#include "host/host.h"

#include <algorithm>
#include <cctype>

#include "platform/core/app.h"

namespace gr {

HostBridge::HostBridge(App& app, std::unique_ptr<Host> host, bool development)
    : app_(app), host_(std::move(host)), development_(development) {}

std::optional<std::string> HostBridge::call(const std::string& method, const HostArgs& args) {
    nlohmann::json ev{{"type", "host"}, {"method", method}, {"args", args}, {"time", app_.time()}};
    last_failed_ = false;
    if (development_) {
        ev["outcome"] = "skipped";
        app_.events().add(std::move(ev));
        return std::nullopt;
    }
    const HostReply reply = host_ ? host_->invoke(method, args) : HostReply::failure("no host");
    if (reply.failed()) {
        last_failed_ = true;
        ev["outcome"] = "failed: " + reply.error;
        app_.log().warn("host call '" + method + "' failed: " + reply.error);
        app_.events().add(std::move(ev));
        return std::nullopt;
    }
    ev["outcome"] = "ok";
    if (reply.value) ev["result"] = *reply.value;
    app_.events().add(std::move(ev));
    return reply.value;
}

std::optional<bool> HostBridge::call_bool(const std::string& method, const HostArgs& args) {
    auto r = call(method, args);
    if (!r) return std::nullopt;
    std::string s = *r;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

void HostBridge::callback(const std::string& method, const std::string& arg) {
    app_.events().add(
        {{"type", "host_callback"}, {"method", method}, {"arg", arg}, {"time", app_.time()}});
    std::vector<Ref<Object>> targets;
    app_.scene().for_each([&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroying()) return;
        for (const auto& c : o.components())
            if (dynamic_cast<Behaviour*>(c.get()) && c->info().handler(method)) {
                targets.emplace_back(&o);
                return;
            }
    });
    for (auto& t : targets)
        if (t) app_.send_message(t.get(), method, arg, false);
}

HostBridge& host(App& app) {
    if (auto* h = app.service<HostBridge>()) return *h;
    return app.set_service(std::make_shared<HostBridge>(app, nullptr, false));
}

HostReply RecordingHost::invoke(const std::string& method, const HostArgs& args) {
    calls.push_back({method, args});
    if (std::find(failing_.begin(), failing_.end(), method) != failing_.end())
        return HostReply::failure("scripted failure");
    if (auto it = answers_.find(method); it != answers_.end()) return it->second;
    return std::nullopt;
}

int RecordingHost::count(const std::string& method) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const Call& c) { return c.method == method; }));
}

}  // namespace gr
