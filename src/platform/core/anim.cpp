/*
 * Reads animation clips and state controllers from JSON, and plays them on a tree of objects.
 * Animation::evaluate advances each enabled driver, either a ClipPlayer with several weighted
 * clips or an AnimController with one current state and perhaps one fading out. A driver moves its
 * ClipStates through ClipRuntime, which collects the events passed, then apply_pose blends the
 * sampled tracks onto the objects, and only then do the events reach their handlers. Handlers and
 * activation hooks can change or destroy the driver, so the code after them checks references and
 * generation numbers before it goes on.
 */
#include "platform/core/anim.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/assets.h"
#include "platform/core/visual.h"

namespace gr {

std::string asset_path_of(const Clip& c) {
    return c.path;
}
std::string asset_path_of(const ControllerDef& c) {
    return c.path;
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

// Errors name their place as a path into the definition, built up by these two helpers: the value
// of the first key of the third track is "tracks[2].keys[0][1]".
std::string at_index(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}
// An empty `where` is the top of the definition, so the member stands alone, without a leading
// dot.
std::string at_member(const std::string& where, const std::string& m) {
    return where.empty() ? m : where + "." + m;
}
// The result is false every time, so a check can report and leave in one statement. It overwrites
// `err`; callers return at once after it, which keeps the first error found.
bool fail(std::string& err, const std::string& where, const std::string& what) {
    err = where.empty() ? what : where + ": " + what;
    return false;
}

// Typos in hand-written data ("lenght") would otherwise be silently ignored.
bool only_members(const json& o, std::initializer_list<const char*> allowed,
                  const std::string& where, std::string& err) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) return fail(err, where, "unknown member \"" + it.key() + "\"");
    }
    return true;
}

// `out` is written only on success. The 1e30 limit lies well inside the range of a float, so the
// cast cannot overflow; callers with no lower bound of their own pass -1e30 as `min`.
bool read_number(const json& j, float& out, float min, const std::string& where, std::string& err) {
    if (!j.is_number()) return fail(err, where, "expected a number");
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return fail(err, where, "number out of range");
    if (d < min) return fail(err, where, min == 0 ? "expected a number >= 0" : "number too small");
    out = static_cast<float>(d);
    return true;
}

// Components left out of the array keep their value from `defaults`: a position [3, 4] becomes (3,
// 4, 0), a scale [2, 2] gets z = 1, and a colour [1, 0, 0] gets alpha 1. After a failure `out` may
// be partly filled.
bool read_vec(const json& j, glm::vec4& out, int min_n, int max_n, glm::vec4 defaults,
              const char* shape, const std::string& where, std::string& err) {
    if (!j.is_array() || static_cast<int>(j.size()) < min_n || static_cast<int>(j.size()) > max_n)
        return fail(err, where, std::string("expected ") + shape);
    out = defaults;
    for (size_t i = 0; i < j.size(); ++i) {
        float v = 0;
        if (!read_number(j[i], v, -1e30f, at_index(where, i), err)) return false;
        out[static_cast<int>(i)] = v;
    }
    return true;
}

bool property_of(const std::string& s, ClipProperty& p) {
    static constexpr std::pair<const char*, ClipProperty> kNames[] = {
        {"position", ClipProperty::position}, {"rotation", ClipProperty::rotation},
        {"scale", ClipProperty::scale},       {"color", ClipProperty::color},
        {"active", ClipProperty::active},     {"visible", ClipProperty::visible},
        {"sprite", ClipProperty::sprite}};
    // The comma expression sets `p` and then returns true; when no name matches, `p` is left as it
    // was.
    for (const auto& [n, v] : kNames)
        if (s == n) return p = v, true;
    return false;
}

// There is nothing halfway between two pictures or between true and false, so these properties
// jump from key to key and are never mixed by weight either.
bool steps_only(ClipProperty p) {
    return p == ClipProperty::active || p == ClipProperty::visible || p == ClipProperty::sprite;
}

bool read_key_value(const json& j, ClipProperty p, ClipKey& k, const std::string& where,
                    std::string& err) {
    switch (p) {
        case ClipProperty::position:
        case ClipProperty::rotation:
            return read_vec(j, k.value, 2, 3, glm::vec4(0.0f), "[x, y] or [x, y, z]", where, err);
        case ClipProperty::scale:
            return read_vec(j, k.value, 2, 3, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f),
                            "[x, y] or [x, y, z]", where, err);
        case ClipProperty::color:
            return read_vec(j, k.value, 3, 4, glm::vec4(1.0f), "[r, g, b] or [r, g, b, a]", where,
                            err);
        case ClipProperty::active:
        case ClipProperty::visible:
            if (!j.is_boolean()) return fail(err, where, "expected true or false");
            // Booleans travel in the same vector as the other values, as 1 or 0; apply_pose turns
            // them back with a threshold of 0.5 on x.
            k.value = glm::vec4(j.get<bool>() ? 1.0f : 0.0f);
            return true;
        case ClipProperty::sprite:
            if (!j.is_string()) return fail(err, where, "expected a sprite path");
            k.sprite = j.get<std::string>();
            return true;
    }
    return fail(err, where, "unknown property");
}

// Fills `t` only as far as the first error. On success the track has at least one key and its keys
// are in time order; read_clip and the binary searches in key_at and value_at depend on that.
bool read_track(const json& j, ClipTrack& t, const std::string& where, std::string& err) {
    if (!j.is_object())
        return fail(err, where, "expected a track {\"path\", \"property\", \"keys\"}");
    if (!only_members(j, {"path", "property", "interpolation", "keys"}, where, err)) return false;
    if (j.contains("path")) {
        if (!j["path"].is_string()) return fail(err, at_member(where, "path"), "expected a text");
        t.path = j["path"].get<std::string>();
        // "." and "" both mean the object that carries the driver. Only the empty form is kept,
        // because the lookups test for an empty path.
        if (t.path == ".") t.path.clear();
    }
    if (!j.contains("property")) return fail(err, where, "missing \"property\"");
    const json& pj = j["property"];
    if (!pj.is_string() || !property_of(pj.get<std::string>(), t.property))
        return fail(err, at_member(where, "property"),
                    "expected one of position, rotation, scale, color, active, visible, sprite");
    // Set from the property first, so that an explicit "linear" on a property that can only step
    // is refused below instead of being ignored.
    t.step = steps_only(t.property);
    if (j.contains("interpolation")) {
        const json& ij = j["interpolation"];
        const std::string s = ij.is_string() ? ij.get<std::string>() : std::string();
        if (s != "linear" && s != "step")
            return fail(err, at_member(where, "interpolation"), "expected linear or step");
        if (s == "linear" && t.step)
            return fail(err, at_member(where, "interpolation"),
                        "\"" + pj.get<std::string>() + "\" keys only step");
        t.step = t.step || s == "step";
    }
    const std::string kw = at_member(where, "keys");
    if (!j.contains("keys")) return fail(err, where, "missing \"keys\"");
    const json& keys = j["keys"];
    if (!keys.is_array() || keys.empty()) return fail(err, kw, "expected a list of [time, value]");
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kwi = at_index(kw, i);
        const json& kj = keys[i];
        if (!kj.is_array() || kj.size() != 2) return fail(err, kwi, "expected [time, value]");
        ClipKey k;
        if (!read_number(kj[0], k.time, 0.0f, at_index(kwi, 0), err)) return false;
        // Equal times are allowed and make a jump: with keys A and B both at 1.0, the value runs
        // up to A before 1.0 and is B from 1.0 on.
        if (!t.keys.empty() && k.time < t.keys.back().time)
            return fail(err, kwi, "time goes back (keys must be in time order)");
        if (!read_key_value(kj[1], t.property, k, at_index(kwi, 1), err)) return false;
        t.keys.push_back(std::move(k));
    }
    return true;
}

bool read_event(const json& j, ClipEvent& e, const std::string& where, std::string& err) {
    if (!j.is_object()) return fail(err, where, "expected an event {\"time\", \"handler\"}");
    if (!only_members(j, {"time", "handler", "arg"}, where, err)) return false;
    if (!j.contains("time")) return fail(err, where, "missing \"time\"");
    if (!read_number(j["time"], e.time, 0.0f, at_member(where, "time"), err)) return false;
    if (!j.contains("handler") || !j["handler"].is_string() ||
        j["handler"].get<std::string>().empty())
        return fail(err, at_member(where, "handler"), "expected a handler name");
    e.handler = j["handler"].get<std::string>();
    if (j.contains("arg")) {
        const json& a = j["arg"];
        if (a.is_boolean())
            e.arg = a.get<bool>();
        else if (a.is_number_integer() || a.is_number()) {
            int i = 0;
            float f = 0;
            std::string why;
            // The way the number is written decides the type the handler gets: 3 arrives as an
            // int, 3.0 as a float. If the conversion refuses the number, its own reason becomes
            // the error.
            if (a.is_number_integer() && gr::read_number(a, i, why))
                e.arg = i;
            else if (!a.is_number_integer() && gr::read_number(a, f, why))
                e.arg = f;
            else
                return fail(err, at_member(where, "arg"), why);
        } else if (a.is_string())
            e.arg = a.get<std::string>();
        else
            return fail(err, at_member(where, "arg"), "expected a number, a text or true/false");
    }
    return true;
}

// Returns null with `err` set on the first problem. The length is read before tracks and events
// because both are checked against it; without one, the latest key or event time is gathered in
// `last` and used instead.
std::shared_ptr<Clip> read_clip(const std::string& path, const json& def, const std::string& where,
                                std::string& err) {
    if (!def.is_object()) {
        fail(err, where, "expected a clip {\"length\", \"wrap\", \"tracks\", \"events\"}");
        return nullptr;
    }
    if (!only_members(def, {"length", "wrap", "tracks", "events"}, where, err)) return nullptr;
    auto clip = std::make_shared<Clip>();
    clip->path = path;
    const auto hash = path.rfind('#');
    // The name is the part after the last '#': "door.json#open" gives "open". Without a '#' the
    // whole path is the name.
    clip->name = hash == std::string::npos ? path : path.substr(hash + 1);
    bool has_length = false;
    if (def.contains("length")) {
        if (!read_number(def["length"], clip->length, 0.0f, at_member(where, "length"), err))
            return nullptr;
        has_length = true;
    }
    if (def.contains("wrap")) {
        const json& w = def["wrap"];
        const std::string s = w.is_string() ? w.get<std::string>() : std::string();
        if (s == "once")
            clip->wrap = WrapMode::once;
        else if (s == "loop")
            clip->wrap = WrapMode::loop;
        else if (s == "pingpong")
            clip->wrap = WrapMode::pingpong;
        else if (s == "clamp")
            clip->wrap = WrapMode::clamp;
        else {
            fail(err, at_member(where, "wrap"), "expected one of once, loop, pingpong, clamp");
            return nullptr;
        }
    }
    float last = 0;
    if (def.contains("tracks")) {
        const json& tj = def["tracks"];
        const std::string tw = at_member(where, "tracks");
        if (!tj.is_array()) {
            fail(err, tw, "expected a list of tracks");
            return nullptr;
        }
        for (size_t i = 0; i < tj.size(); ++i) {
            ClipTrack t;
            if (!read_track(tj[i], t, at_index(tw, i), err)) return nullptr;
            last = std::max(last, t.keys.back().time);
            // Keys are in time order, so testing the last one covers the track. The loop then
            // looks for the first key past the end, to name it in the error, and must stop because
            // the last key is known to be past it.
            if (has_length && t.keys.back().time > clip->length) {
                size_t k = 0;
                while (t.keys[k].time <= clip->length) ++k;
                fail(err, at_index(at_index(at_member(at_index(tw, i), "keys"), k), 0),
                     "past the clip's length");
                return nullptr;
            }
            clip->tracks.push_back(std::move(t));
        }
    }
    if (def.contains("events")) {
        const json& ej = def["events"];
        const std::string ew = at_member(where, "events");
        if (!ej.is_array()) {
            fail(err, ew, "expected a list of events");
            return nullptr;
        }
        for (size_t i = 0; i < ej.size(); ++i) {
            ClipEvent e;
            if (!read_event(ej[i], e, at_index(ew, i), err)) return nullptr;
            if (has_length && e.time > clip->length) {
                fail(err, at_member(at_index(ew, i), "time"), "past the clip's length");
                return nullptr;
            }
            last = std::max(last, e.time);
            clip->events.push_back(std::move(e));
        }
        // Events may be written in any order, but ClipRuntime::collect walks them as a sorted
        // list. The stable sort lets events at the same time fire in file order when running
        // forward.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    // With a last key at 1.5 and a last event at 2, the clip is 2 seconds long. With neither
    // tracks nor events the length is 0, which the playback code handles apart.
    if (!has_length) clip->length = last;
    return clip;
}

}  // namespace

std::shared_ptr<Clip> parse_clip(const std::string& path, const nlohmann::json& def,
                                 std::string& err) {
    return read_clip(path, def, "", err);
}

// Compares a parsed clip with the tree it is meant for and reports every problem it finds, where
// the parser stops at the first. A track without its object is reported once and its sprites are
// not looked at.
std::vector<std::string> check_clip(const Clip& clip, const Object& root, const Assets& assets) {
    std::vector<std::string> out;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& tr = clip.tracks[i];
        const std::string where = at_index("tracks", i);
        const Object* o = tr.path.empty() ? &root : root.find_child(tr.path);
        if (!o) {
            out.push_back(where + ": no object '" + tr.path + "' under '" + root.path() + "'");
            continue;
        }
        if (tr.property != ClipProperty::sprite) continue;
        for (size_t k = 0; k < tr.keys.size(); ++k) {
            const std::string& sp = tr.keys[k].sprite;
            // An empty sprite path is a valid key: apply_pose takes it as showing no picture, so
            // there is no file to look for.
            if (!sp.empty() && !assets.locate(sp, {".png"}))
                out.push_back(at_index(where + ".keys", k) + ": no picture '" + sp + "'");
        }
    }
    return out;
}

// Gives -1 when the name is absent. Transitions store the index rather than the name, so the order
// of `states` must not change after parsing.
int ControllerDef::state_index(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// The same index is used for AnimController's params_, which bind fills in the order of this list.
int ControllerDef::parameter_index(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].first == n) return static_cast<int>(i);
    return -1;
}

namespace {

// A controller's "parameters": {name: true/false, ...}, in file order.
bool read_parameters(ControllerDef& c, const json& pj, std::string& err) {
    if (!pj.is_object()) {
        fail(err, "parameters", "expected {name: true/false, ...}");
        return false;
    }
    for (auto it = pj.begin(); it != pj.end(); ++it) {
        if (!it.value().is_boolean()) {
            fail(err, at_member("parameters", it.key()), "expected true or false");
            return false;
        }
        c.parameters.emplace_back(it.key(), it.value().get<bool>());
    }
    return true;
}

// One of "states" (`w` names it in errors): its name is new, and its clip a clip of the file or
// one defined here.
bool read_state(ControllerDef& c, const std::string& path, const json& s, const std::string& w,
                std::string& err) {
    if (!s.is_object()) {
        fail(err, w, "expected a state {\"name\", \"clip\"}");
        return false;
    }
    if (!only_members(s, {"name", "clip", "speed", "loop"}, w, err)) return false;
    ControllerState st;
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
        fail(err, at_member(w, "name"), "expected a state name");
        return false;
    }
    st.name = s["name"].get<std::string>();
    // read_transition takes "any" as every state, so a state of that name could not be told apart
    // from it in "from".
    if (st.name == "any") {
        fail(err, at_member(w, "name"), "\"any\" stands for every state; pick another name");
        return false;
    }
    if (c.state_index(st.name) >= 0) {
        fail(err, at_member(w, "name"), "a second state named \"" + st.name + "\"");
        return false;
    }
    if (!s.contains("clip")) {
        fail(err, w, "missing \"clip\"");
        return false;
    }
    const json& cj = s["clip"];
    if (cj.is_string() && !cj.get<std::string>().empty()) {
        // Only the text is kept here. The clip is looked up when the state is entered, by
        // AnimController::clip_of, because the clips belong to the component and not to the
        // controller file.
        st.clip_ref = cj.get<std::string>();
    } else if (cj.is_object()) {
        // A clip defined in place gets a path of its own: in "door.json#door", the state "open"
        // has the clip path "door.json#door/open" and so the clip name "door/open".
        st.clip = read_clip(path + "/" + st.name, cj, at_member(w, "clip"), err);
        if (!st.clip) return false;
    } else {
        fail(err, at_member(w, "clip"), "expected a clip name or a clip definition");
        return false;
    }
    if (s.contains("speed") &&
        !read_number(s["speed"], st.speed, -1e30f, at_member(w, "speed"), err))
        return false;
    // When "loop" is absent, st.loop stays unset and the clip's own wrap mode applies; true and
    // false each override it in AnimController::enter.
    if (s.contains("loop")) {
        if (!s["loop"].is_boolean()) {
            fail(err, at_member(w, "loop"), "expected true or false");
            return false;
        }
        st.loop = s["loop"].get<bool>();
    }
    c.states.push_back(std::move(st));
    return true;
}

// One of "transitions": between states of the controller, on its parameters or an exit time.
bool read_transition(ControllerDef& c, const json& t, const std::string& w, std::string& err) {
    if (!t.is_object()) {
        fail(err, w, "expected a transition {\"from\", \"to\", \"conditions\"}");
        return false;
    }
    if (!only_members(t, {"from", "to", "conditions", "exit_time", "duration"}, w, err))
        return false;
    ControllerTransition tr;
    // A missing member comes back as a null value, which is not a string, so absent and wrongly
    // typed names meet in one check.
    const json& from = t.value("from", json());
    if (!from.is_string()) {
        fail(err, at_member(w, "from"), "expected a state name or \"any\"");
        return false;
    }
    if (from.get<std::string>() != "any") {
        tr.from = c.state_index(from.get<std::string>());
        if (tr.from < 0) {
            fail(err, at_member(w, "from"), "no state \"" + from.get<std::string>() + "\"");
            return false;
        }
    }
    const json& to = t.value("to", json());
    tr.to = to.is_string() ? c.state_index(to.get<std::string>()) : -1;
    if (tr.to < 0) {
        fail(err, at_member(w, "to"),
             to.is_string() ? "no state \"" + to.get<std::string>() + "\""
                            : std::string("expected a state name"));
        return false;
    }
    if (t.contains("conditions")) {
        const json& cj = t["conditions"];
        const std::string cw = at_member(w, "conditions");
        if (!cj.is_object()) {
            fail(err, cw, "expected {parameter: true/false, ...}");
            return false;
        }
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const int p = c.parameter_index(it.key());
            if (p < 0) {
                fail(err, at_member(cw, it.key()), "no such parameter");
                return false;
            }
            if (!it.value().is_boolean()) {
                fail(err, at_member(cw, it.key()), "expected true or false");
                return false;
            }
            // All conditions of a transition must hold together; an alternative needs a second
            // transition.
            tr.conditions.emplace_back(p, it.value().get<bool>());
        }
    }
    if (t.contains("exit_time")) {
        float e = 0;
        if (!read_number(t["exit_time"], e, 0.0f, at_member(w, "exit_time"), err)) return false;
        tr.exit_time = e;
    }
    if (t.contains("duration") &&
        !read_number(t["duration"], tr.duration, 0.0f, at_member(w, "duration"), err))
        return false;
    // With neither of them, the test in AnimController::advance would be true on each frame spent
    // in the source state.
    if (tr.conditions.empty() && !tr.exit_time) {
        fail(err, w, "needs conditions or an exit_time (it would fire every frame)");
        return false;
    }
    c.transitions.push_back(std::move(tr));
    return true;
}

}  // namespace

// The reading order matters: parameters and states come before "default" and the transitions,
// which refer to them by name. Any error gives null, so a caller never gets a half-read
// controller.
std::shared_ptr<ControllerDef> parse_controller(const std::string& path, const nlohmann::json& def,
                                                std::string& err) {
    if (!def.is_object()) {
        fail(err, "", "expected a controller {\"states\", \"parameters\", \"transitions\"}");
        return nullptr;
    }
    if (!only_members(def, {"default", "parameters", "states", "transitions"}, "", err))
        return nullptr;
    auto c = std::make_shared<ControllerDef>();
    c->path = path;
    const auto hash = path.rfind('#');
    c->name = hash == std::string::npos ? path : path.substr(hash + 1);
    if (def.contains("parameters") && !read_parameters(*c, def["parameters"], err)) return nullptr;

    if (!def.contains("states") || !def["states"].is_array() || def["states"].empty()) {
        fail(err, "states", "expected a list of states");
        return nullptr;
    }
    const json& sj = def["states"];
    for (size_t i = 0; i < sj.size(); ++i)
        if (!read_state(*c, path, sj[i], at_index("states", i), err)) return nullptr;

    if (def.contains("default")) {
        const json& d = def["default"];
        c->default_state = d.is_string() ? c->state_index(d.get<std::string>()) : -1;
        if (c->default_state < 0) {
            fail(err, "default", "expected the name of a state");
            return nullptr;
        }
    }

    if (def.contains("transitions")) {
        const json& tj = def["transitions"];
        if (!tj.is_array()) {
            fail(err, "transitions", "expected a list of transitions");
            return nullptr;
        }
        for (size_t i = 0; i < tj.size(); ++i)
            if (!read_transition(*c, tj[i], at_index("transitions", i), err)) return nullptr;
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Sampling

const ClipKey& ClipTrack::key_at(float t) const {
    // The result is a reference, so the answer for a track without keys has to outlive the call.
    static const ClipKey kNone{};
    if (keys.empty()) return kNone;
    // upper_bound finds the first key later than t, and the one before it is in force. At a key's
    // exact time that key already counts, and before the first key the first one is used.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const ClipKey& k) { return x < k.time; });
    return it == keys.begin() ? keys.front() : *(it - 1);
}

// Holds the first value before the first key and the last value after the last. Between keys it
// mixes evenly: with 0 at time 0 and 10 at time 2, t = 0.5 gives the fraction 0.25 and the value
// 2.5.
glm::vec4 ClipTrack::value_at(float t) const {
    if (keys.empty()) return glm::vec4(0.0f);
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const ClipKey& k) { return x < k.time; });
    if (it == keys.begin()) return keys.front().value;
    if (it == keys.end()) return keys.back().value;
    const ClipKey& a = *(it - 1);
    const ClipKey& b = *it;
    if (step) return a.value;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    return glm::mix(a.value, b.value, (t - a.time) / span);
}

// The wrap mode is copied into the state so that a controller can change it for one state without
// touching the clip, which is shared and const.
ClipState::ClipState(std::shared_ptr<const Clip> clip) : clip_(std::move(clip)) {
    if (clip_) wrap_ = clip_->wrap;
}

const std::string& ClipState::name() const {
    static const std::string kNone;
    return clip_ ? clip_->name : kNone;
}

float ClipState::length() const {
    return clip_ ? clip_->length : 0.0f;
}

// The result is not wrapped: a loop of 2 seconds at time 5 gives 2.5, and exit_reached counts laps
// from it. A state with no clip or no length reports 1, as if it had finished.
double ClipState::normalized_time() const {
    const double len = length();
    return len > 0 ? time / len : 1.0;
}

// Only the time changes. Events between the old and the new time are not collected, and the pose
// shows the change at the next advance or sample.
void ClipState::set_normalized_time(double t) {
    time = t * length();
}

// An event crossed during a frame, fired once the frame's pose is applied.
struct FiredEvent {
    // Shared ownership keeps the event's handler name and argument valid even if an earlier
    // handler removes the clip from its driver.
    std::shared_ptr<const Clip> clip;
    size_t event = 0;
    // The state's generation when the event was passed. ClipPlayer gives a state a new number
    // whenever it rewinds or stops it, so a mismatch marks an event that is no longer wanted.
    uint64_t generation = 0;
};

// A frame's working list that keeps its room from frame to frame, so that a pose applied every
// frame allocates nothing. Each nesting level (a clip event or an activation that applies
// another pose) has a list of its own.
template <class T>
class Scratch {
  public:
    // The pool holds pointers to the lists, so an outer level's list stays where it is when a
    // nested level makes the pool grow. The first level uses list 0, a pose applied from inside it
    // list 1, and so on.
    Scratch() {
        if (depth_ == pool_.size()) pool_.push_back(std::make_unique<std::vector<T>>());
        list_ = pool_[depth_++].get();
        list_->clear();
    }
    // Clearing drops what the elements hold, such as shared clips, but keeps the capacity. The
    // levels are a plain count, so Scratch objects must end in the reverse order of their
    // creation, as local variables do.
    ~Scratch() {
        list_->clear();
        --depth_;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return *list_; }
    std::vector<T>* operator->() { return list_; }

  private:
    // One pool for each thread and element type, so no lock is needed and lists of different types
    // do not disturb each other's depth.
    static thread_local std::vector<std::unique_ptr<std::vector<T>>> pool_;
    static thread_local size_t depth_;
    std::vector<T>* list_;
};
template <class T>
thread_local std::vector<std::unique_ptr<std::vector<T>>> Scratch<T>::pool_;
template <class T>
thread_local size_t Scratch<T>::depth_ = 0;

// The time, event and fade arithmetic that both drivers share. It has no data of its own; all that
// lasts between frames is in the ClipState passed in.
struct ClipRuntime {
    static constexpr int kMaxLaps = 1000;

    // The time within the clip that the pose is sampled at.
    static float local_time(const ClipState& s) {
        const double len = s.length();
        if (len <= 0) return 0.0f;
        switch (s.wrap_) {
            case WrapMode::once:
            case WrapMode::clamp:
                return static_cast<float>(std::clamp(s.time, 0.0, len));
            case WrapMode::loop: {
                // fmod keeps the sign of the time, so a state running backwards is moved up by one
                // length: time -0.5 in a clip of 2 seconds is sampled at 1.5.
                double r = std::fmod(s.time, len);
                if (r < 0) r += len;
                return static_cast<float>(r);
            }
            case WrapMode::pingpong: {
                // Odd laps run backwards. With a length of 2, time 2.5 is lap 1 with remainder 0.5
                // and is sampled at 1.5; time -0.5 is lap -1 with remainder 1.5 and is sampled at
                // 0.5.
                const double lap = std::floor(s.time / len);
                const double r = s.time - lap * len;
                const bool back = std::fmod(std::fabs(lap), 2.0) == 1.0;
                return static_cast<float>(back ? len - r : r);
            }
        }
        return 0.0f;
    }

    // Events whose time lies between two local times, in the order they are passed. The end
    // being moved to is always included; the one started from only when asked.
    static void collect(const ClipState& s, double from, double to, bool include_from,
                        std::vector<FiredEvent>& out) {
        const auto& ev = s.clip_->events;
        auto add = [&](size_t i) { out.push_back({s.clip_, i, s.generation_}); };
        if (to >= from) {
            for (size_t i = 0; i < ev.size(); ++i) {
                const double e = ev[i].time;
                // Leaving out the start and taking in the end makes an event on a frame's edge
                // fire once: with frames 0 to 1 and 1 to 2, an event at 1 belongs to the first.
                if ((e > from || (include_from && e == from)) && e <= to) add(i);
            }
        } else {
            // Running backwards, the list is walked from its end so that events still come in the
            // order they are passed.
            for (size_t i = ev.size(); i-- > 0;) {
                const double e = ev[i].time;
                if ((e < from || (include_from && e == from)) && e >= to) add(i);
            }
        }
    }

    // Moves a state by `delta` seconds of clip time, collecting the events it passes. True when
    // a clip that plays once reached its end (or its start, running backwards).
    static bool advance(ClipState& s, double delta, std::vector<FiredEvent>& out) {
        // A zero step leaves before fresh_ is used up, so a paused clip still fires its events at
        // the starting time once it begins to move.
        if (delta == 0 || !std::isfinite(delta)) return false;
        // Without a clip there is nothing to pass, so a state that plays once has ended at its
        // first step.
        if (!s.clip_) {
            s.fresh_ = false;
            return s.wrap_ == WrapMode::once;
        }
        const double len = s.clip_->length;
        // Set when a state is rewound or entered. Only the first step after that includes events
        // lying exactly on the starting time; later steps have passed theirs already.
        const bool fresh = std::exchange(s.fresh_, false);
        const bool forward = delta > 0;
        if (len <= 0) {
            // Everything happens at once at time 0.
            if (fresh) collect(s, 0, 0, true, out);
            s.time = 0;
            return s.wrap_ == WrapMode::once;
        }
        if (s.wrap_ == WrapMode::once || s.wrap_ == WrapMode::clamp) {
            // The time is open to callers and may lie outside the clip, so both ends are clamped.
            // With a length of 2, time 1.9 and a step of 0.25, the state stops at 2 and a clip
            // that plays once reports its end.
            const double t0 = std::clamp(s.time, 0.0, len);
            const double t1 = std::clamp(s.time + delta, 0.0, len);
            collect(s, t0, t1, fresh, out);
            s.time = t1;
            return s.wrap_ == WrapMode::once && (forward ? t1 >= len : t1 <= 0);
        }
        // The time is left to grow past the length here, and local_time wraps it for sampling. The
        // lap count is needed for the ping-pong direction and for exit times.
        const double t0 = s.time;
        const double t1 = s.time + delta;
        const bool loop = s.wrap_ == WrapMode::loop;
        // Local time within lap k (lap k covers [k*len, (k+1)*len]).
        auto local = [&](double k, double t) {
            const double r = t - k * len;
            if (loop) return r;
            return std::fmod(std::fabs(k), 2.0) == 1.0 ? len - r : r;
        };
        // Running forward, a time on a lap boundary belongs to the lap it starts; running
        // backwards, to the lap it ends.
        auto lap_of = [&](double t) {
            return forward ? std::floor(t / len) : std::ceil(t / len) - 1;
        };
        double k0 = lap_of(t0);
        // Example with a length of 2, moving from 1.5 to 4.5 in a loop: the laps run from 0 to 2,
        // and the pieces collected are 1.5 to 2, then 0 to 2, then 0 to 0.5.
        const double k1 = lap_of(t1);
        bool include = fresh;
        // Limits the work of one huge step or a very short clip. Moving to lap 5000 from lap 0
        // starts collecting at lap 4000; the events of the laps before are dropped, while the time
        // still moves the whole way. The walk now begins on a lap's edge, so a loop includes it.
        if (std::fabs(k1 - k0) > kMaxLaps) {
            k0 = forward ? k1 - kMaxLaps : k1 + kMaxLaps;
            include = loop;
        }
        for (double k = k0;; k += forward ? 1 : -1) {
            const double a = forward ? std::max(t0, k * len) : std::min(t0, (k + 1) * len);
            const double b = forward ? std::min(t1, (k + 1) * len) : std::max(t1, k * len);
            // A loop starts each lap afresh; a ping-pong turn was already counted by the lap
            // that ended on it.
            collect(s, local(k, a), local(k, b), k == k0 ? include : loop, out);
            // The lap numbers are whole values held in doubles, stepped by 1 towards k1, so the
            // exact comparison is reached.
            if (k == k1) break;
        }
        s.time = t1;
        return false;
    }

    // The fade starts from the present weight, not from 0 or 1, so turning a fade around halfway
    // causes no jump. Nothing moves until step_fade runs, even for a duration of 0.
    static void start_fade(ClipState& s, float to, float seconds) {
        s.fading_ = true;
        s.fade_from_ = s.weight;
        s.fade_to_ = to;
        s.fade_elapsed_ = 0;
        s.fade_duration_ = seconds;
    }

    // True when the state faded out completely.
    static bool step_fade(ClipState& s, float dt) {
        if (!s.fading_) return false;
        // The absolute value lets a fade go on while the clock runs backwards.
        s.fade_elapsed_ += std::fabs(dt);
        const float a =
            s.fade_duration_ > 0 ? std::min(1.0f, s.fade_elapsed_ / s.fade_duration_) : 1.0f;
        // From weight 1 to 0 over 0.5 seconds, 0.125 seconds give a = 0.25 and a weight of 0.75. A
        // duration of 0 gives a = 1 at once.
        s.weight = s.fade_from_ + (s.fade_to_ - s.fade_from_) * a;
        if (a < 1.0f) return false;
        s.fading_ = false;
        s.weight = s.fade_to_;
        // A finished fade-in returns false, because callers use the result to switch a state off.
        return s.fade_to_ <= 0;
    }
};

namespace {

struct PosePart {
    const ClipState* state;
    float weight;
};

// The blended value of one property of one object.
struct Channel {
    Object* target = nullptr;
    ClipProperty prop = ClipProperty::position;
    float weight = 0;
    glm::vec4 sum{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    float best_weight = 0;
    const ClipKey* best = nullptr;
};

glm::vec4 blend(const glm::vec4& rest, const glm::vec4& sum, float w) {
    if (w >= 0.9999f) return sum / w;
    return rest * (1.0f - w) + sum;
}

Object* target_of(Object& root, const ClipTrack& tr) {
    return tr.path.empty() ? &root : root.find_child(tr.path);
}

// Null means that nothing was noted for this property, and apply_pose then falls back on the
// object's current value.
const RestPose* rest_of(const std::vector<RestPose>* rest, const Object* o, ClipProperty p) {
    if (!rest) return nullptr;
    for (const auto& r : *rest)
        if (r.property == p && r.target == o) return &r;
    return nullptr;
}

// Notes the current value of every property the states animate.
void capture_rest(Object& root, const std::vector<const ClipState*>& states,
                  std::vector<RestPose>& out) {
    // These values stay fixed during a fade. Mixing with the current value instead would feed each
    // frame's blend into the next, and the pose would creep towards the clip faster than its
    // weight says.
    out.clear();
    for (const ClipState* s : states) {
        if (!s || !s->clip()) continue;
        for (const ClipTrack& tr : s->clip()->tracks) {
            Object* o = target_of(root, tr);
            // Two clips that move the same property share one record, so the first note is kept.
            if (!o || rest_of(&out, o, tr.property)) continue;
            RestPose r{Ref<Object>(o), tr.property};
            switch (tr.property) {
                case ClipProperty::position:
                    r.value = glm::vec4(o->local_position(), 0.0f);
                    break;
                case ClipProperty::scale:
                    r.value = glm::vec4(o->local_scale(), 0.0f);
                    break;
                case ClipProperty::rotation:
                    r.rotation = o->local_rotation();
                    break;
                case ClipProperty::color:
                    if (auto* v = o->get<Visual>())
                        r.value = v->tint();
                    else
                        continue;
                    break;
                default:
                    continue;  // stepped properties never blend
            }
            out.push_back(std::move(r));
        }
    }
}

// Weights are summed per property; a property that the clips cover only in part keeps the
// rest of the value it had when the fade began (or its current one). Stepped properties take the
// value of the heaviest clip once it outweighs what is left.
void apply_pose(Component& owner, const std::vector<PosePart>& parts,
                const std::vector<RestPose>* rest) {
    Object& root = *owner.object();
    // A tree marked for destruction at the end of this frame no longer shows its parts.
    if (root.destroying()) return;
    App& app = owner.app();
    Scratch<Channel> channel_list;
    std::vector<Channel>& channels = *channel_list;
    for (const PosePart& part : parts) {
        if (part.weight <= 0 || !part.state->clip()) continue;
        const Clip& clip = *part.state->clip();
        const float t = ClipRuntime::local_time(*part.state);
        for (const ClipTrack& tr : clip.tracks) {
            Object* target = target_of(root, tr);
            if (!target) {
                app.log().warn_once("clip-target:" + clip.path + ":" + root.path() + ":" + tr.path,
                                    "clip '" + clip.path + "': no object '" + tr.path +
                                        "' under '" + root.path() + "'");
                continue;
            }
            // Tracks from different clips meet here when they drive the same property of the same
            // object, and their weights add up in one channel.
            auto it = std::find_if(channels.begin(), channels.end(), [&](const Channel& c) {
                return c.target == target && c.prop == tr.property;
            });
            if (it == channels.end()) {
                channels.push_back({target, tr.property});
                it = channels.end() - 1;
            }
            Channel& c = *it;
            const float w = part.weight;
            switch (tr.property) {
                case ClipProperty::position:
                case ClipProperty::scale:
                case ClipProperty::color:
                    c.sum += w * tr.value_at(t);
                    break;
                case ClipProperty::rotation: {
                    const glm::quat q = quat_from_euler(glm::vec3(tr.value_at(t)));
                    // Each further rotation is mixed in by its share of the weight so far: three
                    // equal parts use 1/2 and then 1/3, which gives each about the same influence.
                    // c.weight must still be the sum without this part, so it is raised only after
                    // the switch.
                    c.rot = c.weight <= 0 ? q : glm::slerp(c.rot, q, w / (c.weight + w));
                    break;
                }
                case ClipProperty::active:
                case ClipProperty::visible:
                case ClipProperty::sprite:
                    // On a tie the earlier part wins. AnimController lists its current state
                    // first, so halfway through a blend the new state's value is taken.
                    if (!c.best || w > c.best_weight) {
                        c.best = &tr.key_at(t);
                        c.best_weight = w;
                    }
                    break;
            }
            c.weight += w;
        }
    }
    auto visual_of = [&](Object& o) -> Visual* {
        auto* v = o.get<Visual>();
        if (!v)
            app.log().warn_once(
                "clip-visual:" + o.path(),
                "clip: '" + o.path() + "' has nothing drawn to show, tint or re-picture");
        return v;
    };
    // Activation runs lifecycle hooks, which may change anything: everything else goes first and
    // targets are re-checked.
    Scratch<std::pair<Ref<Object>, bool>> activation_list;
    auto& activations = *activation_list;
    for (Channel& c : channels) {
        Object& o = *c.target;
        // A single clip fading in at 0.4 leaves 0.6 uncovered and changes nothing; at 0.5 its
        // value takes over. The small allowance keeps rounding from delaying the switch at exactly
        // half.
        const bool steps = c.best && c.best_weight + 1e-6f >= 1.0f - c.weight;
        // A covered property does not need its rest value, so the search is skipped at full
        // weight.
        const RestPose* r = c.weight < 0.9999f ? rest_of(rest, &o, c.prop) : nullptr;
        switch (c.prop) {
            case ClipProperty::position:
                o.set_local_position(glm::vec3(
                    blend(r ? r->value : glm::vec4(o.local_position(), 0.0f), c.sum, c.weight)));
                break;
            case ClipProperty::scale:
                o.set_local_scale(glm::vec3(
                    blend(r ? r->value : glm::vec4(o.local_scale(), 0.0f), c.sum, c.weight)));
                break;
            case ClipProperty::rotation:
                o.set_local_rotation(
                    c.weight >= 0.9999f
                        ? c.rot
                        : glm::slerp(r ? r->rotation : o.local_rotation(), c.rot, c.weight));
                break;
            case ClipProperty::color:
                if (Visual* v = visual_of(o))
                    v->set_color(blend(r ? r->value : v->tint(), c.sum, c.weight));
                break;
            case ClipProperty::visible:
                if (steps)
                    if (Visual* v = visual_of(o)) v->set_visible(c.best->value.x >= 0.5f);
                break;
            case ClipProperty::sprite:
                if (steps)
                    if (Visual* v = visual_of(o))
                        v->set_sprite(c.best->sprite.empty() ? nullptr
                                                             : app.assets().sprite(c.best->sprite));
                break;
            case ClipProperty::active:
                // Kept as a reference that can go empty, since an earlier activation in the loop
                // below may destroy this target.
                if (steps) activations.emplace_back(Ref<Object>(&o), c.best->value.x >= 0.5f);
                break;
        }
    }
    for (auto& [ref, on] : activations)
        if (Object* o = ref.get()) o->set_active(on);
}

// Only writes an entry in the App's event record. The handler itself is called by the driver right
// after this.
void add_clip_event(Component& owner, const Clip& clip, const ClipEvent& e) {
    using K = EventField::Kind;
    static const EventShape kShape{
        "clip_event",
        {{"object", K::text}, {"clip", K::text}, {"handler", K::text}, {"time", K::real}}};
    owner.app().events().add(kShape,
                             {owner.object()->name(), clip.name, e.handler, owner.app().time()});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Animation system

ClipDriver::~ClipDriver() {
    // The driver list holds plain pointers, so a driver destroyed while still registered has to
    // take itself out, or evaluate would read a dead one.
    if (!registered_ || !object()) return;
    auto& v = app().animation().drivers_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void ClipDriver::on_enable() {
    // The flag keeps a driver in the list no more than once. Drivers advance in the order in which
    // they were enabled.
    if (registered_) return;
    app().animation().drivers_.push_back(this);
    registered_ = true;
}

void ClipDriver::on_disable() {
    if (!registered_) return;
    auto& v = app().animation().drivers_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    registered_ = false;
}

void Animation::evaluate(float dt) {
    // Clip events run game code, which may enable, disable or destroy any driver.
    snapshot_.clear();
    // The loop runs over references to the drivers enabled at the start, since drivers_ itself may
    // change below. A driver enabled meanwhile waits for the next evaluate.
    for (ClipDriver* d : drivers_) snapshot_.emplace_back(d);
    for (const auto& ref : snapshot_) {
        auto* d = static_cast<ClipDriver*>(ref.get());
        // A driver that an earlier handler destroyed has an empty reference, and one that was
        // disabled is no longer registered; both are passed over.
        if (d && d->registered_) d->advance(dt);
    }
    snapshot_.clear();
    (void)app_;
}

// ---------------------------------------------------------------------------------------------
// ClipPlayer

void ClipPlayer::describe(ClassBuilder<ClipPlayer>& c) {
    GR_FIELDS(c, clips, play_automatically, default_clip);
}

void ClipPlayer::on_enable() {
    ClipDriver::on_enable();
    // Fields may be filled in after the component is added, so the choice waits for the frame.
    auto_pending_ = true;
}

// Brings states_ in line with `clips`, which code and scene files fill directly. Empty entries are
// skipped, and an unchanged list returns early without allocating. Otherwise the states of clips
// that stay are moved over, so they go on playing, while the states of removed clips are lost.
void ClipPlayer::sync_states() {
    size_t n = 0;
    bool same = true;
    for (const auto& c : clips) {
        if (!c) continue;
        if (n >= states_.size() || states_[n].clip_ != c) {
            same = false;
            break;
        }
        ++n;
    }
    if (same && n == states_.size()) return;
    std::vector<ClipState> next;
    for (const auto& c : clips) {
        if (!c) continue;
        auto it = std::find_if(states_.begin(), states_.end(),
                               [&](const ClipState& s) { return s.clip_ == c; });
        if (it != states_.end()) {
            next.push_back(std::move(*it));
        } else {
            ClipState s(c);
            s.generation_ = next_generation_++;
            next.push_back(std::move(s));
        }
    }
    states_ = std::move(next);
}

// The pointer is good only until states_ is rebuilt, which a later call may do after `clips` has
// changed. When two clips share a name, the first is found.
ClipState* ClipPlayer::find(std::string_view name) {
    sync_states();
    for (auto& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

ClipState* ClipPlayer::state(std::string_view name) {
    return find(name);
}

// A state with negative speed starts at its end and plays towards 0. The new generation drops
// events that the earlier run had collected but not yet fired.
void ClipPlayer::rewind(ClipState& s) {
    s.time = s.speed >= 0 ? 0.0 : s.length();
    s.fresh_ = true;
    s.fading_ = false;
    s.generation_ = next_generation_++;
}

void ClipPlayer::record(const std::string& clip, const char* action) {
    using K = EventField::Kind;
    static const EventShape kShape{
        "clip", {{"object", K::text}, {"clip", K::text}, {"action", K::text}, {"time", K::real}}};
    app().events().add(kShape, {object()->name(), clip, action, app().time()});
}

bool ClipPlayer::play(std::string_view name) {
    // A choice made by hand cancels the automatic one, which would otherwise replace it at the
    // next advance.
    auto_pending_ = false;
    ClipState* t = find(name);
    if (!t) {
        app().log().warn_once(
            "clip-play:" + object()->path() + ":" + std::string(name),
            "ClipPlayer on '" + object()->path() + "': no clip '" + std::string(name) + "'");
        return false;
    }
    for (auto& s : states_) {
        // A clip that ended by itself is no longer enabled but keeps its weight, so both are
        // tested before a state is passed over as idle.
        if (&s == t || (!s.enabled && s.weight <= 0)) continue;
        s.enabled = false;
        s.weight = 0;
        s.time = 0;
        s.fading_ = false;
        s.generation_ = next_generation_++;
    }
    // Playing a clip that is already running does not restart it; it only returns to full weight.
    if (!t->enabled) rewind(*t);
    t->enabled = true;
    t->weight = 1.0f;
    t->fading_ = false;
    // At full weight no property needs a rest value, and notes from a broken-off fade would be out
    // of date.
    rest_.clear();
    record(t->name(), "play");
    return true;
}

bool ClipPlayer::crossfade(std::string_view name, float fade_seconds) {
    auto_pending_ = false;
    ClipState* t = find(name);
    if (!t) {
        app().log().warn_once(
            "clip-play:" + object()->path() + ":" + std::string(name),
            "ClipPlayer on '" + object()->path() + "': no clip '" + std::string(name) + "'");
        return false;
    }
    // A clip that is already playing keeps its time and fades up from its present weight; another
    // starts from the beginning at weight 0.
    if (!t->enabled) {
        rewind(*t);
        t->weight = 0;
    }
    t->enabled = true;
    const float fade = std::max(0.0f, fade_seconds);
    ClipRuntime::start_fade(*t, 1.0f, fade);
    for (auto& s : states_)
        if (&s != t && s.enabled) ClipRuntime::start_fade(s, 0.0f, fade);
    // With no fade time the fades finish here: each step_fade sees a duration of 0 and sets the
    // final weight, and the next loop switches off the clips that reached 0.
    if (fade <= 0)
        for (auto& s : states_) ClipRuntime::step_fade(s, 0.0f);
    for (auto& s : states_)
        if (&s != t && s.enabled && !s.fading_ && s.weight <= 0) s.enabled = false;
    // The pose now is what the leftover weight of a partial blend holds on to.
    std::vector<const ClipState*> fading;
    for (const auto& s : states_)
        if (s.enabled && s.fading_) fading.push_back(&s);
    // Taken after the finished states are gone, so only clips still fading are noted. With no fade
    // left the list is empty and this simply clears rest_.
    capture_rest(*object(), fading, rest_);
    record(t->name(), "crossfade");
    return true;
}

// Resets the state fully but leaves the objects in the pose they have. The new generation also
// drops events still waiting in the present frame, and a stop is recorded only if the clip was
// playing.
void ClipPlayer::halt(ClipState& s) {
    const bool was = s.enabled;
    s.enabled = false;
    s.weight = 0;
    s.time = 0;
    s.fading_ = false;
    s.generation_ = next_generation_++;
    if (was) record(s.name(), "stop");
}

void ClipPlayer::stop(std::string_view name) {
    auto_pending_ = false;
    if (ClipState* s = find(name)) halt(*s);
}

void ClipPlayer::stop() {
    auto_pending_ = false;
    sync_states();
    for (auto& s : states_) halt(s);
}

bool ClipPlayer::is_playing(std::string_view name) {
    ClipState* s = find(name);
    // A clip that is fading out still counts as playing until its weight reaches 0.
    return s && s->enabled;
}

bool ClipPlayer::is_playing() {
    sync_states();
    return std::any_of(states_.begin(), states_.end(),
                       [](const ClipState& s) { return s.enabled; });
}

void ClipPlayer::apply_pose() {
    Scratch<PosePart> part_list;
    std::vector<PosePart>& parts = *part_list;
    for (const auto& s : states_)
        if (s.enabled && s.weight > 0) parts.push_back({&s, s.weight});
    if (!parts.empty()) gr::apply_pose(*this, parts, &rest_);
}

// Shows the enabled states at their present times without moving them or firing events, for
// example after a caller has set a state's time.
void ClipPlayer::sample() {
    if (!object()) return;
    sync_states();
    apply_pose();
}

void ClipPlayer::advance(float dt) {
    sync_states();
    // The flag is used up even when play_automatically is off, so the automatic start is
    // considered once after each enabling. An empty default_clip means the first clip in the list.
    if (std::exchange(auto_pending_, false) && play_automatically) {
        const std::string name = !default_clip.empty() ? default_clip
                                 : states_.empty()     ? std::string()
                                                       : states_.front().name();
        if (!name.empty()) play(name);
    }
    Scratch<FiredEvent> fired_list;
    std::vector<FiredEvent>& fired = *fired_list;
    Scratch<uint64_t> finished_list;  // generations of states that ended or faded out
    std::vector<uint64_t>& finished = *finished_list;
    bool any = false;
    for (auto& s : states_) {
        if (!s.enabled) continue;
        any = true;
        // Both steps run for each state, whatever the other returns. The fade goes by dt alone,
        // while the clip's time is also scaled by its speed.
        const bool faded = ClipRuntime::step_fade(s, dt);
        const bool ended = ClipRuntime::advance(s, static_cast<double>(dt) * s.speed, fired);
        // Remembered by generation and not by pointer: hooks run by the pose may rebuild states_
        // or restart a clip, and a restarted one must not be switched off below.
        if (faded || ended) finished.push_back(s.generation_);
    }
    if (!any) return;
    Ref<Component> self(this);
    // Applied before the events, so that handlers find the objects in this frame's pose.
    // Activation hooks in it may destroy this component, hence the check that follows.
    apply_pose();
    if (!self) return;
    // The rest values serve until the last fade is over; after that they would only be stale.
    if (std::none_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.fading_; }))
        rest_.clear();
    // The last pose stays; an ended clip simply stops counting as playing.
    for (auto& s : states_)
        if (std::find(finished.begin(), finished.end(), s.generation_) != finished.end())
            s.enabled = false;
    for (const FiredEvent& f : fired) {
        // Tested again for each event, because any handler may destroy or disable the player.
        if (!self || !is_active_and_enabled()) return;
        // A clip stopped or restarted by an earlier handler drops what it had left to fire.
        const bool live = std::any_of(states_.begin(), states_.end(), [&](const ClipState& s) {
            return s.generation_ == f.generation;
        });
        if (!live) continue;
        const ClipEvent& e = f.clip->events[f.event];
        add_clip_event(*this, *f.clip, e);
        app().send_message(object(), e.handler, e.arg, false);
    }
}

// ---------------------------------------------------------------------------------------------
// AnimController

void AnimController::describe(ClassBuilder<AnimController>& c) {
    GR_FIELDS(c, controller, clips, speed);
}

// A clip defined inside the state comes first. Otherwise "#open" or "open" matches by clip name,
// and the full text is compared with the clip's path. A null result is allowed: the state is still
// entered, with a length of 0.
std::shared_ptr<const Clip> AnimController::clip_of(const ControllerState& s) {
    if (s.clip) return s.clip;
    std::string_view ref = s.clip_ref;
    if (!ref.empty() && ref.front() == '#') ref.remove_prefix(1);
    for (const auto& c : clips)
        if (c && (c->name == ref || c->path == s.clip_ref)) return c;
    app().log().warn_once("controller-clip:" + object()->path() + ":" + s.name,
                          "AnimController on '" + object()->path() + "': state '" + s.name +
                              "' names clip '" + s.clip_ref + "', which is not in its clips");
    return nullptr;
}

// Restarts everything when the `controller` field points to another definition, and otherwise only
// tells whether there is a current state. The public calls run it first, so they work before the
// first frame.
bool AnimController::bind() {
    if (controller == bound_) return current_ >= 0;
    bound_ = controller;
    current_ = -1;
    blending_ = false;
    prev_ = ClipState();
    cur_ = ClipState();
    params_.clear();
    if (!bound_ || bound_->states.empty()) return false;
    // Each component has its own values, starting from the controller's defaults and in the same
    // order, so that the indices stored in the transitions fit.
    for (const auto& p : bound_->parameters) params_.push_back(p.second);
    enter(std::clamp(bound_->default_state, 0, static_cast<int>(bound_->states.size()) - 1), 0);
    return true;
}

// Makes `index` the current state. The old state becomes prev_ only when there is one and a blend
// time is given; otherwise the change is immediate. The index must be valid, which callers make
// sure of.
void AnimController::enter(int index, float blend) {
    const ControllerState& st = bound_->states[static_cast<size_t>(index)];
    ClipState next(clip_of(st));
    if (st.loop) next.wrap_ = *st.loop ? WrapMode::loop : WrapMode::clamp;
    // A state holds its last pose and stays current until a transition leaves it.
    else if (next.wrap_ == WrapMode::once)
        next.wrap_ = WrapMode::clamp;
    next.speed = st.speed;
    next.enabled = true;
    next.weight = 1.0f;
    // The signs of both speeds count: with the component at -1 and the state at 1, the clip starts
    // at its end and runs back.
    next.time = st.speed * speed < 0 ? next.length() : 0.0;
    next.fresh_ = true;
    next.generation_ = next_generation_++;
    if (blend > 0 && current_ >= 0) {
        // Only one outgoing state is kept. A transition during a blend drops the older one, and
        // the state that was fading in becomes the one fading out.
        prev_ = std::move(cur_);
        blending_ = true;
        blend_elapsed_ = 0;
        blend_duration_ = blend;
    } else {
        blending_ = false;
        prev_ = ClipState();
    }
    cur_ = std::move(next);
    current_ = index;
    rest_.clear();
    // The two weights add up to 1, so the rest values matter for properties that only one of the
    // two clips animates. They are read before the new state has moved anything.
    if (blending_) capture_rest(*object(), {&prev_, &cur_}, rest_);
    using K = EventField::Kind;
    static const EventShape kShape{
        "state",
        {{"object", K::text}, {"controller", K::text}, {"state", K::text}, {"time", K::real}}};
    app().events().add(kShape, {object()->name(), bound_->name, st.name, app().time()});
}

bool AnimController::exit_reached(const ControllerTransition& t, double nt0, double nt1) const {
    const double e = *t.exit_time;
    const bool laps = cur_.wrap_ == WrapMode::loop || cur_.wrap_ == WrapMode::pingpong;
    // True when a whole lap plus `e` was passed in this step, so it can come once in each lap.
    // With e = 0.75, moving from 0.7 to 0.8 gives floor(0.05) = 0 against floor(-0.05) = -1; from
    // 0.8 to 0.9 both are 0.
    if (laps && e < 1.0) return std::floor(nt1 - e) > std::floor(nt0 - e);
    // For clips that hold their end, and for exit times of 1 or more in a loop, which count from
    // the entry: 2.5 means two and a half laps. Once reached it stays true, so the transition can
    // still wait for its conditions.
    return nt1 >= e;
}

void AnimController::advance(float dt) {
    if (!bind()) return;
    const float d = dt * speed;
    Scratch<FiredEvent> fired_list;
    std::vector<FiredEvent>& fired = *fired_list;
    // Read on both sides of the step, because an exit time inside a lap is found by being crossed
    // and not by its value.
    const double nt0 = cur_.normalized_time();
    ClipRuntime::advance(cur_, static_cast<double>(d) * cur_.speed, fired);
    const double nt1 = cur_.normalized_time();
    if (blending_) {
        // The outgoing state keeps moving during the blend, and the events it passes fire too.
        ClipRuntime::advance(prev_, static_cast<double>(d) * prev_.speed, fired);
        blend_elapsed_ += std::fabs(d);
        if (blend_elapsed_ >= blend_duration_) {
            blending_ = false;
            prev_ = ClipState();
            rest_.clear();
        }
    }
    // The first transition in file order that holds is taken, and at most one in a frame, so a
    // chain of states needs several frames.
    for (const auto& t : bound_->transitions) {
        // A negative `from` stands for any state, except that it is skipped when its target is
        // already current; otherwise it would enter that state again each frame while its
        // conditions hold.
        if (t.from >= 0 ? t.from != current_ : t.to == current_) continue;
        const bool holds = std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) {
            return params_[static_cast<size_t>(c.first)] == c.second;
        });
        if (!holds || (t.exit_time && !exit_reached(t, nt0, nt1))) continue;
        enter(t.to, t.duration);
        break;
    }
    // After 0.1 of 0.4 seconds the new state weighs 0.25 and the old one 0.75. On the frame of the
    // transition itself the new state still weighs 0. Blending is only switched on for a time
    // above 0, so the division holds.
    const float a = blending_ ? std::clamp(blend_elapsed_ / blend_duration_, 0.0f, 1.0f) : 1.0f;
    cur_.weight = a;
    prev_.weight = 1.0f - a;
    Scratch<PosePart> part_list;
    std::vector<PosePart>& parts = *part_list;
    parts.push_back({&cur_, cur_.weight});
    if (blending_) parts.push_back({&prev_, prev_.weight});
    Ref<Component> self(this);
    apply_pose(*this, parts, &rest_);
    // Read after the transitions, so a switch made by the controller itself in this frame does not
    // cancel the events already collected; only a later one, such as from a handler, changes the
    // number.
    const uint64_t epoch = next_generation_;
    for (const FiredEvent& f : fired) {
        // A handler that switched the state by hand ends what the old states had to fire.
        if (!self || !is_active_and_enabled() || next_generation_ != epoch) return;
        const ClipEvent& e = f.clip->events[f.event];
        add_clip_event(*this, *f.clip, e);
        app().send_message(object(), e.handler, e.arg, false);
    }
}

bool AnimController::play(std::string_view state) {
    bind();
    const int i = bound_ ? bound_->state_index(state) : -1;
    if (i < 0) {
        app().log().warn_once(
            "controller-play:" + object()->path() + ":" + std::string(state),
            "AnimController on '" + object()->path() + "': no state '" + std::string(state) + "'");
        return false;
    }
    // Enters without a blend, and does so even when the state is already current, which restarts
    // it.
    enter(i, 0);
    return true;
}

void AnimController::set_bool(std::string_view name, bool value) {
    bind();
    const int i = bound_ ? bound_->parameter_index(name) : -1;
    if (i < 0) {
        app().log().warn_once("controller-param:" + object()->path() + ":" + std::string(name),
                              "AnimController on '" + object()->path() + "': no parameter '" +
                                  std::string(name) + "'");
        return;
    }
    // The change is seen when the next advance tests the transitions. Taking a transition does not
    // reset the parameter; it keeps its value until it is set again or another controller is
    // bound.
    params_[static_cast<size_t>(i)] = value;
}

// An unknown name reads as false, without the warning that set_bool gives.
bool AnimController::get_bool(std::string_view name) {
    bind();
    const int i = bound_ ? bound_->parameter_index(name) : -1;
    return i >= 0 && params_[static_cast<size_t>(i)];
}

// The reference points into the bound controller, or to a fixed empty string when no state is
// current, so callers should copy the name if they keep it beyond a change of controller.
const std::string& AnimController::current_state() {
    static const std::string kNone;
    bind();
    return current_ >= 0 ? bound_->states[static_cast<size_t>(current_)].name : kNone;
}

double AnimController::normalized_time() {
    bind();
    return current_ >= 0 ? cur_.normalized_time() : 0.0;
}

bool AnimController::is_in_state(std::string_view name) {
    return current_state() == name;
}

}  // namespace gr
