#include "platform/core/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string_view>

#include "platform/core/app.h"
#include "platform/core/object.h"

namespace gr {

void Routine::promise_type::unhandled_exception() {
    // Behaviour code does not throw across the frame loop; should it do so anyway, the routine
    // ends rather than taking the program down, and its owner's log names it.
    if (!state) return;
    // The exception is still being handled here, so a bare rethrow recovers its type.
    try {
        throw;
    } catch (const std::exception& e) {
        state->error = e.what();
    } catch (...) {
        state->error = "an exception that is not a std::exception";
    }
    // A non-empty error is what marks a throw: final suspension checks it to avoid continuing the
    // outer routine, and resume checks it before reporting.
    if (state->error.empty()) state->error = "an exception with no message";
    state->done = true;
}

std::string Routine::function() const {
    if (!h_) return {};
    std::string_view f = h_.promise().function ? h_.promise().function : "";
    // "gr::Routine gr::guncontrol::ZombieEff(bool)": the qualified name before the parameters,
    // after the return type. A lambda's routine is named after the function that holds it.
    if (auto open = f.find('('); open != std::string_view::npos) f = f.substr(0, open);
    if (auto space = f.rfind(' '); space != std::string_view::npos) f = f.substr(space + 1);
    if (f.starts_with("gr::")) f.remove_prefix(4);
    return f.empty() ? std::string("(routine)") : std::string(f);
}

namespace {
RoutineState* state_of(Routine::Handle h) {
    return h.promise().state;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    if (auto* s = state_of(h)) {
        s->leaf = h;
        s->wait = WaitKind::seconds;
        s->resume_time = s->owner_list->now() + static_cast<double>(seconds);
        // Even a zero wait lasts until the next frame's routine step.
        s->resume_frame = s->owner_list->frame() + 1;
        s->owner_list->note_seconds(s->resume_time);
    }
}
void WaitNextFrame::await_suspend(Routine::Handle h) noexcept {
    if (auto* s = state_of(h)) {
        s->leaf = h;
        s->wait = WaitKind::next_frame;
        s->resume_frame = s->owner_list->frame() + 1;
        s->owner_list->note_every_frame();
    }
}
void WaitEndOfFrame::await_suspend(Routine::Handle h) noexcept {
    if (auto* s = state_of(h)) {
        s->leaf = h;
        s->wait = WaitKind::end_of_frame;
        // Awaited during the end-of-frame step itself: the next frame's end.
        s->resume_frame = s->owner_list->frame() + (s->owner_list->in_end_of_frame() ? 1 : 0);
        s->owner_list->note_end_of_frame();
    }
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    if (auto* s = state_of(h)) {
        s->leaf = h;
        s->wait = WaitKind::until;
        s->pred = std::move(pred);
        s->resume_frame = s->owner_list->frame() + 1;
        s->owner_list->note_every_frame();
    }
}

// Destroying the root is enough: an awaited inner frame belongs to its own Routine object, which
// destroys it.
Routines::~Routines() {
    for (auto& s : list_)
        if (s->root) s->root.destroy();
}

RoutineState* Routines::start(Behaviour* owner, std::string name, Routine r) {
    std::string label = name.empty() ? r.function() : name;
    auto h = r.release();
    if (!h) return nullptr;
    auto st = std::make_unique<RoutineState>();
    st->owner_list = this;
    st->owner = owner;
    st->name = std::move(name);
    st->label = std::move(label);
    st->order = next_order_++;
    st->root = h;
    st->leaf = h;
    h.promise().state = st.get();
    RoutineState* raw = st.get();
    list_.push_back(std::move(st));
    resume(*raw);  // runs at once up to its first wait
    return raw->done ? nullptr : raw;
}

void Routines::resume(RoutineState& s) {
    s.wait = WaitKind::none;
    s.pred = nullptr;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    if (!s.error.empty()) report(s);
    if (s.killed || s.done) {
        if (s.root) s.root.destroy();
        s.root = {};
        s.leaf = {};
        s.done = true;
        finished_ = true;
    }
}

void Routines::report(RoutineState& s) {
    if (s.error_reported || !s.owner) return;
    s.error_reported = true;
    const Object* o = s.owner->object();
    s.owner->app().log().error("routine '" + s.label + "' of " + s.owner->type_name() + " on '" +
                               (o ? o->path() : std::string("?")) +
                               "' threw and ended: " + s.error);
}

std::vector<RoutineInfo> Routines::list() const {
    std::vector<RoutineInfo> out;
    for (const auto& s : list_) {
        if (s->done || s->killed) continue;
        RoutineInfo r;
        r.owner = s->owner;
        r.name = s->name;
        switch (s->wait) {
            case WaitKind::next_frame:
                r.wait = "next frame";
                break;
            case WaitKind::seconds: {
                char buf[48];
                // With a resume time of 12.5 and a clock of 12.15 this reads "0.350 s"; an overdue
                // wait shows zero rather than a negative time.
                std::snprintf(buf, sizeof buf, "%.3f s", std::max(0.0, s->resume_time - time_));
                r.wait = buf;
                break;
            }
            case WaitKind::end_of_frame:
                r.wait = "end of frame";
                break;
            case WaitKind::until:
                r.wait = "condition";
                break;
            case WaitKind::none:
                r.wait = "running";
                break;
        }
        out.push_back(std::move(r));
    }
    return out;
}

void Routines::kill(RoutineState& s) {
    if (s.done) return;
    if (s.running) {
        s.killed = true;  // destroyed as soon as it reaches its next wait
        return;
    }
    if (s.root) s.root.destroy();
    s.root = {};
    s.leaf = {};
    s.done = true;
    finished_ = true;
}

void Routines::stop(Behaviour* owner, std::string_view name) {
    for (size_t i = 0; i < list_.size(); ++i) {
        auto& s = *list_[i];
        if (s.owner == owner && s.name == name) kill(s);
    }
}

void Routines::stop_all(Behaviour* owner) {
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i]->owner == owner) kill(*list_[i]);
}

void Routines::resume_timed() {
    // No timed wait can be over before the soonest one, and only next-frame and condition waits
    // need a look every frame.
    if (!every_frame_ && time_ + 1e-6 < soonest_) return compact();
    soonest_ = std::numeric_limits<double>::infinity();
    every_frame_ = false;
    // What stays waiting notes itself again for the next frame's walk.
    auto keep = [this](const RoutineState& s) {
        if (s.wait == WaitKind::seconds)
            note_seconds(s.resume_time);
        else if (s.wait == WaitKind::next_frame || s.wait == WaitKind::until)
            note_every_frame();
    };
    // Routines started while this runs have just reached their first wait; none of their waits
    // can be over yet, so walking the growing list is safe and keeps start order.
    for (size_t i = 0; i < list_.size(); ++i) {
        auto& s = *list_[i];
        if (s.done || s.killed || s.running) continue;
        if (frame_ < s.resume_frame) {
            keep(s);
            continue;
        }
        bool ready = false;
        switch (s.wait) {
            case WaitKind::next_frame:
                ready = true;
                break;
            case WaitKind::seconds:
                // A wait asked in float seconds must not lose a frame to rounding against the
                // clock's sum of frame times.
                ready = time_ + 1e-6 >= s.resume_time;
                break;
            case WaitKind::until:
                ready = !s.pred || s.pred();
                break;
            default:
                break;
        }
        if (ready)
            resume(s);
        else
            keep(s);
    }
    compact();
}

void Routines::resume_end_of_frame() {
    if (!end_of_frame_) return compact();
    end_of_frame_ = false;
    in_end_of_frame_ = true;
    for (size_t i = 0; i < list_.size(); ++i) {
        auto& s = *list_[i];
        if (s.done || s.killed || s.running || s.wait != WaitKind::end_of_frame) continue;
        if (frame_ >= s.resume_frame)
            resume(s);
        else
            note_end_of_frame();
    }
    in_end_of_frame_ = false;
    compact();
}

void Routines::compact() {
    if (!finished_) return;
    finished_ = false;
    list_.erase(std::remove_if(list_.begin(), list_.end(),
                               [](const std::unique_ptr<RoutineState>& s) { return s->done; }),
                list_.end());
}

// Counts a killed routine that is still running, which list leaves out.
size_t Routines::running_count() const {
    return static_cast<size_t>(
        std::count_if(list_.begin(), list_.end(), [](const auto& s) { return !s->done; }));
}

size_t Routines::count(const Behaviour* owner, std::string_view name) const {
    return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [&](const auto& s) {
        return !s->done && s->owner == owner && s->name == name;
    }));
}

}  // namespace gr
