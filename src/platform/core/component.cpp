/*
 * Links components to their object, scene and App, and runs the enable and disable part of their
 * lifecycle. set_enabled() tells the scene which behaviours are live just before it calls their
 * hooks. Behaviour's methods mostly pass on to the App or Scene; they need an attached object,
 * since app() and scene() go through it without a check.
 */
#include "platform/core/component.h"

#include <atomic>

#include "platform/core/app.h"

namespace gr {

uint32_t next_type_index() {
    static std::atomic<uint32_t> next{0};
    // Only uniqueness matters and no other data is published with the number, so relaxed order is
    // enough.
    return next.fetch_add(1, std::memory_order_relaxed);
}

App& Component::app() const {
    return object_->app();
}
Scene& Component::scene() const {
    return object_->scene();
}

bool Component::is_active_and_enabled() const {
    return enabled_ && object_ && object_->active_in_hierarchy() && !object_->destroying();
}

void Component::set_enabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // On an inactive object only the flag changes: no hook runs and live_ stays as it was.
    if (!object_ || !object_->active_in_hierarchy()) return;
    if (e && !live_) {
        if (!awoken_) {
            awoken_ = true;
            awake();
        }
        // Set before on_enable(), so that a hook that disables the component again finds it live
        // and gets its on_disable().
        live_ = true;
        if (auto* b = component_cast<Behaviour>(this)) scene().behaviour_live(b, true);
        on_enable();
    } else if (!e && live_) {
        live_ = false;
        if (auto* b = component_cast<Behaviour>(this)) scene().behaviour_live(b, false);
        on_disable();
    }
}

Behaviour::~Behaviour() = default;

void Behaviour::start_routine(std::string name, Routine r) {
    // A routine refused here is dropped with a warning, not kept until the object becomes active.
    if (!object() || !object()->active_in_hierarchy() || object()->destroying()) {
        app().log().warn("routine '" + (name.empty() ? r.function() : name) +
                         "' not started: object '" +
                         (object() ? object()->path() : std::string("?")) + "' is inactive");
        return;
    }
    app().routines().start(this, std::move(name), std::move(r));
}

void Behaviour::stop_routine(std::string_view name) {
    app().routines().stop(this, name);
}
void Behaviour::stop_all_routines() {
    app().routines().stop_all(this);
}
size_t Behaviour::routines_named(std::string_view name) const {
    return app().routines().count(this, name);
}

Object* Behaviour::find(std::string_view name) const {
    return scene().find(name);
}
double Behaviour::time() const {
    return app().time();
}
float Behaviour::delta_time() const {
    return app().delta_time();
}
Random& Behaviour::random() const {
    return app().random();
}

void Behaviour::send_message(Object* target, std::string_view name, const MsgArg& arg,
                             bool need_receiver) const {
    app().send_message(target, name, arg, need_receiver);
}

}  // namespace gr
