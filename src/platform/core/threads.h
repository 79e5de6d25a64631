#pragma once
// Locks and worker threads as the engine uses them. The desktop build has threads; the web
// build (GR_ONE_THREAD) runs on one, where a lock is nothing to take and work said to run side
// by side runs in turn on the caller's thread.
#include <cstddef>
#include <functional>
#ifndef GR_ONE_THREAD
#define GR_ONE_THREAD 0
#endif
#if !GR_ONE_THREAD
#include <mutex>
#endif

namespace gr {

#if GR_ONE_THREAD
class Mutex {
  public:
    void lock() {}
    void unlock() {}
    bool try_lock() { return true; }
};
#else
using Mutex = std::mutex;
#endif

// Holds a Mutex for its scope.
class Lock {
  public:
    explicit Lock(Mutex& m) : m_(m) { m_.lock(); }
    ~Lock() { m_.unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

  private:
    Mutex& m_;
};

// Per-thread state: `static GR_THREAD_LOCAL T x;`. One thread needs no per-thread copies (and
// the web toolchain has no thread-local destructors).
#if GR_ONE_THREAD
#define GR_THREAD_LOCAL
#else
#define GR_THREAD_LOCAL thread_local
#endif

// Whether this build runs work on other threads at all.
constexpr bool kHaveThreads = !GR_ONE_THREAD;

// Calls `fn(i)` for every i in [0, n), on up to `threads` threads (the caller's included);
// returns when all are done. On one thread they run in order.
void run_side_by_side(size_t n, unsigned threads, const std::function<void(size_t)>& fn);

}  // namespace gr
