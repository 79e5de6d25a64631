// The desktop's side of the host: the browser, game controllers' rumble, the local analytics
// log and the cameras, through SDL and the file system. The web build has its own
// (src/web/web_devices.cpp).
#include <SDL.h>

#include <ctime>
#include <fstream>

#include "host/desktop_host.h"
#include "platform/core/quote.h"

namespace gr::host_device {

namespace fs = std::filesystem;

std::string open_in_browser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) return SDL_GetError();
    return {};
}

void vibrate() {
    // Controllers are looked for at the first vibration: the host is made while the window
    // opens, on another thread, and start-up need not wait for the device scan.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* gc = SDL_GameControllerOpen(i);
        if (!gc) continue;
        SDL_GameControllerRumble(gc, 0xC000, 0xFFFF, 120);
        // Opening again later returns the same controller; SDL keeps a reference per open.
        SDL_GameControllerClose(gc);
    }
}

void analytics(const fs::path& data_dir, const std::string& event) {
    if (data_dir.empty()) return;
    std::error_code ec;
    fs::create_directories(data_dir, ec);
    std::ofstream out(data_dir / "analytics.log", std::ios::app);
    const std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", std::localtime(&t));
    // One line an event whatever it holds.
    out << stamp << '\t' << escape_for_message(event, 500) << '\n';
}

void flash() {}

bool camera_present() {
    // A desktop lets a program use any camera that is present.
    std::error_code ec;
    bool any = false;
    for (int i = 0; i < 16 && !any; ++i) any = fs::exists("/dev/video" + std::to_string(i), ec);
    return any;
}

}  // namespace gr::host_device
