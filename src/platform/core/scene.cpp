/*
 * Keeps the object tree, looks objects up by name or tag, runs the start, update and late-update
 * hooks of live behaviours, and frees what was destroyed. storage_ owns the objects; the tree, the
 * name index and the live lists hold raw pointers that must be cleared before an object goes.
 * Destruction has two phases: destroy marks or queues, and flush_destroyed later runs the hooks
 * and releases memory. A behaviour that leaves the live lists only blanks its place, and the gaps
 * close after an update walk, so hooks may enable or disable behaviours during one.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/app.h"

namespace gr {

Scene::Scene(App& app) : app_(app) {}

Scene::~Scene() {
    // Tear-down frees everything without running game hooks: the App is going away.
    tearing_down_ = true;
    live_.clear();
    late_.clear();
    // Components of all objects go before any object does, so none outlives the object that holds
    // it.
    for (auto& o : storage_) o->components_.clear();
    storage_.clear();
}

Object* Scene::create(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object* raw = o.get();
    raw->id_ = objects_.insert(raw);
    raw->serial_ = next_serial_++;
    // Taken before the push, so it is the place the object is about to get; free_tree relies on it
    // to find the owner slot without a search.
    raw->storage_index_ = storage_.size();
    storage_.push_back(std::move(o));
    ++count_;
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(raw);
    index_name(raw);
    return raw;
}

void Scene::index_name(Object* o) {
    names_[o->name_].push_back(o);
}

void Scene::unindex_name(Object* o) {
    // Looks under the current name_, so this must run before the name changes or the old entry
    // stays behind.
    auto it = names_.find(o->name_);
    if (it == names_.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
    if (v.empty()) names_.erase(it);
}

Object* Scene::find(std::string_view name) const {
    const auto slash = name.find('/');
    if (slash != std::string_view::npos) {
        Object* head = find(name.substr(0, slash));
        if (!head) return nullptr;
        // Only the part before the first slash is looked up by name: "a/b/c" finds an active a,
        // then asks it for "b/c".
        Object* o = head->find_child(name.substr(slash + 1));
        return o && o->active_in_hierarchy() ? o : nullptr;
    }
    auto it = names_.find(name);
    if (it == names_.end()) return nullptr;
    for (Object* o : it->second)
        if (!o->destroying_ && o->active_in_hierarchy()) return o;
    return nullptr;
}

std::vector<Object*> Scene::find_all(std::string_view name) const {
    auto it = names_.find(name);
    return it == names_.end() ? std::vector<Object*>{} : it->second;
}

Object* Scene::find_with_tag(std::string_view tag) const {
    Object* found = nullptr;
    for_each([&](Object& o) {
        // for_each cannot stop early, so the !found test is what keeps the first match in tree
        // order.
        if (!found && o.tag == tag && o.active_in_hierarchy() && !o.destroying_) found = &o;
    });
    return found;
}

void Scene::for_each(const std::function<void(Object&)>& fn) const {
    std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        fn(*o);
        // Pushed in reverse so that the first child is popped first: roots A, B with C, D under A
        // give A, C, D, B. The children are read after fn, so fn must not free the object it is
        // given.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

void Scene::register_component(Component* c) {
    c->id_ = components_.insert(c);
}
void Scene::unregister_component(Component* c) {
    components_.erase(c->id_);
}

void Scene::behaviour_live(Behaviour* b, bool live) {
    if (tearing_down_) return;
    if (live) {
        b->live_index_ = live_.size();
        live_.push_back(b);
        if (b->info().late_update) {
            b->late_index_ = late_.size();
            late_.push_back(b);
        }
        if (!b->started_ && !b->start_queued_) {
            b->start_queued_ = true;
            ++unstarted_;
        }
    } else if (b->live_index_ < live_.size() && live_[b->live_index_] == b) {
        live_[b->live_index_] = nullptr;
        // An index of -1 fails the range test above, which makes a second removal, such as the one
        // from free_tree, do nothing.
        b->live_index_ = static_cast<size_t>(-1);
        ++dead_live_;
        if (b->late_index_ < late_.size() && late_[b->late_index_] == b) {
            late_[b->late_index_] = nullptr;
            b->late_index_ = static_cast<size_t>(-1);
            ++dead_late_;
        }
        // Disabled before its start ran: it leaves the count and is queued again when it next goes
        // live.
        if (b->start_queued_ && !b->started_) {
            b->start_queued_ = false;
            --unstarted_;
        }
    }
}

namespace {
// Drops the emptied places of a list of behaviours, keeping the order and each one's index.
void compact(std::vector<Behaviour*>& list, size_t& dead, size_t Behaviour::*index) {
    if (dead == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        // With A, null, B, the B moves to place 1 and its stored index follows; a stale index
        // would make behaviour_live miss it.
        list[r]->*index = w;
        list[w++] = list[r];
    }
    list.resize(w);
    dead = 0;
}
}  // namespace

void Scene::compact_live() {
    compact(live_, dead_live_, &Behaviour::live_index_);
    compact(late_, dead_late_, &Behaviour::late_index_);
}

void Scene::run_starts() {
    if (unstarted_ == 0) return;
    // Only those live now; a behaviour enabled by a start runs its own start next frame.
    const size_t n = live_.size();
    for (size_t i = 0; i < n && unstarted_ > 0; ++i) {
        Behaviour* b = live_[i];
        if (!b || b->started_ || !b->start_queued_) continue;
        // Settled before the call, so a start that disables its own behaviour does not lower
        // unstarted_ a second time.
        b->started_ = true;
        b->start_queued_ = false;
        --unstarted_;
        b->start();
    }
}

void Scene::run_updates() {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = live_[i];
        if (b && b->started_) b->update();
    }
    compact_live();
}

void Scene::run_late_updates() {
    const size_t n = late_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = late_[i];
        if (b && b->started_) b->late_update();
    }
    compact_live();
}

void Scene::destroy(Object* o) {
    if (!o || o->destroying_) return;
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        // The whole subtree is marked at once, so plain-name and tag lookups skip it from now on,
        // but only the top is queued because freeing it takes the children along.
        x->destroying_ = true;
        for (auto* k : x->children_) stack.push_back(k);
    }
    doomed_.emplace_back(o);
}

void Scene::destroy(Component* c) {
    if (c) doomed_components_.emplace_back(c);
}

void Scene::flush_destroyed() {
    // Destroying may doom more (on_destroy hooks); keep going until the queue is empty.
    while (!doomed_.empty() || !doomed_components_.empty()) {
        // The batch is moved out first, since hooks may add to the queue while it is walked.
        auto comps = std::exchange(doomed_components_, {});
        for (auto& rc : comps) {
            Component* c = rc.get();
            if (!c) continue;
            Object* owner = c->object_;
            if (c->live_) {
                c->live_ = false;
                if (auto* b = component_cast<Behaviour>(c)) behaviour_live(b, false);
                c->on_disable();
            }
            if (auto* b = component_cast<Behaviour>(c)) b->stop_all_routines();
            if (c->awoken_) c->on_destroy();
            // on_destroy may itself have freed the component, so the reference is checked again
            // before c is touched.
            if (!rc) continue;
            unregister_component(c);
            auto& v = owner->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }),
                    v.end());
        }
        auto objs = std::exchange(doomed_, {});
        for (auto& ro : objs)
            if (Object* o = ro.get()) destroy_now(o);
    }
}

void Scene::destroy_now(Object* o) {
    Ref<Object> self(o);
    o->destroying_ = true;
    // Leave the active hierarchy first (on_disable), then on_destroy for each component.
    if (o->active_in_hierarchy()) {
        o->active_ = false;
        o->activate_tree(false);
    } else {
        for (auto* b : o->get_all<Behaviour>()) b->stop_all_routines();
    }
    if (!self) return;
    std::vector<Object*> stack{o};
    std::vector<Object*> order;
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        // Parents come before their children here, and the list is complete before the first
        // on_destroy runs.
        order.push_back(x);
        for (auto* k : x->children_) stack.push_back(k);
    }
    for (Object* x : order) {
        x->destroying_ = true;
        for (auto* b : x->get_all<Behaviour>()) b->stop_all_routines();
        for (auto& c : x->components_)
            if (c->awoken_) c->on_destroy();
    }
    if (!self) return;
    // free_tree does not touch the parent's child list, so the link must be cut first or it would
    // dangle.
    o->detach_from_parent();
    free_tree(o);
}

void Scene::free_tree(Object* o) {
    // Walks a copy of the child list, deepest objects freed first.
    for (auto* k : std::vector<Object*>(o->children_)) free_tree(k);
    for (auto& c : o->components_) {
        if (auto* b = component_cast<Behaviour>(c.get())) behaviour_live(b, false);
        unregister_component(c.get());
    }
    o->components_.clear();
    unindex_name(o);
    objects_.erase(o->id_);
    --count_;
    // Swap with the last owner slot and drop it; the moved object learns its new place.
    const size_t at = o->storage_index_;
    if (at < storage_.size() && storage_[at].get() == o) {
        // Freeing place 1 of 5 moves the owner at place 4 into 1 and pops the end; the last place
        // needs no swap.
        if (at + 1 != storage_.size()) {
            std::swap(storage_[at], storage_.back());
            storage_[at]->storage_index_ = at;
        }
        storage_.pop_back();
    }
}

}  // namespace gr
