#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/threads.h"
#if !GR_ONE_THREAD
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace gr {

// A few threads that share out the bands of one frame. The thread that calls run() works too, so
// a pool of one thread (and every pool of a one-thread build) runs everything in the caller.
class BandPool {
  public:
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // job(band) for every band in [0, bands), each exactly once; returns when all are done.
    void run(int bands, const std::function<void(int)>& job);
#if GR_ONE_THREAD
    int threads() const {
        return 1;
    }
};
#else
    int threads() const {
        return static_cast<int>(workers_.size()) + 1;
    }

  private:
    void work();
    void take_bands();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};
#endif

}  // namespace gr
