#pragma once
// A fuzzer's finding: what promise broke and on what, printed short, then an abort so that
// libFuzzer keeps the input and a test run stops on the seed it printed.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/quote.h"

namespace gr::fuzz {

[[noreturn]] inline void finding(const char* promise, std::string_view detail) {
    std::fprintf(stderr, "\nfuzz finding: %s: %s\n", promise, quote(detail, 600).c_str());
    std::abort();
}

}  // namespace gr::fuzz
