#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace gr {

// debug: what only someone looking into the program wants (host calls, library chatter).
enum class LogLevel { debug, info, warning, error };

// The engine's diagnostic log. Lines carry no behaviour; tests read them to see that a problem
// was reported. `once` keys suppress repeats of the same complaint (a missing picture drawn
// every frame is logged a single time).
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    void debug(std::string_view line) { write(LogLevel::debug, line); }
    void info(std::string_view line) { write(LogLevel::info, line); }
    void warn(std::string_view line) { write(LogLevel::warning, line); }
    void error(std::string_view line) { write(LogLevel::error, line); }
    void warn_once(std::string_view key, std::string_view line);
    void write(LogLevel level, std::string_view line);

    void set_sink(Sink sink) { sink_ = std::move(sink); }
    void set_echo(bool echo) { echo_ = echo; }
    const std::vector<std::string>& lines() const { return lines_; }
    // The level of each of lines(), by the same index.
    const std::vector<LogLevel>& levels() const { return levels_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(), levels_.clear(); }

  private:
    Sink sink_;
    bool echo_ = false;
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
    std::unordered_set<std::string> once_;
};

}  // namespace gr
