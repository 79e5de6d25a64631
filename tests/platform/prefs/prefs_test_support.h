/*
 * Gives a test a scratch directory, a captured log, whole-file byte access and type-neutral access
 * to a PrefsStore. Values travel as a Value variant: put picks the typed setter from the
 * alternative held, read_every_type tries the typed getters in turn, and same compares two results
 * exactly. A log sink points back into its LogLines, so that object must outlive whatever holds
 * the sink.
 */
#pragma once
// Shared by the prefs tests: a private folder per test and a log that remembers its lines.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace gr::prefs_test {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string;
        // afterwards it holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "gr_prefs_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload reports filesystem errors without throwing, which from a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

  private:
    fs::path path_;
};

struct LogLines {
    std::vector<std::string> lines;
    PrefsLog sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
    std::string joined() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
};

inline std::string read_bytes(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, the same result as an empty file.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the caller reopens the file.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Files in `dir` whose name starts with `prefix`, sorted.
inline std::vector<fs::path> files_starting(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    // rfind from position 0 can match only at the start: with prefix "prefs", "prefs.bak" is kept
    // and "old_prefs" is not.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Any stored value, so tables of cases can mix types.
using Value = std::variant<int, float, std::string, std::vector<bool>, std::vector<int>>;

inline void put(PrefsStore& s, const std::string& key, const Value& v) {
    struct Put {
        PrefsStore& s;
        const std::string& key;
        void operator()(int x) const { s.set_int(key, x); }
        void operator()(float x) const { s.set_float(key, x); }
        void operator()(const std::string& x) const { s.set_string(key, x); }
        void operator()(const std::vector<bool>& x) const { s.set_bool_array(key, x); }
        void operator()(const std::vector<int>& x) const { s.set_int_array(key, x); }
    };
    std::visit(Put{s, key}, v);
}

// What each typed getter returns for `key`, as a Value per getter (absent ones left out).
inline std::vector<Value> read_every_type(const PrefsStore& s, const std::string& key) {
    std::vector<Value> out;
    if (auto v = s.get_int(key)) out.emplace_back(*v);
    if (auto v = s.get_float(key)) out.emplace_back(*v);
    if (auto v = s.get_string(key)) out.emplace_back(*v);
    if (auto v = s.get_bool_array(key)) out.emplace_back(*v);
    if (auto v = s.get_int_array(key)) out.emplace_back(*v);
    return out;
}

// Floats compare by bits so NaN payloads and -0 count.
inline bool same(const Value& a, const Value& b) {
    // Values of different types are never equal, and this check also guarantees that b holds a
    // float when a does.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace gr::prefs_test
