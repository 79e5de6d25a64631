/*
 * Runs slow jobs one at a time, in the order given. With threads, enqueue() puts a job in a locked
 * queue that the worker sleeps on; without them the job is posted to the App and runs there.
 * Either way hand_over() posts the result to the App.
 */
#include "platform/core/background.h"

#include "platform/core/app.h"

namespace gr {

#if !GR_ONE_THREAD

Background::Background(App& app) : app_(app) {
    thread_ = std::thread([this] {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Work not begun is dropped at shutdown: nobody is left to see its result.
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Run outside the lock, so that enqueue() doesn't have to wait for a slow job to end.
            job();
        }
    });
}

Background::~Background() {
    {
        Lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for the job in progress, which still uses this object to hand over its result.
    thread_.join();
}

void Background::enqueue(std::function<void()> job) {
    {
        Lock lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

#else

Background::Background(App& app) : app_(app) {}

Background::~Background() {
    *alive_ = false;
}

void Background::enqueue(std::function<void()> job) {
    app_.post([alive = alive_, job = std::move(job)]() mutable {
        if (*alive) job();
    });
}

#endif

void Background::hand_over(std::function<void()> fn) {
    app_.post(std::move(fn));
}

Background& background(App& app) {
    if (auto* b = app.service<Background>()) return *b;
    return app.set_service(std::make_shared<Background>(app));
}

}  // namespace gr
