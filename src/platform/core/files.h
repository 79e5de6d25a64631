#pragma once
// Files as the engine reads them, on POSIX calls that both the desktop and WASI have: a whole
// file, a size, a folder walk. Nothing here throws; a failure is an empty result.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace gr::files {

// The file's bytes in one piece; nullopt when it cannot be opened or read, or when it is larger
// than `max_bytes` (`too_large` then says so).
std::optional<std::string> read(const std::filesystem::path& file,
                                uint64_t max_bytes = std::numeric_limits<uint64_t>::max(),
                                bool* too_large = nullptr);
// The size of a regular file (links followed); nullopt for anything else or on an error.
std::optional<uint64_t> size(const std::filesystem::path& file);
bool is_directory(const std::filesystem::path& p);
bool is_regular(const std::filesystem::path& p);
bool exists(const std::filesystem::path& p);
// Every regular file under `root` (links to files included), folders first come first served
// in the order the system lists them; folders that are links are not entered.
void walk(const std::filesystem::path& root,
          const std::function<void(const std::filesystem::path&)>& on_file);
// True when the file is gone afterwards (or was never there).
bool remove(const std::filesystem::path& file);
bool rename(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the folder and those above it that are missing; true when it is a folder afterwards.
bool make_folders(const std::filesystem::path& dir);

}  // namespace gr::files
