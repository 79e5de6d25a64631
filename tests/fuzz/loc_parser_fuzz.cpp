// Feeds arbitrary bytes to the language file reader. Beyond not crashing, every key it stores
// must come from an msgid line of the input, and reading is deterministic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/localisation/TextManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = gr::TextManager::Parse(text);
    for (const auto& [key, value] : parsed.table) {
        if (text.find("msgid \"" + key) == std::string_view::npos) std::abort();
        (void)value;
    }
    if (gr::TextManager::Parse(text).table != parsed.table) std::abort();
    return 0;
}
