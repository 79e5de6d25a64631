/*
 * Collects the condition of the weapon on screen and turns it into readout text. The adapters live
 * in an App service made on first use; read_readiness asks them in turn and readiness_text lays
 * out the record that comes back. Words and patterns are translated before they are joined, so the
 * translator is given phrases and not finished lines.
 */
#include "rig/readiness.h"

#include <cctype>
#include <memory>

#include "platform/core/app.h"
#include "platform/core/text_fill.h"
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
    // The order of adding decides when two adapters would answer. An adapter must not add another
    // during this loop, since growing the list would invalidate it.
    for (const auto& a : adapters(app).list)
        if (auto r = a(app)) {
            r->malfunction = malfunction_readout(app);
            return r;
        }
    return std::nullopt;
}

std::string readiness_text(const Readiness& r, const ReadoutWords& say) {
    auto word = [&](const std::string& w) { return say && !w.empty() ? say(w) : w; };
    // A stoppage's value names the next drill step too: "stovepipe (next: rack)".
    auto value_of = [&](const std::string& v) {
        const size_t at = v.find(" (next: ");
        if (at == std::string::npos || v.back() != ')') return word(v);
        // In "stovepipe (next: rack)" at is 9 and the size 22, so the step starts at 17 and is 22
        // - 9 - 9 = 4 long, which drops the closing bracket.
        const std::string step = v.substr(at + 8, v.size() - at - 9);
        return fill_in(word("{0} (next: {1})"), {word(v.substr(0, at)), word(step)});
    };
    std::string out = word(r.weapon);
    auto line = [&](const std::string& label, const std::string& value) {
        if (!value.empty()) out += "\n" + word(label) + ": " + value_of(value);
    };
    line("Chamber", r.chamber);
    if (r.rounds >= 0) {
        std::string v = fill_in(word("{0} of {1} live"),
                                {std::to_string(r.rounds), std::to_string(r.capacity)});
        if (r.spent > 0) v += fill_in(word(", {0} spent"), {std::to_string(r.spent)});
        std::string label = r.holder.empty() ? "Rounds" : r.holder;
        // The fallback keeps label[0] valid, and the capital comes before the lookup: "tube" is
        // translated as "Tube".
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
        out += "\n" + word(label) + ": " + v;
    }
    line("Hammer", r.hammer);
    line("Safety", r.safety);
    line("Selector", r.selector);
    line("Action", r.action);
    if (!r.charge.empty()) {
        std::string c;
        for (const auto& s : r.charge) c += (c.empty() ? "" : ", ") + word(s);
        out += "\n" + word("Charge") + ": " + c;
    }
    line("Malfunction", r.malfunction);
    return out;
}

const char* hammer_text(bool cocked, bool half_cocked) {
    return cocked ? "full cock" : half_cocked ? "half cock" : "down";
}

}  // namespace gr::rig
