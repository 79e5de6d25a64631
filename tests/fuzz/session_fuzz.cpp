// libFuzzer over the session language on the real game: any bytes as a script, a bounded
// number of frames each; at most one bounded, one-line message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/session_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static gr::fuzz::SessionHarness h;
    if (size > 1 << 16) return 0;
    h.run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
