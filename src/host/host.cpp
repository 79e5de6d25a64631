/*
 * Carries messages between the game and its host by method name, and adds an event for each one.
 * Going out, `call` passes the request to the host and turns a failed reply into a warning and an
 * empty result, so `last_call_failed` must be read before the next call to tell failure from no
 * answer. Coming in, `callback` hands the host's text to the active objects that handle that name.
 * The recording host takes a real host's place, with scripted replies and a bounded list of calls.
 */
#include "host/host.h"

#include <algorithm>
#include <cctype>

#include "platform/core/app.h"

namespace gr {

HostBridge::HostBridge(App& app, std::unique_ptr<Host> host, bool development)
    : app_(app), host_(std::move(host)), development_(development) {}

std::optional<std::string> HostBridge::call(const std::string& method, const HostArgs& args) {
    using K = EventField::Kind;
    static const EventShape kCall{
        "host", {{"method", K::text}, {"args", K::texts}, {"time", K::real}, {"outcome", K::text}}};
    static const EventShape kAnswered{"host",
                                      {{"method", K::text},
                                       {"args", K::texts},
                                       {"time", K::real},
                                       {"outcome", K::text},
                                       {"result", K::text}}};
    const double time = app_.time();
    // Cleared before the development check, so a skipped call does not keep the failure of an
    // earlier one.
    last_failed_ = false;
    if (development_) {
        app_.events().add(kCall, {method, args, time, "skipped"});
        return std::nullopt;
    }
    const HostReply reply = host_ ? host_->invoke(method, args) : HostReply::failure("no host");
    if (reply.failed()) {
        last_failed_ = true;
        app_.log().warn("host call '" + method + "' failed: " + reply.error);
        app_.events().add(kCall, {method, args, time, "failed: " + reply.error});
        return std::nullopt;
    }
    if (reply.value)
        app_.events().add(kAnswered, {method, args, time, "ok", *reply.value});
    else
        app_.events().add(kCall, {method, args, time, "ok"});
    return reply.value;
}

// "True" and "1" give true, "FALSE" and "0" give false; other text, such as "yes", counts as no
// answer.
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
    using K = EventField::Kind;
    static const EventShape kCallback{"host_callback",
                                      {{"method", K::text}, {"arg", K::text}, {"time", K::real}}};
    app_.events().add(kCallback, {method, arg, app_.time()});
    // Targets are gathered first because a handler may add or destroy objects, which must not
    // happen in the middle of the walk.
    std::vector<Ref<Object>> targets;
    app_.scene().for_each([&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroying()) return;
        for (const auto& c : o.components())
            if (dynamic_cast<Behaviour*>(c.get()) && c->info().handler(method)) {
                // The object is listed once even if several of its components handle the name, so
                // it gets one message.
                targets.emplace_back(&o);
                return;
            }
    });
    // An earlier handler may have destroyed a later target, so each reference is tested just
    // before use.
    for (auto& t : targets)
        if (t) app_.send_message(t.get(), method, arg, false);
}

HostBridge& host(App& app) {
    if (auto* h = app.service<HostBridge>()) return *h;
    // The hostless bridge is stored, so later lookups find the same one; its calls fail with "no
    // host" unless development is on.
    return app.set_service(std::make_shared<HostBridge>(app, nullptr, false));
}

HostReply RecordingHost::invoke(const std::string& method, const HostArgs& args) {
    // Recorded before the script is consulted, so failing calls are listed too. A method scripted
    // both to fail and to answer fails.
    calls.push_back(method, args);
    if (std::find(failing_.begin(), failing_.end(), method) != failing_.end())
        return HostReply::failure("scripted failure");
    if (auto it = answers_.find(method); it != answers_.end()) return it->second;
    return std::nullopt;
}

// Counts only the calls still in the ring, not those it has dropped.
int RecordingHost::count(const std::string& method) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const Call& c) { return c.method == method; }));
}

void RecordingHost::Calls::push_back(const std::string& method, const HostArgs& args) {
    ring_.push_back({texts_.id(method), texts_.list_id(args)});
}

// Index 0 is the oldest call kept. The texts are looked up from their numbers on each access.
RecordingHost::Call RecordingHost::Calls::operator[](size_t i) const {
    const Record& r = ring_[i];
    return {texts_.text(r.method), texts_.list(r.args)};
}

}  // namespace gr
