/*
 * Spreads calls over threads through one shared counter: each thread takes the next index until
 * none is left.
 */
#include "platform/core/threads.h"

#if !GR_ONE_THREAD
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#endif

namespace gr {

void run_side_by_side(size_t n, unsigned threads, const std::function<void(size_t)>& fn) {
#if GR_ONE_THREAD
    (void)threads;
    for (size_t i = 0; i < n; ++i) fn(i);
#else
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < n;) fn(i);
    };
    // The caller works too: 8 threads with n = 3 start 2 helpers, and n = 0 starts none.
    const size_t helpers = std::min<size_t>(std::max(threads, 1u) - 1, n > 0 ? n - 1 : 0);
    std::vector<std::thread> pool;
    for (size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
#endif
}

}  // namespace gr
