/*
 * Answers questions about files with POSIX and stdio calls, and reports trouble through an empty
 * result, false or a skipped entry. The folder walk and the folder maker recurse, one downwards
 * and one upwards, and both lean on the small stat tests, which follow links.
 */
#include "platform/core/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace gr::files {

namespace fs = std::filesystem;

namespace {
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct CloseDir {
    void operator()(DIR* d) const { closedir(d); }
};
}  // namespace

std::optional<std::string> read(const fs::path& file, uint64_t max_bytes, bool* too_large) {
    if (too_large) *too_large = false;
    std::unique_ptr<std::FILE, CloseFile> f(std::fopen(file.c_str(), "rb"));
    if (!f) return std::nullopt;
    struct stat st {};
    // fopen can succeed on a folder, with only the reading failing later, so folders are turned
    // away here.
    if (fstat(fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    std::string bytes;
    // Only a regular file has a size to trust up front; a pipe or device goes straight to the loop
    // and is limited there.
    if (S_ISREG(st.st_mode)) {
        if (static_cast<uint64_t>(st.st_size) > max_bytes) {
            if (too_large) *too_large = true;
            return std::nullopt;
        }
        bytes.reserve(static_cast<size_t>(st.st_size));
    }
    char buf[65536];
    for (;;) {
        const size_t n = std::fread(buf, 1, sizeof buf, f.get());
        if (n > 0) {
            // Checked again because the file may grow after fstat. With a limit of 100000, a
            // pipe's first 65536 bytes are kept and the next full block, making 131072, ends the
            // read.
            if (bytes.size() + n > max_bytes) {
                if (too_large) *too_large = true;
                return std::nullopt;
            }
            bytes.append(buf, n);
        }
        // A short count means the end or an error; ferror below tells them apart.
        if (n < sizeof buf) break;
    }
    if (std::ferror(f.get())) return std::nullopt;
    return bytes;
}

std::optional<uint64_t> size(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

bool is_directory(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

void walk(const fs::path& root, const std::function<void(const fs::path&)>& on_file) {
    std::unique_ptr<DIR, CloseDir> d(opendir(root.c_str()));
    if (!d) return;
    while (const dirent* e = readdir(d.get())) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const fs::path p = root / name;
        struct stat st {};
        // lstat sees the link itself, so a link to a folder never recurses and link cycles cannot
        // trap the walk. An entry that vanished since it was listed is skipped.
        if (lstat(p.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            walk(p, on_file);
        } else if (S_ISREG(st.st_mode) || (S_ISLNK(st.st_mode) && is_regular(p))) {
            on_file(p);
        }
    }
}

bool remove(const fs::path& file) {
    return std::remove(file.c_str()) == 0 || errno == ENOENT;
}

bool rename(const fs::path& from, const fs::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool make_folders(const fs::path& dir) {
    // Qualified: std::filesystem's own would be found by the argument's type too.
    if (dir.empty() || files::is_directory(dir)) return !dir.empty();
    const fs::path up = dir.parent_path();
    // The root is its own parent, which ends the climb. For a/b/c with only a present, the inner
    // call makes a/b first.
    if (!up.empty() && up != dir && !files::is_directory(up)) make_folders(up);
    // mkdir also fails when someone else has just made the folder, so the second test decides.
    return ::mkdir(dir.c_str(), 0777) == 0 || files::is_directory(dir);
}

}  // namespace gr::files
