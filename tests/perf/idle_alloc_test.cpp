// An idle frame of a revolver's gun view (nothing pressed, no clip, routine or particle
// running) allocates nothing on the heap: every allocation of this program is counted while a
// second of such frames runs.
#include <gtest/gtest.h>

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "../app/shell/shell_support.h"
#include "app/app_module.h"
#include "platform/core/anim.h"
#include "platform/core/particles.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
// GR_ALLOC_TRAP=1 stops at the first counted allocation, for a debugger to show where it is.
bool trap = std::getenv("GR_ALLOC_TRAP") != nullptr;
bool trace = std::getenv("GR_ALLOC_TRACE") != nullptr;
thread_local bool inside = false;

void* counted(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        if (trap) __builtin_trap();
        if (trace && !inside) {
            inside = true;
            void* frames[8];
            const int k = backtrace(frames, 8);
            backtrace_symbols_fd(frames + 1, k - 1, 2);
            std::fputs("--\n", stderr);
            inside = false;
        }
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
// Every form of the allocation functions is replaced, so that none is paired with another's
// release (the sanitizers check that).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return operator new(n, std::nothrow);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace gr::test {
namespace {

TEST(IdleFrame, ARevolverViewAllocatesNothing) {
    // Two revolvers and the break-top: a cylinder at rest, the counter and the hints on screen.
    for (int row : {8, 9, 12}) {
        Shell s;
        s.identity_order();
        open_gun_view(*s.app, row);
        // Long enough for the view's opening routines and sounds to end.
        s.seconds(3.0);
        s.app->events().clear();
        allocations = 0;
        counting = true;
        s.frames(60);
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << "row " << row << ": heap allocations in 60 idle frames";
    }
}

}  // namespace
}  // namespace gr::test
