#include "rig/readiness.h"

#include <cctype>
#include <memory>

#include "platform/core/app.h"
#include "rig/malfunction.h"

namespace gr::rig {

namespace {

struct Adapters {
    std::vector<ReadinessAdapter> list;
};

Adapters& adapters(App& app) {
    if (auto* a = app.service<Adapters>()) return *a;
    return app.set_service(std::make_shared<Adapters>());
}

}  // namespace

void add_readiness_adapter(App& app, ReadinessAdapter adapter) {
    adapters(app).list.push_back(std::move(adapter));
}

std::optional<Readiness> read_readiness(App& app) {
    for (const auto& a : adapters(app).list)
        if (auto r = a(app)) {
            r->malfunction = malfunction_readout(app);
            return r;
        }
    return std::nullopt;
}

std::string readiness_text(const Readiness& r) {
    std::string out = r.weapon;
    auto line = [&](const std::string& label, const std::string& value) {
        if (!value.empty()) out += "\n" + label + ": " + value;
    };
    line("Chamber", r.chamber);
    if (r.rounds >= 0) {
        std::string v = std::to_string(r.rounds) + " of " + std::to_string(r.capacity) + " live";
        if (r.spent > 0) v += ", " + std::to_string(r.spent) + " spent";
        std::string label = r.holder.empty() ? "Rounds" : r.holder;
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
        line(label, v);
    }
    line("Hammer", r.hammer);
    line("Safety", r.safety);
    line("Selector", r.selector);
    line("Action", r.action);
    if (!r.charge.empty()) {
        std::string c;
        for (const auto& s : r.charge) c += (c.empty() ? "" : ", ") + s;
        line("Charge", c);
    }
    line("Malfunction", r.malfunction);
    return out;
}

const char* hammer_text(bool cocked, bool half_cocked) {
    return cocked ? "full cock" : half_cocked ? "half cock" : "down";
}

}  // namespace gr::rig
