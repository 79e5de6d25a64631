#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/HostDialog.h"
#include "host/host.h"

namespace gr {

// What the host does on the device it runs on: the desktop's (desktop_devices.cpp) or the
// page's (src/web/web_devices.cpp).
namespace host_device {
// Opens an address (already checked) in the browser: empty, or why it could not.
std::string open_in_browser(const std::string& url);
void vibrate();
// The white flash where the host has no window of its own to whiten.
void flash();
// One analytics event, kept in `data_dir` (the desktop) or handed to the page.
void analytics(const std::filesystem::path& data_dir, const std::string& event);
// Whether there is a camera the program may use.
bool camera_present();
}  // namespace host_device

// The host on a desktop (and, with the page's devices, in the web build): every request gets a
// real meaning. Vibration rumbles any game
// controller, the flash whitens the window, the exit dialog and the permission request ask the
// user in a dialog, rating, sharing and more games open the browser, analytics go to a local
// log file, and adverts are only logged.
class DesktopHost : public Host {
  public:
    struct Options {
        std::filesystem::path data_dir;            // analytics.log lives here
        std::filesystem::path links_file;          // {"Rate": url, "Share": url, "More": url}
        std::function<void(float seconds)> flash;  // the window's white flash
        std::function<void()> quit;
        bool dialogs = true;  // false: answer every question No at once (tests)
    };
    DesktopHost(App& app, Options opt);
    ~DesktopHost() override;

    HostReply invoke(const std::string& method, const HostArgs& args) override;

    // Addresses of the three browser requests, after reading the links file.
    const std::map<std::string, std::string>& links() const { return links_; }
    // Only web addresses are opened; anything else in the links file is refused.
    static bool openable(const std::string& url);
    // The links file is a few lines; anything larger is refused unread.
    static constexpr size_t kMaxLinksBytes = 64 * 1024;
    // The whole of a regular file of at most `max_bytes`, or nullopt: `why` is empty when the
    // file is not there, else says why it was refused (a folder, a FIFO, a link loop, too big).
    static std::optional<std::string> read_small_file(const std::filesystem::path& file,
                                                      size_t max_bytes, std::string& why);

  private:
    // Puts one of the questions ("exit", "rate", "camera": the prefab ui/question_NAME) to
    // the player in the game's dialog style; `then` gets the answer (No when the dialog cannot
    // be shown, is dismissed by a scene change, or another question is still open).
    void ask(const std::string& question, std::function<void(bool)> then);
    void load_links();
    // Opens the named link in the browser: empty, or why it could not.
    std::string open_url(const std::string& which);
    App& app_;
    Options opt_;
    std::map<std::string, std::string> links_;
    Ref<HostDialog> open_;  // the question on screen, if any
};

}  // namespace gr
