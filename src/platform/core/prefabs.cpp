/*
 * Turns JSON prefab and scene documents into objects of the live scene, and objects back into
 * JSON. A build takes three passes: Builder::node creates the file's own objects inactive and sets
 * each component's JSON aside, set_fields loads the fields once those objects exist, so references
 * may point forward, and activate sets the wanted flags and runs the hooks. LoadCtx resolves
 * references and gathers errors: a bad field is reported and passed over, a bad document yields
 * nothing. SaveCtx writes the reference forms LoadCtx reads, and clone copies a tree through both.
 */
#include "platform/core/prefabs.h"

#include <cstdio>
#include <functional>
#include <unordered_set>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/quote.h"

namespace gr {

// Empty parts are left out: file a.json, object Gun, no field and message "bad" give "a.json:
// object 'Gun': bad".
std::string LoadError::str() const {
    // Object and field names come from the file: escaped so that the message stays one line.
    std::string s = escape_for_message(file, 200);
    if (!object.empty()) s += ": object " + quote(object, 200);
    if (!field.empty()) s += ": field " + quote(field, 120);
    return s + ": " + escape_for_message(message, 600);
}

namespace {

// A component made by Builder::node whose fields wait for set_fields. def points into the JSON
// being built from, which must stay alive and unchanged until then.
struct Pending {
    Component* comp;
    const json* def;
    std::string object_path;
};

// Reference resolution for one file being instantiated.
class LoadCtx : public FieldLoadCtx {
  public:
    LoadCtx(App& app, Prefabs& prefabs, std::string file, std::vector<LoadError>* errors)
        : app_(app), prefabs_(prefabs), file_(std::move(file)), errors_(errors) {}

    std::vector<Object*> tops;  // the file's top objects (prefab root, or scene roots)
    bool is_prefab = true;      // paths are relative to the single root
    // set_fields fills these before each field load, so that sprite can report against the right
    // field.
    std::string where_object, where_field;

    // Without a list from the caller, an error becomes a warning in the log rather than being
    // lost.
    void error(const std::string& object, const std::string& field, const std::string& msg) {
        if (errors_)
            errors_->push_back({file_, object, field, msg});
        else
            app_.log().warn(LoadError{file_, object, field, msg}.str());
    }

    // Tells the forms apart by their start: "/name" searches the scene, "#id:12:3" names a live
    // object by index and generation, and anything else is a path inside this file. Null comes
    // with the reason in err.
    Object* by_path(const std::string& ref, std::string& err) {
        if (!ref.empty() && ref[0] == '/') {
            // An active object of the scene, else one of this name still being loaded.
            Object* o = app_.scene().find(ref.substr(1));
            if (!o)
                for (Object* c : app_.scene().find_all(ref.substr(1)))
                    if (!c->destroying()) {
                        o = c;
                        break;
                    }
            if (!o) err = "no object '" + ref.substr(1) + "' in the scene";
            return o;
        }
        if (ref.rfind("#id:", 0) == 0) {
            unsigned idx = 0, gen = 0;
            // Both numbers must be read; a malformed id ends in the same error as an object that
            // is gone.
            if (std::sscanf(ref.c_str() + 4, "%u:%u", &idx, &gen) == 2)
                if (Object* o = app_.scene().object({idx, gen})) return o;
            err = "the referenced object is gone";
            return nullptr;
        }
        // node runs before tops is filled, so paths within the file resolve only from set_fields
        // on.
        if (tops.empty()) return err = "nothing loaded", nullptr;
        if (is_prefab) {
            // "." is what SaveCtx::rel writes for the root itself.
            if (ref.empty() || ref == ".") return tops[0];
            Object* o = tops[0]->find_child(ref);
            if (!o) err = "no object '" + ref + "' in this file";
            return o;
        }
        // In a scene the first part names a top object: "Table/Leg/Foot" looks for a top called
        // "Table", then for "Leg/Foot" below it. Names may repeat, so when one "Table" lacks the
        // child the search goes on to the next.
        const auto slash = ref.find('/');
        const std::string head = ref.substr(0, slash);
        for (Object* t : tops) {
            if (t->name() != head) continue;
            if (slash == std::string::npos) return t;
            if (Object* o = t->find_child(ref.substr(slash + 1))) return o;
        }
        err = "no object '" + ref + "' in this file";
        return nullptr;
    }

    Object* object(const std::string& ref, std::string& err) override { return by_path(ref, err); }

    Component* component(const std::string& ref, std::string& err) override {
        // Tested first, because the general form below would take this '#' for the one before a
        // type.
        if (ref.rfind("#cid:", 0) == 0) {
            unsigned idx = 0, gen = 0;
            if (std::sscanf(ref.c_str() + 5, "%u:%u", &idx, &gen) == 2)
                if (Component* c = app_.scene().component({idx, gen})) return c;
            err = "the referenced component is gone";
            return nullptr;
        }
        // The last '#' splits, so an object name may contain one. "Gun#Light:1" means the second
        // Light on Gun, as nth counts from 0; "#Light" has an empty path, which in a prefab is the
        // root.
        const auto hash = ref.rfind('#');
        if (hash == std::string::npos) return err = "expected PATH#Type", nullptr;
        Object* o = by_path(ref.substr(0, hash), err);
        if (!o) return nullptr;
        std::string type = ref.substr(hash + 1);
        int nth = 0;
        if (auto colon = type.find(':'); colon != std::string::npos) {
            nth = std::atoi(type.c_str() + colon + 1);
            type.resize(colon);
        }
        int seen = 0;
        for (const auto& c : o->components())
            if (c->type_name() == type && seen++ == nth) return c.get();
        err = "object '" + o->path() + "' has no " + type + (nth ? " #" + std::to_string(nth) : "");
        return nullptr;
    }

    std::shared_ptr<const Sprite> sprite(const std::string& path, std::string& err) override {
        auto s = app_.assets().sprite(path);
        // A missing picture is reported here and the sprite still returned, so err stays unset and
        // the problem is not reported twice.
        if (s && s->missing) error(where_object, where_field, "missing picture '" + path + "'");
        (void)err;
        return s;
    }
    std::shared_ptr<const AudioClip> sound(const std::string& path, std::string& err) override {
        auto s = app_.assets().sound(path);
        if (!s) err = "missing or unreadable sound '" + path + "'";
        return s;
    }
    std::shared_ptr<const Clip> clip(const std::string& ref, std::string& err) override {
        // file_ is the file that "#name" refers to when the reference gives none.
        return prefabs_.clip(ref, file_, err);
    }
    std::shared_ptr<const ControllerDef> controller(const std::string& ref,
                                                    std::string& err) override {
        return prefabs_.controller(ref, file_, err);
    }
    std::shared_ptr<const PrefabAsset> prefab(const std::string& path, std::string& err) override {
        auto p = app_.assets().prefab(path, &err);
        return p;
    }
    bool prefab_exists(const std::string& path, std::string& err) override {
        if (app_.assets().locate(path, {".json"})) return true;
        err = "no prefab or scene file '" + path + "'";
        return false;
    }

    const std::string& file() const { return file_; }

  private:
    App& app_;
    Prefabs& prefabs_;
    std::string file_;
    std::vector<LoadError>* errors_;
};

// N numbers, each finite and within the bound of file numbers.
template <int N>
bool read_floats(const json& j, float (&v)[N], std::string& why) {
    // A wrong shape returns false without touching why, and the caller then supplies its own
    // "expected" text. A bad number puts its index in front, as in "[1]: ...". On failure v may be
    // partly filled.
    if (!j.is_array() || j.size() != N) return false;
    for (size_t i = 0; i < N; ++i) {
        if (!j[i].is_number()) return false;
        if (!read_number(j[i], v[i], why))
            return why = "[" + std::to_string(i) + "]: " + why, false;
    }
    return true;
}

bool read_vec3(const json& j, glm::vec3& v, std::string& why) {
    float f[3];
    if (!read_floats(j, f, why)) return false;
    // Assigned only when all three numbers were good, so a failed read leaves v alone.
    v = {f[0], f[1], f[2]};
    return true;
}

// The keys an object entry may have, and those of an entry that places another prefab.
const char* const kNodeKeys[] = {"name", "tag",   "active",     "position", "rotation",
                                 "quat", "scale", "components", "children"};
// No components or children here: those come from the placed file, and an entry that gives them
// gets an unknown key error.
const char* const kPlacementKeys[] = {"prefab",   "name",     "tag",  "active",
                                      "position", "rotation", "quat", "scale"};

template <size_t N>
bool known_key(const std::string& k, const char* const (&keys)[N]) {
    for (const char* x : keys)
        if (k == x) return true;
    return false;
}

// Builds the objects of one document. The order of calls matters: node for every top object, then
// ctx.tops is filled by the caller, then set_fields, then activate.
class Builder {
  public:
    Builder(App& app, Prefabs& prefabs, LoadCtx& ctx) : app_(app), prefabs_(prefabs), ctx_(ctx) {}

    std::vector<Pending> pending;

    // A key that is absent leaves the object's value alone, so a placement keeps what the placed
    // prefab's root had. Each bad value is reported and the remaining keys are still applied.
    void transform(Object* o, const json& node, const std::string& path) {
        glm::vec3 v;
        std::string why;
        auto bad = [&](const char* field, const char* expected) {
            ctx_.error(path, field, why.empty() ? expected : why);
            // Cleared so that the next bad field does not show this one's reason.
            why.clear();
        };
        if (node.contains("position")) {
            if (read_vec3(node["position"], v, why))
                o->set_local_position(v);
            else
                bad("position", "expected [x, y, z]");
        }
        if (node.contains("rotation")) {
            if (read_vec3(node["rotation"], v, why))
                o->set_local_euler(v);
            else
                bad("rotation", "expected [x, y, z] degrees");
        }
        // Read after "rotation", so the quaternion wins when an entry has both. The order is w
        // first, as write_node writes it.
        if (node.contains("quat")) {
            float q[4];
            if (read_floats(node["quat"], q, why))
                o->set_local_rotation(glm::quat(q[0], q[1], q[2], q[3]));
            else
                bad("quat", "expected [w, x, y, z]");
        }
        if (node.contains("scale")) {
            if (read_vec3(node["scale"], v, why))
                o->set_local_scale(v);
            else
                bad("scale", "expected [x, y, z]");
        }
        if (node.contains("tag")) {
            if (node["tag"].is_string())
                o->tag = node["tag"].get<std::string>();
            else
                ctx_.error(path, "tag", "expected a text");
        }
    }

    // Builds one node (inactive until the whole file is loaded).
    Object* node(const json& n, Object* parent, const std::string& parent_path, int depth) {
        // Null means that this entry was reported and left out; the caller goes on with its
        // siblings.
        if (!n.is_object()) {
            ctx_.error(parent_path, "", "an object entry must be a JSON object");
            return nullptr;
        }
        // Bounds the recursion. Depth starts at 0 in each file, so a placed prefab counts afresh
        // and Placing limits how many files nest.
        if (depth > 64) {
            ctx_.error(parent_path, "", "objects nested too deeply");
            return nullptr;
        }
        bool want_active = true;
        if (n.contains("active")) {
            if (n["active"].is_boolean())
                want_active = n["active"].get<bool>();
            else
                ctx_.error(entry_name(n, parent_path), "active", "expected true or false");
        }
        const bool placement = n.contains("prefab");
        // An unknown key, such as a misspelt one, is reported but does not stop the build.
        for (auto it = n.begin(); it != n.end(); ++it)
            if (placement ? !known_key(it.key(), kPlacementKeys) : !known_key(it.key(), kNodeKeys))
                ctx_.error(entry_name(n, parent_path), escape_for_message(it.key(), 60),
                           placement ? "unknown key of an entry that places a prefab"
                                     : "unknown key of an object entry");
        if (placement) {
            if (!n["prefab"].is_string()) {
                ctx_.error(parent_path, "prefab", "expected a prefab path");
                return nullptr;
            }
            std::vector<LoadError> inner;
            // The placed file goes through all its passes here, so its references resolve within
            // itself. Below an inactive parent its activate runs no hooks; they wait for the outer
            // one.
            Object* o = prefabs_.instantiate(n["prefab"].get<std::string>(), parent, false, &inner);
            // The inner errors are collected apart and reported again under the outer file, with
            // the placed file's name added.
            for (auto& e : inner) ctx_.error(e.object, e.field, e.message + " (in " + e.file + ")");
            if (!o) {
                ctx_.error(parent_path, "prefab",
                           "cannot place '" + n["prefab"].get<std::string>() + "'");
                return nullptr;
            }
            if (n.contains("name")) {
                if (n["name"].is_string())
                    o->set_name(n["name"].get<std::string>());
                else
                    ctx_.error(o->path(), "name", "expected a text");
            }
            // Applied after the build, so the entry's values replace those of the placed root.
            transform(o, n, o->path());
            o->set_active_flag_only(want_active);
            return o;
        }
        std::string name = "Object";
        if (n.contains("name")) {
            if (n["name"].is_string())
                name = n["name"].get<std::string>();
            else
                ctx_.error(parent_path, "name", "expected a text");
        }
        Object* o = app_.scene().create(name, parent);
        o->set_active_flag_only(false);  // lifecycle hooks wait until every field is set
        // The wanted flag is only noted; activate sets it when the fields are loaded.
        want_.emplace_back(o, want_active);
        // Counted from this file's root, so messages match the document even when the result hangs
        // under some other object.
        const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
        transform(o, n, path);
        if (n.contains("components")) {
            const auto& comps = n["components"];
            if (!comps.is_array())
                ctx_.error(path, "components", "expected a list");
            else
                for (size_t i = 0; i < comps.size(); ++i) {
                    const auto& c = comps[i];
                    // A bad entry is reported by its index, since it may have no usable type to
                    // name it by, and the others are still added.
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        ctx_.error(path, "components[" + std::to_string(i) + "]",
                                   "a component needs a \"type\"");
                        continue;
                    }
                    const auto type = c["type"].get<std::string>();
                    const ClassInfo* info = app_.registry().by_name(type);
                    if (!info) {
                        ctx_.error(path, "components[" + std::to_string(i) + "]",
                                   "unknown component type '" + type + "'");
                        continue;
                    }
                    // Added now with its fields unset, so that any component of the file can refer
                    // to it in set_fields, whichever comes first.
                    Component* comp = o->add(*info);
                    pending.push_back({comp, &c, path});
                }
        }
        if (n.contains("children")) {
            const auto& kids = n["children"];
            if (!kids.is_array())
                ctx_.error(path, "children", "expected a list");
            else
                for (const auto& k : kids) node(k, o, path, depth + 1);
        }
        return o;
    }

    // Loads the fields of all waiting components, in the order they were made. Keys are taken from
    // the file, so a field the file does not mention is not touched.
    void set_fields() {
        for (auto& p : pending) {
            const ClassInfo& info = p.comp->info();
            for (auto it = p.def->begin(); it != p.def->end(); ++it) {
                const std::string& key = it.key();
                // "type" was used up by node, and "enabled" belongs to the component itself rather
                // than to its described fields.
                if (key == "type") continue;
                if (key == "enabled") {
                    if (it->is_boolean())
                        p.comp->set_enabled(it->get<bool>());
                    else
                        ctx_.error(p.object_path, key, "expected true or false");
                    continue;
                }
                const FieldInfo* f = info.field(key);
                if (!f) {
                    ctx_.error(p.object_path, info.name + "." + escape_for_message(key, 60),
                               "unknown field");
                    continue;
                }
                ctx_.where_object = p.object_path;
                ctx_.where_field = info.name + "." + key;
                std::string err;
                // Every codec checks the value's type before it reads it (the asset fuzzer
                // throws wrong types at every field).
                const bool ok = f->load(p.comp, *it, ctx_, err);
                // A loader may fail without a reason, so an empty err still gives a message.
                if (!ok)
                    ctx_.error(p.object_path, info.name + "." + key,
                               err.empty() ? "bad value" : err);
            }
        }
    }

    void activate() {
        // Set every flag first, then run the hooks from the top objects down.
        std::unordered_set<Object*> built;
        // With all flags set first, a hook that looks at another object of the file finds its
        // final state.
        for (auto& [o, want] : want_) {
            o->set_active_flag_only(want);
            built.insert(o);
        }
        // Hooks may destroy objects, so the tops are held as Ref and tested before each use.
        std::vector<Ref<Object>> tops;
        for (auto& [o, want] : want_)
            if (!o->parent() || !built.count(o->parent())) tops.emplace_back(o);
        for (auto& t : tops)
            if (t && t->active_in_hierarchy()) t->enter_hierarchy();
    }

  private:
    // The object path an entry will have, for messages about the entry itself.
    static std::string entry_name(const json& n, const std::string& parent_path) {
        const std::string name =
            n.contains("name") && n["name"].is_string() ? n["name"].get<std::string>() : "Object";
        return parent_path.empty() ? name : parent_path + "/" + name;
    }
    App& app_;
    Prefabs& prefabs_;
    LoadCtx& ctx_;
    std::vector<std::pair<Object*, bool>> want_;
};

// The file's "format" text, or "" when it has none or it is not a text.
std::string format_of(const json& doc) {
    if (!doc.is_object() || !doc.contains("format") || !doc["format"].is_string()) return {};
    return doc["format"].get<std::string>();
}

// False means the document cannot be built at all. Unknown top-level keys are reported but still
// give true.
bool check_format(const json& doc, const char* format, LoadCtx& ctx) {
    // Holds for a document that is not an object too: contains is false there and the message says
    // "nothing".
    if (!doc.contains("format") || !doc["format"].is_string()) {
        ctx.error("", "format",
                  std::string("expected the text \"") + format + "\", found " +
                      (doc.contains("format") ? escape_for_message(doc["format"].dump(), 60)
                                              : std::string("nothing")));
        return false;
    }
    const auto f = doc["format"].get<std::string>();
    if (f != format) {
        ctx.error("", "format", std::string("expected \"") + format + "\", found " + quote(f, 60));
        return false;
    }
    // The comparison alone would accept 1.0, so the integer test is needed as well.
    if (!doc.contains("version") || !(doc["version"] == 1) || !doc["version"].is_number_integer()) {
        ctx.error("", "version",
                  "unsupported version " +
                      (doc.contains("version") ? escape_for_message(doc["version"].dump(), 40)
                                               : std::string("(none)")) +
                      " (this program reads version 1)");
        return false;
    }
    const bool scene = std::string(format) == "gunroom-scene";
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        const bool known = k == "format" || k == "version" || k == "clips" || k == "controllers" ||
                           k == "generated" || (scene ? k == "objects" : k == "root");
        if (!known)
            ctx.error("", escape_for_message(k, 60),
                      "unknown key of a " + std::string(format) + " file");
    }
    return true;
}

// Marks a file as being placed until the scope ends, so that a file that places itself,
// directly or through others, is found before it recurses.
class Placing {
  public:
    Placing(std::vector<std::string>& stack, const std::string& file) : stack_(stack) {
        // Searched before the push, or each file would find itself. The stack is shared by nested
        // calls, and the destructor pops on every way out.
        for (const auto& f : stack_)
            if (f == file) cycle_ = true;
        stack_.push_back(file);
    }
    ~Placing() { stack_.pop_back(); }
    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;
    bool cycle() const { return cycle_; }
    // The stack already holds this file, so 16 nested files pass and the seventeenth is refused.
    bool too_deep() const { return stack_.size() > kMaxDepth; }
    std::string chain() const {
        std::string s;
        // The file just pushed comes last, so a loop reads 'a' -> 'b' -> 'a'.
        for (const auto& f : stack_) s += (s.empty() ? "" : " -> ") + quote(f, 80);
        return s;
    }
    static constexpr size_t kMaxDepth = 16;

  private:
    std::vector<std::string>& stack_;
    bool cycle_ = false;
};

}  // namespace

// Null means the document was refused or its root could not be made. Bad fields still give an
// object, so a caller that needs a faultless one must look at errors.
Object* Prefabs::instantiate(const PrefabAsset& asset, Object* parent, bool clone,
                             std::vector<LoadError>* errors) {
    LoadCtx ctx(app_, *this, asset.path, errors);
    Placing placing(placing_, asset.path);
    if (placing.cycle()) {
        ctx.error("", "prefab", "places itself: " + placing.chain());
        return nullptr;
    }
    if (placing.too_deep()) {
        ctx.error("", "prefab", "prefabs placed more than 16 deep: " + placing.chain());
        return nullptr;
    }
    if (!check_format(asset.doc, "gunroom-prefab", ctx)) return nullptr;
    if (!asset.doc.contains("root")) {
        ctx.error("", "root", "a prefab needs a root object");
        return nullptr;
    }
    Builder b(app_, *this, ctx);
    Object* root = b.node(asset.doc["root"], parent, "", 0);
    if (!root) return nullptr;
    // Paths within a prefab start below the root, so renaming it before set_fields breaks none of
    // them.
    if (clone) root->set_name(root->name() + "(Clone)");
    // Must come before set_fields, which resolves references against it.
    ctx.tops = {root};
    b.set_fields();
    b.activate();
    return root;
}

Object* Prefabs::instantiate(const std::string& path, Object* parent, bool clone,
                             std::vector<LoadError>* errors) {
    std::string err;
    auto asset = app_.assets().prefab(path, &err);
    if (!asset) {
        // There is no document to build a LoadCtx for yet, so the choice between list and log is
        // made here.
        LoadError e{path, "", "", err};
        if (errors)
            errors->push_back(e);
        else
            app_.log().warn(e.str());
        return nullptr;
    }
    return instantiate(*asset, parent, clone, errors);
}

std::vector<Object*> Prefabs::load_scene(const std::string& path, std::vector<LoadError>* errors) {
    std::string err;
    auto asset = app_.assets().prefab(path, &err);
    // Made before the asset is tested, so that a failed load is reported the same way as any later
    // error.
    LoadCtx ctx(app_, *this, path, errors);
    if (!asset) {
        ctx.error("", "", err);
        return {};
    }
    Placing placing(placing_, path);
    if (placing.cycle()) {
        ctx.error("", "prefab", "places itself: " + placing.chain());
        return {};
    }
    if (!check_format(asset->doc, "gunroom-scene", ctx)) return {};
    // One branch is a temporary, so the result is a copy that the reference keeps alive. Pending
    // entries point into it, and it lasts until the function returns.
    const auto& objs = asset->doc.contains("objects") ? asset->doc["objects"] : json::array();
    if (!objs.is_array()) {
        ctx.error("", "objects", "expected a list");
        return {};
    }
    // Set before set_fields, so that paths start with the name of a top object.
    ctx.is_prefab = false;
    Builder b(app_, *this, ctx);
    for (const auto& n : objs)
        if (Object* o = b.node(n, nullptr, "", 0)) ctx.tops.push_back(o);
    b.set_fields();
    b.activate();
    return ctx.tops;
}

// Builds the file for real in the current scene, collects what goes wrong and destroys the objects
// again.
std::vector<LoadError> Prefabs::check(const std::string& path, const Inspect& inspect) {
    std::vector<LoadError> errors;
    std::string err;
    auto asset = app_.assets().prefab(path, &err);
    if (!asset) return {{path, "", "", err}};
    const auto f = format_of(asset->doc);
    std::vector<Object*> made;
    // Every other format goes to instantiate, whose check_format reports one that is wrong or
    // absent.
    if (f == "gunroom-scene")
        made = load_scene(path, &errors);
    else if (Object* o = instantiate(*asset, nullptr, false, &errors))
        made.push_back(o);
    // A controller state's clip must be among the clips its component lists (at run time a
    // missing one only leaves the part still).
    std::function<void(Object*)> states = [&](Object* o) {
        for (const auto& comp : o->components()) {
            auto* ac = dynamic_cast<AnimController*>(comp.get());
            if (!ac || !ac->controller) continue;
            for (const auto& st : ac->controller->states) {
                // Nothing to look up when the state already holds its clip or names none.
                if (st.clip || st.clip_ref.empty()) continue;
                std::string_view ref = st.clip_ref;
                // A state may name a clip as "#walk" or by its full path. The '#' comes off for
                // the comparison with the name, while the path is compared with the reference as
                // written.
                if (ref.front() == '#') ref.remove_prefix(1);
                bool found = false;
                for (const auto& c : ac->clips)
                    found = found || (c && (c->name == ref || c->path == st.clip_ref));
                if (!found)
                    errors.push_back({path, o->path(), "AnimController.controller",
                                      "state " + quote(st.name) + " names clip " +
                                          quote(st.clip_ref) + ", which is not in its clips"});
            }
        }
        for (Object* k : o->children()) states(k);
    };
    for (Object* o : made) states(o);
    // Clips and controllers nobody refers to are checked too.
    for (const char* section : {"clips", "controllers"}) {
        if (!asset->doc.contains(section)) continue;
        const auto& s = asset->doc[section];
        if (!s.is_object()) {
            errors.push_back({path, "", section, "expected an object of named entries"});
            continue;
        }
        for (auto it = s.begin(); it != s.end(); ++it) {
            std::string e;
            // The leading '#' makes clip and controller look in this file. split_ref cuts at the
            // first '#', so a name containing another stays whole.
            const std::string ref = "#" + it.key();
            const bool ok = std::string(section) == "clips" ? clip(ref, path, e) != nullptr
                                                            : controller(ref, path, e) != nullptr;
            if (!ok) errors.push_back({path, "", std::string(section) + "." + it.key(), e});
        }
    }
    // Runs while the objects still exist and may add errors of its own.
    if (inspect) inspect(made, errors);
    // Destroyed at once, so the next file checked cannot find these objects by a scene path.
    for (Object* o : made) app_.scene().destroy_now(o);
    return errors;
}

namespace {

// Writes references for the tree under root_: a relative path for a target inside it, an id for
// one outside. The ids mean something only while the targets live, which suits a copy made in the
// same run.
class SaveCtx : public FieldSaveCtx {
  public:
    explicit SaveCtx(Object& root) : root_(root) {}
    bool inside(const Object* o) const {
        // Starts at o itself, so the root counts as inside.
        for (const Object* p = o; p; p = p->parent())
            if (p == &root_) return true;
        return false;
    }
    // Joins the names from below the root down: with root Gun, the Lamp under its Body gives
    // "Body/Lamp", and Gun itself gives ".".
    std::string rel(const Object* o) const {
        std::string p;
        for (const Object* x = o; x && x != &root_; x = x->parent())
            p = p.empty() ? x->name() : x->name() + "/" + p;
        return p.empty() ? "." : p;
    }
    json object(const Object* o) override {
        if (!o) return nullptr;
        if (inside(o)) return rel(o);
        return "#id:" + std::to_string(o->id().index) + ":" + std::to_string(o->id().gen);
    }
    json component(const Component* c) override {
        if (!c) return nullptr;
        const Object* o = c->object();
        if (!inside(o))
            return "#cid:" + std::to_string(c->id().index) + ":" + std::to_string(c->id().gen);
        // Counts the components of the same type that come before c. The first is written
        // "Body#Light" and the second "Body#Light:1", which LoadCtx::component reads back.
        int nth = 0;
        for (const auto& other : o->components()) {
            if (other.get() == c) break;
            if (other->type_name() == c->type_name()) ++nth;
        }
        return rel(o) + "#" + c->type_name() + (nth ? ":" + std::to_string(nth) : "");
    }

  private:
    Object& root_;
};

// Writes an entry of the kind Builder::node reads, children included. Values at their usual
// setting, an "Untagged" tag and an enabled component, are left out.
json write_node(Object& o, SaveCtx& ctx) {
    json n;
    n["name"] = o.name();
    if (o.tag != "Untagged") n["tag"] = o.tag;
    // The object's own flag, not whether its parents are active, so a child of an inactive object
    // keeps its setting.
    n["active"] = o.active_self();
    const auto p = o.local_position();
    const auto s = o.local_scale();
    const auto q = o.local_rotation();
    n["position"] = {p.x, p.y, p.z};
    // Written as a quaternion, so no conversion to angles and back can alter it.
    n["quat"] = {q.w, q.x, q.y, q.z};
    n["scale"] = {s.x, s.y, s.z};
    json comps = json::array();
    for (const auto& c : o.components()) {
        json cj;
        cj["type"] = c->type_name();
        if (!c->enabled()) cj["enabled"] = false;
        // Each described field is written, whatever its value, so a copy does not depend on
        // defaults.
        for (const auto& f : c->info().fields) cj[f.name] = f.save(c.get(), ctx);
        comps.push_back(std::move(cj));
    }
    n["components"] = std::move(comps);
    json kids = json::array();
    for (Object* k : o.children())
        if (!k->destroying()) kids.push_back(write_node(*k, ctx));
    n["children"] = std::move(kids);
    return n;
}

}  // namespace

json Prefabs::serialize(Object& root) {
    SaveCtx ctx(root);
    return write_node(root, ctx);
}

// Goes through the same build as a file, so a copy gets its fields and hooks in the usual order.
// References inside the tree point to the copy's own parts, and those outside still point to the
// originals.
Object* Prefabs::clone(Object& original, Object* parent) {
    PrefabAsset temp;
    // Not a file, only a label for messages and for the check against self-placement.
    temp.path = "clone of " + original.path();
    temp.doc = {{"format", "gunroom-prefab"}, {"version", 1}, {"root", serialize(original)}};
    std::vector<LoadError> errors;
    Object* copy = instantiate(temp, parent, true, &errors);
    for (const auto& e : errors) app_.log().warn(e.str());
    // The JSON holds local values. An original at x = 1 under a parent at x = 5 would land at 1
    // without a parent; this puts the copy at 6. With a parent given, the local values stand.
    if (copy && !parent) {
        copy->set_position(original.position());
        copy->set_rotation(original.rotation());
    }
    return copy;
}

namespace {
// Gives file and name: "a.json#walk" splits in two, while "#walk" and plain "walk" both mean walk
// in the file from.
std::pair<std::string, std::string> split_ref(const std::string& ref, const std::string& from) {
    const auto hash = ref.find('#');
    if (hash == std::string::npos) return {from, ref};
    return {hash == 0 ? from : ref.substr(0, hash), ref.substr(hash + 1)};
}
}  // namespace

// Each clip is parsed once and then shared by all references to the same file and name. Failures
// are not stored, so a later call tries again. Null comes with the reason in err.
std::shared_ptr<const Clip> Prefabs::clip(const std::string& ref, const std::string& from,
                                          std::string& err) {
    auto [file, name] = split_ref(ref, from);
    // Built from the split parts, so "#walk" from a.json and "a.json#walk" find the same entry.
    const std::string key = file + "#" + name;
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    auto asset = app_.assets().prefab(file, &err);
    if (!asset) return nullptr;
    const auto& clips = asset->doc.contains("clips") ? asset->doc["clips"] : json::object();
    // The first test also covers a "clips" section of the wrong type, which would otherwise be
    // indexed by name.
    if (!clips.is_object() || !clips.contains(name)) {
        err = "no clip '" + name + "' in " + file;
        return nullptr;
    }
    std::string perr;
    auto c = parse_clip(key, clips[name], perr);
    if (!c) {
        err = "clip '" + name + "': " + perr;
        return nullptr;
    }
    clips_[key] = c;
    return c;
}

// Works as clip does, with a cache of its own, so a clip and a controller of the same name do not
// collide.
std::shared_ptr<const ControllerDef> Prefabs::controller(const std::string& ref,
                                                         const std::string& from,
                                                         std::string& err) {
    auto [file, name] = split_ref(ref, from);
    const std::string key = file + "#" + name;
    if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
    auto asset = app_.assets().prefab(file, &err);
    if (!asset) return nullptr;
    const auto& defs =
        asset->doc.contains("controllers") ? asset->doc["controllers"] : json::object();
    if (!defs.is_object() || !defs.contains(name)) {
        err = "no controller '" + name + "' in " + file;
        return nullptr;
    }
    std::string perr;
    auto c = parse_controller(key, defs[name], perr);
    if (!c) {
        // The parser's reason is kept apart in perr so that the name can be put in front of it.
        err = "controller '" + name + "': " + perr;
        return nullptr;
    }
    controllers_[key] = c;
    return c;
}

}  // namespace gr
