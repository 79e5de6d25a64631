/*
 * Shares out numbered bands between the calling thread and waiting workers. run() publishes a job
 * under the mutex and raises the generation, which wakes the workers; they and the caller then
 * claim bands from one atomic counter until it passes the end. The job and counters belong to the
 * whole pool, so calls to run() must not overlap.
 */
#include "platform/render/band_pool.h"

#include <algorithm>

namespace gr {

#if GR_ONE_THREAD
BandPool::BandPool(int) {}
BandPool::~BandPool() = default;
void BandPool::run(int bands, const std::function<void(int)>& job) {
    for (int b = 0; b < bands; ++b) job(b);
}
#else
BandPool::BandPool(int threads) {
    // The caller counts as a thread: 4 starts 3 workers, 1 or less starts none.
    const int extra = std::clamp(threads, 1, 64) - 1;
    workers_.reserve(static_cast<size_t>(extra));
    for (int i = 0; i < extra; ++i) workers_.emplace_back([this] { work(); });
}

BandPool::~BandPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void BandPool::take_bands() {
    for (int b = next_.fetch_add(1); b < bands_; b = next_.fetch_add(1)) (*job_)(b);
}

void BandPool::run(int bands, const std::function<void(int)>& job) {
    if (bands <= 0) return;
    if (workers_.empty() || bands == 1) {
        for (int b = 0; b < bands; ++b) job(b);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        bands_ = bands;
        next_.store(0);
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    take_bands();
    std::unique_lock lock(mutex_);
    // Every worker checks in, so none still holds this frame's job once run() returns.
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void BandPool::work() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing generations lets a worker that arrives after the notify still find the
            // job, and stops it from joining the same one twice.
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        take_bands();
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        done_.notify_one();
    }
}

#endif

}  // namespace gr
