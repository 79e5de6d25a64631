#pragma once
#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

namespace gr {

class Behaviour;
class Routines;

enum class WaitKind { none, next_frame, seconds, end_of_frame, until };

// Book-keeping of one started routine: what it waits for and which coroutine frame resumes.
struct RoutineState {
    Routines* owner_list = nullptr;
    Behaviour* owner = nullptr;
    std::string name;   // the name it was started under; empty for an unnamed routine
    std::string label;  // what the log calls it: its name, else the function that it runs
    uint64_t order = 0;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::none;
    double resume_time = 0;
    uint64_t resume_frame = 0;
    std::function<bool()> pred;
    bool done = false;
    bool killed = false;
    bool running = false;
    // What the routine threw, if it did: it ends there, and its owner's log says so once.
    std::string error;
    bool error_reported = false;
};

// One running routine as a listing shows it.
struct RoutineInfo {
    const Behaviour* owner = nullptr;
    std::string name;
    std::string wait;  // "next frame", "0.35 s", "end of frame", "condition"
};

// The return type of every routine body: `Routine fire() { co_await seconds(0.1f); ... }`.
// A Routine does nothing until it is started on a behaviour (start_routine) or awaited inside
// another routine, in which case the outer one waits for it to finish.
class Routine {
  public:
    struct promise_type {
        // The compiler makes the promise inside the routine's own function, so that the
        // location is that function's: a routine started without a name is logged under it.
        explicit promise_type(std::source_location at = std::source_location::current())
            : function(at.function_name()) {}
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        const char* function;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                // A routine that threw ends whole: the routine that awaited it does not go on.
                if (p.continuation && !(p.state && !p.state->error.empty())) {
                    if (p.state) p.state->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    // The function the routine runs, without its return type, parameters and namespace
    // ("guncontrol::ZombieEff"); empty for an empty Routine.
    std::string function() const;

    // Awaiting a routine inside another runs it as a sub-step of the outer one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        h_.promise().state = parent.promise().state;
        h_.promise().continuation = parent;
        if (h_.promise().state) h_.promise().state->leaf = h_;
        return h_;
    }
    void await_resume() const noexcept {}

  private:
    Handle h_;
};

// Waits. Each suspends the routine that awaits it and says when the frame loop resumes it.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds seconds(float t) {
    return {t};
}
inline WaitNextFrame next_frame() {
    return {};
}
inline WaitEndOfFrame end_of_frame() {
    return {};
}
inline WaitUntil until(std::function<bool()> pred) {
    return {std::move(pred)};
}

// All running routines of one App, in start order.
class Routines {
  public:
    Routines(const double& time, const uint64_t& frame) : time_(time), frame_(frame) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    RoutineState* start(Behaviour* owner, std::string name, Routine r);
    void stop(Behaviour* owner, std::string_view name);
    void stop_all(Behaviour* owner);
    void resume_timed();         // frame step 6
    void resume_end_of_frame();  // frame step 10
    size_t running_count() const;
    size_t count(const Behaviour* owner, std::string_view name) const;
    // Every routine that is waiting, in start order.
    std::vector<RoutineInfo> list() const;

    double now() const { return time_; }
    uint64_t frame() const { return frame_; }
    bool in_end_of_frame() const { return in_end_of_frame_; }
    // What a wait asks of the next walks, noted by the awaiters: a frame step walks the list
    // only when some wait may be over by then.
    void note_seconds(double at) { soonest_ = std::min(soonest_, at); }
    void note_every_frame() { every_frame_ = true; }
    void note_end_of_frame() { end_of_frame_ = true; }

  private:
    void resume(RoutineState& s);
    void report(RoutineState& s);
    void kill(RoutineState& s);
    void compact();
    const double& time_;
    const uint64_t& frame_;
    uint64_t next_order_ = 1;
    bool in_end_of_frame_ = false;
    std::vector<std::unique_ptr<RoutineState>> list_;
    double soonest_ = std::numeric_limits<double>::infinity();  // earliest timed wait's end
    bool every_frame_ = false;  // a next-frame or condition wait is pending
    bool end_of_frame_ = false;
    bool finished_ = false;  // a routine ended since the last compact()
};

}  // namespace gr
