// The page's side of the host in the web build: links open in a new tab, vibration through
// navigator.vibrate, analytics handed to the page, the camera by getUserMedia. The page answers
// each through the imports of docs/web.md.
#include <string>

#include "host/desktop_host.h"
#include "platform/web/imports.h"

namespace gr::host_device {

namespace {
int32_t call(const std::string& name, const std::string& arg) {
    return gr_import_host_call(name.data(), static_cast<int32_t>(name.size()), arg.data(),
                               static_cast<int32_t>(arg.size()));
}
}  // namespace

std::string open_in_browser(const std::string& url) {
    if (gr_import_open_url(url.data(), static_cast<int32_t>(url.size())) != 1)
        return "the page could not open a new tab (a blocked pop-up?)";
    return {};
}

void vibrate() {
    call("Vibrate", "120");
}

void flash() {
    call("Flash", "0.12");
}

void analytics(const std::filesystem::path&, const std::string& event) {
    call("Analytics", event);
}

bool camera_present() {
    // The browser asks the player itself when the camera is first started.
    return true;
}

}  // namespace gr::host_device
