#pragma once
#include <deque>
#include <functional>
#include <memory>
#if !GR_ONE_THREAD
#include <condition_variable>
#include <thread>
#endif

#include "platform/core/threads.h"

namespace gr {

class App;

// The outcome of a job run off the main thread; `value` is written on the main thread at the
// hand-over step of a later frame, after which `done` reads true.
template <class R>
struct JobResult {
    bool done = false;
    R value{};
};

// One worker thread for work too slow for a frame (decoding and encoding pictures, reading
// files). Jobs run one after another in the order given; their results come back through the
// App's hand-over queue, so game code only ever sees them on the main thread. On one thread
// (the web build) each job runs at the hand-over step of the frame after it was given, so a
// frame does at most the jobs given in the frame before, and the results arrive the same way.
class Background {
  public:
    explicit Background(App& app);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // A routine waits with `while (!r->done) co_await next_frame();`.
    template <class R>
    std::shared_ptr<const JobResult<R>> run(std::function<R()> job) {
        auto result = std::make_shared<JobResult<R>>();
        enqueue([this, result, job = std::move(job)]() mutable {
            auto value = std::make_shared<R>(job());
            hand_over([result, value] {
                result->value = std::move(*value);
                result->done = true;
            });
        });
        return result;
    }

  private:
    void enqueue(std::function<void()> job);
    void hand_over(std::function<void()> fn);
    App& app_;
#if !GR_ONE_THREAD
    Mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
#else
    // Cleared when the worker goes, so that a job handed over before then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
#endif
};

// The App's worker, made on first use.
Background& background(App& app);

}  // namespace gr
