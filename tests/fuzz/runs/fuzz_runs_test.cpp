// The session and asset fuzzers as every build runs them: seeded random inputs for a bounded
// time (GR_FUZZ_SECONDS each, 5 by default; scripts/fuzz.sh runs them for ten minutes;
// GR_FUZZ_SEED=N runs seed N alone). The libFuzzer programs in tests/fuzz drive the same
// harnesses where clang is available.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "fuzz/asset_harness.h"
#include "fuzz/session_harness.h"

namespace gr::fuzz {
namespace {

double budget_seconds() {
    const char* s = std::getenv("GR_FUZZ_SECONDS");
    const double v = s ? std::atof(s) : 0.0;
    return v > 0 ? v : 5.0;
}

// The input being run, for a crash to name: the seed is enough to run it again.
const char* volatile g_what = "";
volatile std::sig_atomic_t g_seed = 0;

void name_the_seed() {
    char buf[64];
    char digits[16];
    int n = 0;
    for (unsigned v = static_cast<unsigned>(g_seed); n == 0 || v; v /= 10)
        digits[n++] = static_cast<char>('0' + v % 10);
    size_t len = 0;
    for (const char* p = "\nfuzz: crashed on "; *p;) buf[len++] = *p++;
    for (const char* p = g_what; *p && len < 40;) buf[len++] = *p++;
    for (const char* p = " seed "; *p;) buf[len++] = *p++;
    while (n) buf[len++] = digits[--n];
    buf[len++] = '\n';
    [[maybe_unused]] const auto w = ::write(2, buf, len);
}

void on_signal(int sig) {
    name_the_seed();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace
}  // namespace gr::fuzz

// The sanitizers end the program without a signal; they call this first when it is there.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace gr::fuzz {
namespace {

// Runs `one(seed)` for seeds 1, 2, ... until the time is up; a crash names the seed.
template <class F>
int for_a_while(const char* what, F one) {
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(name_the_seed);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, on_signal);
    g_what = what;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(budget_seconds());
    // GR_FUZZ_SEED=N runs the one input a finding named.
    const char* only = std::getenv("GR_FUZZ_SEED");
    int n = only ? std::atoi(only) - 1 : 0;
    do {
        ++n;
        g_seed = n;
        one(static_cast<unsigned>(n));
    } while (!only && std::chrono::steady_clock::now() < end);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, SIG_DFL);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    std::fprintf(stderr, "%s: %d inputs in %.0f s, no finding\n", what, n, budget_seconds());
    return n;
}

TEST(Fuzz, RandomSessionScriptsForABoundedTime) {
    SessionHarness h;
    const int n = for_a_while("session", [&](unsigned seed) {
        std::mt19937 rng(seed);
        h.run(random_script(rng));
    });
    EXPECT_GT(n, 0);
}

TEST(Fuzz, RandomDamageToARigASceneAPictureAndATextForABoundedTime) {
    AssetHarness h;
    ASSERT_FALSE(originals().rig.empty());
    ASSERT_FALSE(originals().picture.empty());
    const int n = for_a_while("assets", [&](unsigned seed) {
        std::mt19937 rng(seed);
        h.run(random_set(rng));
    });
    EXPECT_GT(n, 0);
}

}  // namespace
}  // namespace gr::fuzz
