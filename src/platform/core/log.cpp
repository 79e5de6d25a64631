#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/quote.h"

namespace gr {

namespace {
constexpr size_t kMaxKeptLines = 20000;
// A line quoting outside input is already bounded by quote(); this keeps a forgotten one from
// filling the log or breaking it.
constexpr size_t kMaxLineBytes = 4096;
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    const char* prefix = level == LogLevel::error     ? "error: "
                         : level == LogLevel::warning ? "warning: "
                                                      : "";
    // One line whatever it holds: a line break or an escape sequence a caller let through is
    // shown escaped (escaping what quote() made changes nothing).
    const std::string full = prefix + escape_for_message(line, kMaxLineBytes);
    if (lines_.size() >= kMaxKeptLines) {
        lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
        levels_.erase(levels_.begin(), levels_.begin() + kMaxKeptLines / 2);
    }
    lines_.push_back(full);
    levels_.push_back(level);
    if (echo_) std::fprintf(stderr, "%s\n", full.c_str());
    if (sink_) sink_(level, full);
}

void Log::warn_once(std::string_view key, std::string_view line) {
    if (once_.insert(std::string(key)).second) warn(line);
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace gr
