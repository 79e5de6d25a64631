/*
 * Builds the App in a fixed order: configuration and classes, the rig shell, the caller's prepare
 * step, stored settings, capture, host bridge and key controls. Asset folders named by the caller
 * win; otherwise they come from the environment or from paths set at build time.
 */
#include "game/game_app.h"

#include <cstdlib>
#include <string>

#include "app/KeyControls.h"
#include "app/RigShell.h"
#include "app/stored_settings.h"
#include "game/game_module.h"
#include "host/host.h"
#include "platform/capture/capture.h"

namespace gr {

namespace fs = std::filesystem;

std::vector<fs::path> game_asset_roots() {
    std::vector<fs::path> roots;
    // A variable that is set replaces the default folders entirely, and empty parts are dropped:
    // "a::b:" gives a and b.
    if (const char* env = std::getenv("GUNROOM_ASSETS"); env && *env) {
        const std::string s = env;
        size_t start = 0;
        while (start <= s.size()) {
            const size_t colon = s.find(':', start);
            const std::string part = s.substr(start, colon - start);
            if (!part.empty()) roots.emplace_back(part);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        return roots;
    }
    const fs::path src = GR_SOURCE_DIR;
    const fs::path bin = GR_BINARY_DIR;
    return {src / "assets/prefabs", src / "assets/scenes", src / "assets", bin / "assets"};
}

std::unique_ptr<App> make_game_app(GameSetup setup) {
    AppConfig cfg = std::move(setup.config);
    if (cfg.asset_roots.empty()) cfg.asset_roots = game_asset_roots();
    cfg.modules.push_back(register_game_classes);
    auto app = std::make_unique<App>(std::move(cfg));
    rig::set_shell(*app, std::make_shared<RigShell>(*app));
    if (setup.prepare) setup.prepare(*app);
    if (setup.open_settings) open_settings(*app);
    // A camera back-end that cannot be installed is replaced by the synthetic one, so a missing
    // device does not stop the start.
    if (!install_capture(*app, setup.camera)) install_capture(*app, "synthetic");
    std::unique_ptr<Host> host = setup.host ? setup.host(*app) : std::make_unique<RecordingHost>();
    app->set_service(std::make_shared<HostBridge>(*app, std::move(host), false));
    install_key_controls(*app).load();
    return app;
}

}  // namespace gr
