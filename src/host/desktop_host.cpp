/*
 * Carries out the game's named host requests on a desktop: `invoke` picks a branch by the
 * request's name, and most branches act at once through SDL or the file system. Questions take
 * another path: `ask` hands a callback to a dialog and the request returns without a value, so the
 * answer comes later through that callback. The link table is filled during construction, defaults
 * first and then the links file, and `open_url` reads it afterwards. One reference to the dialog
 * on screen is shared by the questions, which keeps them from stacking up.
 */
#include "host/desktop_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/app.h"
#include "platform/core/object.h"
#include "platform/core/prefabs.h"
#include "platform/core/quote.h"
#include "platform/core/scene.h"

namespace gr {

namespace fs = std::filesystem;

namespace {
// These keys are also the request names `invoke` passes to `open_url`, and the only names the
// links file may set.
const std::map<std::string, std::string> kDefaultLinks = {
    {"Rate", "https://gunroom.example/rate"},
    {"Share", "https://gunroom.example/share"},
    {"More", "https://gunroom.example/more"},
};
}  // namespace

std::optional<std::string> DesktopHost::read_small_file(const fs::path& file, size_t max_bytes,
                                                        std::string& why) {
    // Opened without blocking (a FIFO would wait for a writer for ever) and checked on the open
    // descriptor, so that what is read is the regular file that was checked.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is a normal case: the empty `why` lets `load_links` keep the defaults
        // without a warning.
        if (errno == ENOENT) return why.clear(), std::nullopt;
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    // Set only once the end of the file is reached, so a read error never yields half a text. The
    // branches below record `why` instead of returning, so that the descriptor is closed after
    // them.
    std::optional<std::string> out;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > max_bytes) {
        why = "larger than " + std::to_string(max_bytes) + " bytes";
    } else {
        std::string text;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::strerror(errno);
                break;
            }
            if (n == 0) {
                out = std::move(text);
                break;
            }
            text.append(buf, static_cast<size_t>(n));
            // The file may have grown since its size was checked, so the limit is tested again on
            // what was read. With a limit of 65536 and reads of 4096, `text` holds at most 69632
            // bytes before it is refused.
            if (text.size() > max_bytes) {
                why = "larger than " + std::to_string(max_bytes) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    return out;
}

DesktopHost::DesktopHost(App& app, Options opt)
    : app_(app), opt_(std::move(opt)), links_(kDefaultLinks) {
    // `opt` has been moved from by now, so the path is read from the member.
    if (!opt_.links_file.empty()) load_links();
}

// Each entry is judged by itself: a bad one is logged and keeps its default, while the good ones
// beside it still take effect.
void DesktopHost::load_links() {
    const std::string where = "host: " + quote(opt_.links_file.string());
    std::string why;
    const auto text = read_small_file(opt_.links_file, kMaxLinksBytes, why);
    if (!text) {
        if (!why.empty())
            app_.log().warn(where + ": not read (" + why + "); using the default links");
        return;
    }
    // The `false` turns off exceptions: broken JSON gives a discarded value, which is no object,
    // and so ends in the same warning as an array or a bare number.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        app_.log().warn(where + ": not a JSON object of links; using defaults");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Names match exactly and the table never gains a key: "rate" is ignored where "Rate" is
        // accepted.
        if (!it->is_string() || !links_.count(it.key())) {
            app_.log().warn(where + ": ignoring entry " + quote(it.key()));
            continue;
        }
        const std::string url = it->get<std::string>();
        if (!openable(url)) {
            app_.log().warn(where + ": " + quote(it.key()) +
                            " is not a web address; keeping the default");
            continue;
        }
        links_[it.key()] = url;
    }
}

DesktopHost::~DesktopHost() = default;

// The scheme must stand at the very start and in lower case. An address of 2000 bytes passes, one
// of 2001 does not.
bool DesktopHost::openable(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 2000) return false;
    // Read as unsigned, the bytes of UTF-8 letters are 0x80 or more and pass; as negative chars
    // they would fall under the 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    return true;
}

void DesktopHost::ask(const std::string& question, std::function<void(bool)> then) {
    // `open_` is not reset when a question is answered; the test relies on the reference turning
    // false once its dialog is gone.
    if (!opt_.dialogs || open_) return then(false);
    const std::string prefab = "ui/question_" + question;
    std::vector<LoadError> errors;
    Object* o = app_.prefabs().instantiate(prefab, nullptr, false, &errors);
    HostDialog* d = o ? o->get<HostDialog>() : nullptr;
    if (!d) {
        app_.log().warn(
            "host: the question '" + question + "' could not be shown (" +
            (errors.empty() ? "no HostDialog in the prefab " + prefab : errors.front().str()) +
            ")");
        // Without a `HostDialog` nothing could answer or close the object, so it is removed before
        // the question counts as No.
        if (o) app_.scene().destroy(o);
        return then(false);
    }
    // From here the dialog owns the callback and runs it once, with No if it is destroyed
    // unanswered.
    d->on_answer = std::move(then);
    open_ = Ref<HostDialog>(d);
}

void DesktopHost::open_url(const std::string& which) {
    const auto it = links_.find(which);
    if (it == links_.end()) return;
    app_.log().info("host: opening " + it->second);
    if (SDL_OpenURL(it->second.c_str()) != 0) throw std::runtime_error(SDL_GetError());
}

void DesktopHost::analytics(const std::string& event) {
    if (opt_.data_dir.empty()) return;
    // The error code keeps a failure from throwing. If the folder cannot be made, the stream below
    // does not open and the event is dropped.
    std::error_code ec;
    fs::create_directories(opt_.data_dir, ec);
    std::ofstream out(opt_.data_dir / "analytics.log", std::ios::app);
    const std::time_t t = std::time(nullptr);
    // The stamp takes 19 characters and a terminator, in local time without an offset.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", std::localtime(&t));
    // One line an event whatever it holds.
    out << stamp << '\t' << escape_for_message(event, 500) << '\n';
}

void DesktopHost::rumble() {
    // Controllers are looked for at the first vibration: the host is made while the window
    // opens, on another thread, and start-up need not wait for the device scan.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // The index counts all joysticks, and those SDL has no controller mapping for are passed
        // over.
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* gc = SDL_GameControllerOpen(i);
        if (!gc) continue;
        // The low-frequency motor runs at about three quarters (0xC000 of 0xFFFF) and the
        // high-frequency one at full strength, for 120 milliseconds.
        SDL_GameControllerRumble(gc, 0xC000, 0xFFFF, 120);
        // Opening again later returns the same controller; SDL keeps a reference per open.
        SDL_GameControllerClose(gc);
    }
}

std::optional<std::string> DesktopHost::invoke(const std::string& method, const HostArgs& args) {
    // Only the first argument is used; a missing one counts as empty text, which `openable`
    // refuses.
    const std::string arg = args.empty() ? std::string() : args[0];
    app_.log().debug("host: " + method + (args.empty() ? "()" : "(" + quote(arg) + ")"));
    if (method == "Vibrate") {
        rumble();
    } else if (method == "Flash") {
        if (opt_.flash) opt_.flash(0.12f);
    } else if (method == "show_custom_exit") {
        // A dialog destroyed unanswered passes false here, and then nothing of the host is
        // touched.
        ask("exit", [this](bool yes) {
            if (yes && opt_.quit) opt_.quit();
        });
    } else if (method == "Rate" || method == "Share" || method == "More") {
        open_url(method);
    } else if (method == "OpenURL") {
        // Links of the menu: only web addresses are handed to the browser.
        if (!openable(arg)) throw std::runtime_error("not a web address: " + quote(arg));
        if (SDL_OpenURL(arg.c_str()) != 0) throw std::runtime_error(SDL_GetError());
    } else if (method == "RateOnBack") {
        ask("rate", [this](bool yes) {
            if (yes) open_url("Rate");
        });
    } else if (method == "FlurryCall" || method == "callFlurry_single") {
        analytics(arg);
    } else if (method == "HasCameraaPremission") {
        // A desktop lets a program use any camera that is present.
        std::error_code ec;
        bool any = false;
        for (int i = 0; i < 16 && !any; ++i) any = fs::exists("/dev/video" + std::to_string(i), ec);
        return any ? "True" : "False";
    } else if (method == "RequestCameraPremission") {
        // The callback holds the App, not this host, and looks the bridge up when the posted work
        // runs. With dialogs off, `ask` runs it before this request has returned.
        App& app = app_;
        ask("camera", [&app](bool yes) {
            app.post([&app, yes] {
                if (auto* bridge = app.service<HostBridge>())
                    bridge->callback("GivePremissionToCameraFromAS", yes ? "True" : "False");
            });
        });
    }
    // Adverts and anything else: logged above, nothing shown.
    return std::nullopt;
}

}  // namespace gr
