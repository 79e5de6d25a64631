/*
 * Writes files through raw descriptors, in two ways. OutFile::replace opens the target in place,
 * makes sure it is a regular file and only then empties it; later bytes gather in buffer_ and
 * reach the descriptor through flush, write_out and write_all. The first failure stays in error_,
 * and write and flush refuse from then on, so a caller may check once, at close.
 * write_file_replacing has no buffer: it fills a temporary beside the target and renames it into
 * place.
 */
#include "platform/core/out_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <streambuf>

#include "platform/core/quote.h"

namespace gr {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBufferBytes = 8192;

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode)) return "is a character device";
    if (S_ISBLK(mode)) return "is a block device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

std::string failure(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + quote(path.string()) + ": " + std::strerror(err);
}

// Every byte of `n`, through short writes and signals.
bool write_all(int fd, const char* p, size_t n, int& err) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write that returns 0 sets no errno, so EIO is reported; trying again could loop
            // for ever.
            err = w < 0 ? errno : EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

std::string not_a_regular_file(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};  // absent (or unreachable: the open says why)
    return S_ISREG(st.st_mode) ? std::string() : quote(path.string()) + " " + kind_of(st.st_mode);
}

// Sets up no put area, so characters and blocks alike go to OutFile::write and share its one
// buffer, in order, with bytes written directly.
struct OutFile::Buf : std::streambuf {
    explicit Buf(OutFile& f) : file(f) {}
    OutFile& file;
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return file.write(std::string_view(&ch, 1)) ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return file.write(std::string_view(s, static_cast<size_t>(n))) ? n : 0;
    }
    int sync() override { return file.flush() ? 0 : -1; }
};

std::unique_ptr<OutFile> OutFile::replace(const fs::path& path, std::string& err,
                                          const MayReplace& may_replace) {
    // Read and write, without blocking: a FIFO opens at once (it is refused below), and the
    // first bytes of an existing file can be read before anything of it is lost.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Saved before stat can change it. Opening a folder for writing fails right here, so its
        // kind is looked up for a clearer message than the plain error.
        const int e = errno;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            err = "cannot write " + quote(path.string()) + ": it " + kind_of(st.st_mode);
        else
            err = failure("cannot write", path, e);
        return nullptr;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file examined is the one written even if the
    // path changes meanwhile.
    if (::fstat(fd, &st) != 0) {
        err = failure("cannot write", path, errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        err = "cannot write " + quote(path.string()) + ": it " + kind_of(st.st_mode);
        ::close(fd);
        return nullptr;
    }
    // A new or empty file has nothing to lose, so may_replace is not asked. pread leaves the file
    // offset at 0, where writing will start.
    if (st.st_size > 0 && may_replace) {
        char head[kHeadBytes];
        ssize_t n;
        do n = ::pread(fd, head, sizeof head, 0);
        while (n < 0 && errno == EINTR);
        // A head that cannot be read counts as a refusal: nothing is emptied unseen.
        const std::string why = n < 0 ? std::string(std::strerror(errno))
                                      : may_replace(std::string_view(head, static_cast<size_t>(n)));
        if (!why.empty()) {
            err = "refusing to overwrite " + quote(path.string()) + ": " + why;
            ::close(fd);
            return nullptr;
        }
    }
    if (st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
        err = failure("cannot empty", path, errno);
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<OutFile>(new OutFile(fd, path));
}

OutFile::OutFile(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {
    buffer_.reserve(kBufferBytes);
}

OutFile::~OutFile() {
    close();
}

bool OutFile::write_out(const char* p, size_t n) {
    if (failed() || fd_ < 0) return false;
    int e = 0;
    if (!write_all(fd_, p, n, e)) {
        error_ = failure("cannot write", path_, e);
        return false;
    }
    return true;
}

bool OutFile::write(std::string_view bytes) {
    if (failed() || fd_ < 0) return false;
    // Flushing first keeps the bytes in order. With 8000 held, 300 more push out the 8000 and are
    // then buffered; a piece above 8192 goes straight to the file.
    if (buffer_.size() + bytes.size() > kBufferBytes) {
        if (!flush()) return false;
        if (bytes.size() > kBufferBytes) return write_out(bytes.data(), bytes.size());
    }
    buffer_.append(bytes);
    return true;
}

bool OutFile::flush() {
    if (failed()) return false;
    if (buffer_.empty()) return true;
    const bool ok = write_out(buffer_.data(), buffer_.size());
    // Emptied after a failure too: error_ is set by then, so these bytes are not tried again.
    buffer_.clear();
    return ok;
}

bool OutFile::close() {
    // A second call repeats the first one's answer without touching the descriptor.
    if (fd_ < 0) return !failed();
    flush();
    // A file system may report a failed write only when the file is closed.
    if (::close(fd_) != 0 && !failed()) error_ = failure("cannot write", path_, errno);
    fd_ = -1;
    return !failed();
}

std::ostream& OutFile::stream() {
    if (!stream_) {
        // buf_ is declared before stream_, so the stream is destroyed first and never outlives its
        // buffer.
        buf_ = std::make_unique<Buf>(*this);
        stream_ = std::make_unique<std::ostream>(buf_.get());
    }
    return *stream_;
}

bool write_file_replacing(const fs::path& file, std::string_view bytes, std::string& err) {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    fs::path part;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".part-%08x%04x", rd(), counter++ & 0xffffu);
        part = file;
        part += suffix;
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; any other error would come back.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        err = failure("cannot make a temporary file for", file, errno);
        return false;
    }
    int e = 0;
    bool ok = write_all(fd, bytes.data(), bytes.size(), e);
    // Synced before the rename, so the final name is not given to data still on its way to the
    // disk.
    if (ok && ::fsync(fd) != 0) ok = false, e = errno;
    if (::close(fd) != 0 && ok) ok = false, e = errno;
    if (ok && ::rename(part.c_str(), file.c_str()) != 0) ok = false, e = errno;
    if (!ok) {
        err = failure("cannot write", file, e);
        ::unlink(part.c_str());
    }
    return ok;
}

}  // namespace gr
