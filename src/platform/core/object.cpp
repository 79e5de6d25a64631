/*
 * Keeps one node of the scene tree: its place among parent and children, its cached world
 * transform and the lifecycle of its components. Changes to the transform, parent or activity mark
 * the subtree's world values stale, and the next read recomputes them from the nearest fresh
 * ancestor down. Changes of effective activity go through a recursive pass that wakes, enables or
 * disables components. Hooks run in the middle of these operations and may change the tree, so
 * state is tested again after them.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/volumes.h"

namespace gr {

namespace {
// Brings an angle into [0, 360) and snaps values within 0.0001 of either end to 0, so rounding
// noise does not read as nearly a full turn: -90 becomes 270, and -0.00005 becomes 0 rather than
// 359.99995.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    if (std::fabs(a) < 1e-4f) a = 0.0f;
    return a;
}
}  // namespace

glm::quat quat_from_euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // The rightmost factor acts first. euler_from_quat extracts in the same Y, X, Z order, and the
    // two must change together.
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 euler_from_quat(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Object::Object(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}
Object::~Object() = default;

App& Object::app() const {
    return scene_.app();
}

void Object::set_name(std::string name) {
    if (name == name_) return;
    // The scene is handed only the object, so it is taken out of the index while it still carries
    // the old name and put back under the new one.
    scene_.unindex_name(this);
    name_ = std::move(name);
    scene_.index_name(this);
}

bool Object::active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::set_active(bool active) {
    if (active == active_) return;
    // Hooks depend on the effective state, not the flag. Switching on a child of an inactive
    // parent leaves both was and now false, so nothing runs until the parent is activated.
    const bool was = active_in_hierarchy();
    active_ = active;
    moved();
    const bool now = active_in_hierarchy();
    if (was != now) activate_tree(now);
}

// Runs the lifecycle hooks of the subtree that enters or leaves the active hierarchy. Hooks may
// change the tree, so every list is copied and every object re-checked before use.
void Object::activate_tree(bool entering) {
    // A tree marked for destruction is going away at the end of the frame: it no longer enters.
    if (entering && destroying_) return;
    Ref<Object> self(this);
    if (!entering) {
        for (auto* b : get_all<Behaviour>()) b->stop_all_routines();
    }
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        Ref<Component> rc(c);
        if (!rc) continue;
        if (entering) {
            // An earlier hook may have switched this object off; the remaining components then
            // wait for the next entry.
            if (!active_in_hierarchy()) break;
            // The flag is set before the call, so awake runs once in a component's life, even if
            // the hook causes another activation.
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            // awake may have removed or disabled the component or deactivated the object. live_
            // pairs each on_enable with one on_disable, and is set before the hook so that a
            // nested deactivation sees it.
            if (rc && c->enabled_ && !c->live_ && active_in_hierarchy()) {
                c->live_ = true;
                if (auto* b = component_cast<Behaviour>(c)) scene_.behaviour_live(b, true);
                c->on_enable();
            }
        } else if (c->live_) {
            c->live_ = false;
            if (auto* b = component_cast<Behaviour>(c)) scene_.behaviour_live(b, false);
            c->on_disable();
        }
        // If a hook made this object go away, its members must not be touched again.
        if (!self) return;
    }
    std::vector<Ref<Object>> kids;
    for (auto* k : children_) kids.emplace_back(k);
    for (auto& k : kids) {
        // A child whose own flag is off was inactive before and stays so; one that a hook moved
        // elsewhere is no longer this pass's concern.
        if (!k || !self || k->parent_ != this || !k->active_) continue;
        if (entering && !k->active_in_hierarchy()) continue;
        k->activate_tree(entering);
    }
}

Object* Object::child(int i) const {
    if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(i)];
}

int Object::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : scene_.roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The index counts after the object is taken out: in A, B, C, moving A to 1 gives B, A, C. Values
// out of range are clamped to the ends.
void Object::set_sibling_index(int i) {
    auto& list = parent_ ? parent_->children_ : scene_.roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    i = std::clamp(i, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + i, this);
}

// Takes one name per round and descends to the first child that bears it, passing over those being
// destroyed. An empty path gives this object itself.
Object* Object::find_child(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Leaves the object in neither a child list nor the root list; the caller must place it again.
void Object::detach_from_parent() {
    auto& list = parent_ ? parent_->children_ : scene_.roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
}

void Object::set_parent(Object* parent, bool keep_world) {
    if (parent == parent_) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // never under its own subtree
    const bool was = active_in_hierarchy();
    // World values have to be read before the parent changes, since afterwards they would be
    // derived from the new one.
    const glm::vec3 wpos = position();
    const glm::quat wrot = rotation();
    const glm::vec3 wscale = lossy_scale();
    detach_from_parent();
    parent_ = parent;
    (parent ? parent->children_ : scene_.roots_).push_back(this);
    moved();
    if (keep_world) {
        set_position(wpos);
        set_rotation(wrot);
        const glm::vec3 ps = parent ? parent->lossy_scale() : glm::vec3(1.0f);
        // Scale is divided axis by axis: a world scale of 6 under a parent scale of 2 becomes a
        // local 3. An axis where the parent's scale is 0 gets 0 instead of a division by zero.
        lscale_ = glm::vec3(ps.x != 0 ? wscale.x / ps.x : 0.0f, ps.y != 0 ? wscale.y / ps.y : 0.0f,
                            ps.z != 0 ? wscale.z / ps.z : 0.0f);
        moved();
    }
    const bool now = active_in_hierarchy();
    if (was != now) activate_tree(now);
}

glm::mat4 Object::local_matrix() const {
    return glm::translate(glm::mat4(1.0f), lpos_) * glm::mat4_cast(lrot_) *
           glm::scale(glm::mat4(1.0f), lscale_);
}

void Object::mark_stale() {
    stale_ = true;
    if (touch_volumes_) scene_.app().volumes().moved(*this);
    // Stopping at a stale child is sound because refresh_world refreshes ancestors first, so a
    // fresh object never sits below a stale one.
    for (Object* k : children_)
        if (!k->stale_) k->mark_stale();
}

void Object::refresh_world() const {
    if (parent_) {
        if (parent_->stale_) parent_->refresh_world();
        world_ = parent_->world_ * local_matrix();
        wrot_ = parent_->wrot_ * lrot_;
        // World scale is a plain product per axis and ignores rotation, unlike world_, which holds
        // the full matrix.
        wscale_ = parent_->wscale_ * lscale_;
    } else {
        world_ = local_matrix();
        wrot_ = lrot_;
        wscale_ = lscale_;
    }
    stale_ = false;
}

glm::vec3 Object::position() const {
    // The local position is a point in the parent's space, so the parent's matrix is enough and
    // this object's own cache need not be refreshed.
    return parent_ ? glm::vec3(parent_->world_matrix() * glm::vec4(lpos_, 1.0f)) : lpos_;
}

void Object::set_position(const glm::vec3& world) {
    lpos_ =
        parent_ ? glm::vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(world, 1.0f)) : world;
    moved();
}

void Object::set_rotation(const glm::quat& world) {
    // Undoes the parent's rotation on the left, the reverse of wrot_ = parent * local. Normalizing
    // keeps rounding errors from building up.
    lrot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    moved();
}

glm::vec3 Object::transform_point(const glm::vec3& p) const {
    return glm::vec3(world_matrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Object::inverse_transform_point(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(p, 1.0f));
}

Component* Object::add(const ClassInfo& info) {
    auto c = info.make();
    Component* raw = c.get();
    // The back pointers are set before registration and before awake, so both find the component
    // attached to its object.
    raw->object_ = this;
    raw->info_ = &info;
    components_.push_back(std::move(c));
    scene_.register_component(raw);
    // On an inactive object the component is only stored; activate_tree wakes it on entry.
    // Otherwise the steps and tests here match those of activate_tree and should stay in line with
    // them.
    if (active_in_hierarchy()) {
        Ref<Component> rc(raw);
        raw->awoken_ = true;
        raw->awake();
        if (rc && raw->enabled_ && !raw->live_ && active_in_hierarchy()) {
            raw->live_ = true;
            if (auto* b = component_cast<Behaviour>(raw)) scene_.behaviour_live(b, true);
            raw->on_enable();
        }
    }
    return raw;
}

}  // namespace gr
