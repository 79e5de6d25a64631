/*
 * Checks the names that components declare they look up, and reports those that lead to nothing as
 * load errors. check_names() walks the object trees of one file; for each component,
 * check_component() resolves every declared use through the assets, through a field or by a search
 * for the name. satisfied() then decides whether an object found that way has the handler, state
 * or clip wanted. One set of complaints already made is shared by the whole walk.
 */
#include "platform/core/name_check.h"

#include <set>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/object.h"

namespace gr {

std::string NameUse::describe() const {
    switch (kind) {
        case Kind::object:
            return "object \"" + object + "\"";
        case Kind::message:
            return "message \"" + name + "\" to \"" + object + "\"";
        case Kind::state:
            // With `via` the target comes from a call on the component and not from a search by
            // name, so the object text is printed without quotes.
            return "state \"" + name + "\" on " + (via ? object : "\"" + object + "\"");
        case Kind::clip:
            return "clip \"" + name + "\" on " + (via ? object : "\"" + object + "\"");
        case Kind::prefab:
            return "template \"" + object + "\"";
    }
    return {};
}

namespace {

// Goes on below a match, so objects that share a name are all collected, parents before their
// children.
void collect(Object* o, std::string_view name, std::vector<Object*>& out) {
    if (o->name() == name) out.push_back(o);
    for (Object* c : o->children()) collect(c, name, out);
}

std::vector<Object*> named(const std::vector<Object*>& roots, std::string_view name) {
    std::vector<Object*> out;
    for (Object* r : roots) collect(r, name, out);
    return out;
}

// Builds the path from the object upwards: a trigger under a body under a gun gives
// "gun/body/trigger".
std::string path_of(const Object* o) {
    std::string p = o->name();
    for (const Object* a = o->parent(); a; a = a->parent()) p = a->name() + "/" + p;
    return p;
}

bool receives(const Object* o, const std::string& message) {
    for (const auto& c : o->components())
        if (c->info().handler(message)) return true;
    return false;
}

bool has_state(const Object* o, const std::string& state) {
    for (const auto& c : o->components()) {
        auto* a = dynamic_cast<const AnimController*>(c.get());
        if (a && a->controller && a->controller->state_index(state) >= 0) return true;
    }
    return false;
}

// Clips of either component kind count, and empty entries in their lists are passed over.
bool has_clip(const Object* o, const std::string& clip) {
    for (const auto& c : o->components()) {
        if (auto* p = dynamic_cast<const ClipPlayer*>(c.get()))
            for (const auto& k : p->clips)
                if (k && k->name == clip) return true;
        if (auto* a = dynamic_cast<const AnimController*>(c.get()))
            for (const auto& k : a->clips)
                if (k && k->name == clip) return true;
    }
    return false;
}

// Whether the use holds for one object that carries the looked-up name.
bool satisfied(const NameUse& u, const Object* o) {
    switch (u.kind) {
        case NameUse::Kind::object:
        case NameUse::Kind::prefab:
            return true;
        case NameUse::Kind::message:
            return receives(o, u.name);
        case NameUse::Kind::state:
            return has_state(o, u.name);
        case NameUse::Kind::clip:
            return has_clip(o, u.name);
    }
    return false;
}

void check_component(const Component& c, const std::vector<Object*>& file_roots,
                     const SceneNames& scene, const std::string& file, App& app,
                     std::set<std::string>& seen, std::vector<LoadError>& out) {
    for (const NameUse& u : c.info().names) {
        // A use with a condition counts only while the condition holds for this component.
        if (u.when && !u.when(c)) continue;
        bool ok = false;
        std::string why;
        if (u.kind == NameUse::Kind::prefab) {
            std::string err;
            ok = app.assets().prefab(u.object, &err) != nullptr;
            why = err;
        } else if (u.via) {
            Object* o = u.via(c);
            ok = o && satisfied(u, o);
            // Only an empty field gets this reason; a target that lacks the state or clip is
            // reported without one.
            if (!o) why = "the field is empty";
        } else {
            // Scene scope searches the roots handed in with `scene`; other uses search the trees
            // of the file being checked.
            const auto& roots = u.scope == NameUse::Scope::scene ? scene.roots : file_roots;
            const auto found = named(roots, u.object);
            // One fitting object is enough: with two called "door", of which one handles "open", a
            // message "open" to "door" passes. If neither does, the reason stays empty, since the
            // name itself was found.
            for (Object* o : found) ok = ok || satisfied(u, o);
            if (found.empty()) why = "no object of that name";
        }
        if (ok) continue;
        const std::string where = path_of(c.object());
        std::string what = c.type_name() + " looks up " + u.describe() + ", which is missing";
        if (u.scope == NameUse::Scope::scene) what += " from the gun view's scene";
        if (!why.empty()) what += " (" + why + ")";
        // One report for a class that sits on several objects of a file with the same miss.
        if (!seen.insert(c.type_name() + "\n" + u.describe()).second) continue;
        out.push_back({file, where, "", what});
    }
}

void walk(Object* o, const std::vector<Object*>& file_roots, const SceneNames& scene,
          const std::string& file, std::set<std::string>& seen, std::vector<LoadError>& out) {
    for (const auto& c : o->components())
        check_component(*c, file_roots, scene, file, o->app(), seen, out);
    for (Object* ch : o->children()) walk(ch, file_roots, scene, file, seen, out);
}

}  // namespace

std::vector<LoadError> check_names(const std::string& file, const std::vector<Object*>& roots,
                                   const SceneNames& scene) {
    std::vector<LoadError> out;
    // Lives for one call, so the same miss in another file is reported again there.
    std::set<std::string> seen;
    for (Object* r : roots) walk(r, roots, scene, file, seen, out);
    return out;
}

}  // namespace gr
