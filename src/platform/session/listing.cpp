/*
 * Two session commands that write a snapshot of the App as one line of JSON: the volumes that can
 * be picked now, and the routines in its list. Each handler returns its usage text, printing
 * nothing, when given arguments, and an empty string once it has printed.
 */
#include "platform/session/listing.h"

#include <nlohmann/json.hpp>

#include "platform/core/app.h"
#include "platform/core/object.h"
#include "platform/core/volumes.h"
#include "platform/session/session.h"

namespace gr {

namespace {

// Names come from files and code alike; a byte that is not UTF-8 is shown, never thrown.
std::string text_of(const nlohmann::json& j) {
    // Indent -1 keeps the reply on one line, since a newline inside a name is escaped.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string parts(Session& s, const std::vector<std::string>& args) {
    if (!args.empty()) return "usage: parts";
    // Starts as an array, so that no match prints {"parts":[]} and not null.
    nlohmann::json out = nlohmann::json::array();
    for (const TouchVolume* v : s.app().volumes().all()) {
        const Object* o = v->object();
        // The null test comes first because the later tests and the fields below go through o.
        if (!o || !o->active_in_hierarchy() || !v->enabled() || !v->pickable) continue;
        out.push_back({{"name", o->name()},
                       {"path", o->path()},
                       {"tag", v->volume_tag()},
                       {"moving", v->moving}});
    }
    s.out() << text_of(nlohmann::json{{"parts", out}}) << "\n";
    return {};
}

std::string routines(Session& s, const std::vector<std::string>& args) {
    if (!args.empty()) return "usage: routines";
    nlohmann::json out = nlohmann::json::array();
    for (const RoutineInfo& r : s.app().routines().list()) {
        // A routine with no owner or object is still listed, with empty strings in those fields.
        const Object* o = r.owner ? r.owner->object() : nullptr;
        out.push_back({{"object", o ? o->path() : std::string()},
                       {"component", r.owner ? r.owner->type_name() : std::string()},
                       {"routine", r.name},
                       {"wait", r.wait}});
    }
    s.out() << text_of(nlohmann::json{{"routines", out}}) << "\n";
    return {};
}

}  // namespace

void add_listing_commands(Session& session) {
    session.add_command("parts", parts);
    session.add_command("routines", routines);
}

}  // namespace gr
