#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace gr {

// Files the program writes where the command line, a script or its own cache points it. An
// ordinary open of a FIFO nobody reads waits for ever, and one of a device or a planted link
// writes somewhere else; these open only a regular file (or make a new one) and never wait,
// and every write is checked, so that a full disk is an error and never a file cut short.

// Why `path` cannot be written as a regular file ("is a FIFO", "is a folder"...), or empty when
// it is a regular file or does not exist. A link is followed to what it names.
std::string not_a_regular_file(const std::filesystem::path& path);

class OutFile {
  public:
    // Decides whether an existing, non-empty file may be replaced, from its first bytes (at
    // most kHeadBytes): empty to replace it, otherwise why not.
    using MayReplace = std::function<std::string(std::string_view head)>;
    static constexpr size_t kHeadBytes = 256;

    // A regular file or a new one (mode 0666 less the umask), emptied once `may_replace` allows
    // it. Null with one line in `err` naming the path.
    static std::unique_ptr<OutFile> replace(const std::filesystem::path& path, std::string& err,
                                            const MayReplace& may_replace = {});
    ~OutFile();
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    // Buffered; false once any write has failed (nothing is written after that).
    bool write(std::string_view bytes);
    // Writes what is buffered; false when that or an earlier write failed.
    bool flush();
    // Flushes and closes; false when anything failed. Called by the destructor when not before.
    bool close();
    bool failed() const { return !error_.empty(); }
    // What failed, naming the path ("cannot write '/x': No space left on device").
    const std::string& error() const { return error_; }
    // The same file as a stream: a failed write sets its badbit.
    std::ostream& stream();

  private:
    struct Buf;
    OutFile(int fd, std::filesystem::path path);
    bool write_out(const char* p, size_t n);

    int fd_ = -1;
    std::filesystem::path path_;
    std::string buffer_;
    std::string error_;
    std::unique_ptr<Buf> buf_;
    std::unique_ptr<std::ostream> stream_;
};

// Writes `bytes` as `file`: into a temporary of a fresh name beside it, created new and never
// through a link (O_CREAT | O_EXCL | O_NOFOLLOW), synced, then renamed over `file` (a rename
// replaces a link at `file` itself, never what it points to). A reader sees the old file or the
// whole new one. False with one line in `err` naming the file; nothing is left behind.
bool write_file_replacing(const std::filesystem::path& file, std::string_view bytes,
                          std::string& err);

}  // namespace gr
