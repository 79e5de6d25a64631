#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "host/host.h"

namespace gr {

// The host on a desktop: every request gets a real desktop meaning. Vibration rumbles any game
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
        bool dialogs = true;  // false: answer dialogs with their default (tests)
    };
    DesktopHost(App& app, Options opt);
    ~DesktopHost() override;

    std::optional<std::string> invoke(const std::string& method, const HostArgs& args) override;

    // Addresses of the three browser requests, after reading the links file.
    const std::map<std::string, std::string>& links() const { return links_; }
    // Only web addresses are opened; anything else in the links file is refused.
    static bool openable(const std::string& url);

  private:
    bool ask(const std::string& title, const std::string& text, bool default_answer);
    void open_url(const std::string& which);
    void analytics(const std::string& event);
    void rumble();
    App& app_;
    Options opt_;
    std::map<std::string, std::string> links_;
};

}  // namespace gr
