/*
 * Turns the words of the command line into an Options value and picks the folder for the program's
 * data. parse_options walks the words once from left to right, checks each value as it meets it,
 * and tests combinations only after the last word, so options may come in any order. Failures come
 * back as an empty result with one line in err. default_data_dir is separate: it asks the
 * environment first and touches the disk only when neither variable gives an absolute path; a path
 * taken from a variable is returned without being created.
 */
#include "platform/session/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/quote.h"

namespace gr {

namespace fs = std::filesystem;

const char* const kUsage =
    "usage: gunroom [--headless --script FILE|-] [--seed N] [--size WxH] [--data DIR]\n"
    "               [--scene NAME] [--screenshot-on-exit PATH] [--quit-after SECONDS]\n"
    "               [--verbose]\n"
    "               [--camera synthetic|v4l2] [--record FILE]\n"
    "       gunroom --check-assets\n";

namespace {
// strtoull and atoi accept leading blanks and a sign, so "-1" would turn into a huge seed; testing
// for plain digits first keeps such words out.
bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

std::optional<uint64_t> parse_seed(const std::string& s) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Leading zeros count towards
    // the limit too.
    if (!all_digits(s) || s.size() > 20) return std::nullopt;
    // strtoull sets errno on overflow but never clears it, so a stale ERANGE would refuse a good
    // seed. Twenty nines pass the length test and are caught this way.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno == ERANGE || !end || *end) return std::nullopt;
    return static_cast<uint64_t>(v);
}

bool parse_size(const std::string& s, int& w, int& h) {
    // Splits at the first x, so "1280x720x2" leaves "720x2" for the height, which fails the digit
    // test.
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    const std::string a = s.substr(0, x), b = s.substr(x + 1);
    // Five digits at most keep atoi within int: the largest value it can see is 99999.
    if (!all_digits(a) || !all_digits(b) || a.size() > 5 || b.size() > 5) return false;
    const int ww = std::atoi(a.c_str()), hh = std::atoi(b.c_str());
    if (ww < 16 || hh < 16 || ww > 16384 || hh > 16384) return false;
    // Written only after every check, so a refused size leaves the caller's numbers as they were.
    w = ww;
    h = hh;
    return true;
}

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& err) {
    Options o;
    bool quit_after_given = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        // Takes the next word whatever it looks like and moves i past it, so the loop doesn't read
        // it as an option. In "--seed --verbose" the second word becomes the value and fails as a
        // seed.
        auto value = [&](const char* what) -> bool {
            if (i + 1 >= args.size()) {
                err = a + " needs " + what;
                return false;
            }
            v = &args[++i];
            return true;
        };
        // A folder, file or scene: an empty word names nothing.
        auto name = [&](const char* what) -> bool {
            if (!value(what)) return false;
            if (v->empty()) err = a + " needs " + what + ", not an empty name";
            return !v->empty();
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--check-assets") {
            o.check_assets = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seed") {
            if (!value("a number")) return std::nullopt;
            o.seed = parse_seed(*v);
            // The comma operator fills err first and then yields nullopt as the returned value;
            // the other errors use the same form.
            if (!o.seed)
                return err = "bad seed " + quote(*v, 40) + " (want a whole number from 0 to " +
                             std::to_string(UINT64_MAX) + ")",
                       std::nullopt;
        } else if (a == "--size") {
            if (!value("WxH")) return std::nullopt;
            if (!parse_size(*v, o.width, o.height))
                return err = "bad size " + quote(*v, 40) +
                             " (want WxH from 16 to 16384 each, e.g. 1280x720)",
                       std::nullopt;
        } else if (a == "--data") {
            if (!name("a folder")) return std::nullopt;
            o.data = *v;
        } else if (a == "--script") {
            if (!name("a file (or - for standard input)")) return std::nullopt;
            o.script = *v;
        } else if (a == "--scene") {
            if (!name("a scene name")) return std::nullopt;
            o.scene = *v;
        } else if (a == "--quit-after") {
            if (!value("seconds")) return std::nullopt;
            char* end = nullptr;
            o.quit_after = std::strtod(v->c_str(), &end);
            // An empty word needs its own test, since strtod then stops at the terminator as it
            // does after a good number. "5s" stops at the s and fails, "1e3" gives 1000, and "inf"
            // and "nan" parse but are not finite.
            if (v->empty() || !end || *end || !std::isfinite(o.quit_after) || !(o.quit_after > 0) ||
                o.quit_after > 1e7)
                return err = "bad --quit-after " + quote(*v, 40) +
                             " (want seconds above 0, at most 10000000)",
                       std::nullopt;
            quit_after_given = true;
        } else if (a == "--camera") {
            if (!value("synthetic or v4l2")) return std::nullopt;
            if (*v != "synthetic" && *v != "v4l2")
                return err = "bad --camera " + quote(*v, 40) + " (synthetic or v4l2)", std::nullopt;
            o.camera = *v;
        } else if (a == "--record") {
            if (!name("a file to write the session to")) return std::nullopt;
            o.record = *v;
        } else if (a == "--screenshot-on-exit") {
            if (!name("a PNG path")) return std::nullopt;
            o.screenshot_on_exit = *v;
        } else {
            return err = "unknown option " + quote(a, 60), std::nullopt;
        }
    }
    // Help and the asset check skip the combination rules below, but a bad value or unknown option
    // anywhere has already failed.
    if (o.help || o.check_assets) return o;
    if (!o.script.empty() && !o.headless)
        return err = "--script runs only with --headless (the window takes its input from you)",
               std::nullopt;
    if (o.headless && o.script.empty())
        return err = "--headless needs --script FILE (or - for standard input)", std::nullopt;
    if (o.headless && quit_after_given)
        return err = "--quit-after is for the window; a headless run ends with its script",
               std::nullopt;
    return o;
}

fs::path default_data_dir(std::string& err, const std::function<const char*(const char*)>& env,
                          const fs::path& temp) {
    // An unset variable and an empty one both give an empty string, so both fall through to the
    // next choice.
    auto get = [&](const char* name) -> std::string {
        const char* v = env ? env(name) : std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    if (const std::string x = get("XDG_DATA_HOME"); !x.empty() && x[0] == '/')
        return fs::path(x) / "gunroom";
    if (const std::string h = get("HOME"); !h.empty() && h[0] == '/')
        return fs::path(h) / ".local/share/gunroom";
    // No home: a folder only this user can reach, never one another user could have planted.
    std::error_code ec;
    // With ec given, temp_directory_path returns an empty path on failure rather than throwing,
    // and the next test catches that.
    const fs::path base = temp.empty() ? fs::temp_directory_path(ec) : temp;
    if (base.empty()) return err = "no HOME, and no temporary folder for the data", fs::path();
    const uid_t uid = ::getuid();
    const fs::path dir = base / ("gunroom-" + std::to_string(uid));
    // EEXIST is accepted because an earlier run may have made the folder; the checks below apply
    // to new and old alike.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return err = "cannot make the data folder " + quote(dir.string()) + ": " +
                     std::strerror(errno),
               fs::path();
    struct stat st {};
    // lstat looks at the entry itself, where stat would follow a link and report the folder behind
    // it.
    if (::lstat(dir.c_str(), &st) != 0)
        return err = "cannot read the data folder " + quote(dir.string()) + ": " +
                     std::strerror(errno),
               fs::path();
    if (!S_ISDIR(st.st_mode))
        return err = "refusing the data folder " + quote(dir.string()) +
                     ": it is not a folder (a link or a file stands there)",
               fs::path();
    if (st.st_uid != uid)
        return err = "refusing the data folder " + quote(dir.string()) +
                     ": it belongs to another user",
               fs::path();
    // 077 covers all group and other bits: 0700 leaves 0 and passes, 0755 leaves 055 and is
    // refused.
    if ((st.st_mode & 077) != 0)
        return err = "refusing the data folder " + quote(dir.string()) +
                     ": others may write or read it (set HOME, or chmod 700 it)",
               fs::path();
    return dir;
}

}  // namespace gr
