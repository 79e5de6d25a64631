#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/InitGroups.h"
#include "app/app_module.h"
#include "app/main_init.h"
#include "app/save_load_GlobalSettings.h"
#include "app/stored_settings.h"
#include "game/game_app.h"
#include "host/host.h"
#include "platform/core/app.h"
#include "platform/core/calendar.h"
#include "platform/core/prefabs.h"

namespace gr::test {

// Where a Shell starts: "mainScene" as its file stands (the gun view), "mainScene" as the
// intro card hands it over (the menu), or the intro card itself.
enum class Entry { scene_file, menu, intro };

// A headless App on the real assets (scenes, rigs, pictures built into the build folder),
// with settings in memory or in a given folder, a recording host and a fixed date; folders in
// `first` are searched before the real assets.
struct Shell {
    std::unique_ptr<App> app;
    RecordingHost* host = nullptr;
    LocalDate date = make_date(2026, 12, 22);

    explicit Shell(std::filesystem::path data = {}, int w = 1280, int h = 720, bool load = true,
                   Entry entry = Entry::scene_file, std::vector<std::filesystem::path> first = {}) {
        GameSetup setup;
        if (!first.empty()) {
            setup.config.asset_roots = std::move(first);
            for (auto& r : game_asset_roots()) setup.config.asset_roots.push_back(r);
        }
        setup.config.width = w;
        setup.config.height = h;
        setup.config.data_dir = data;
        setup.prepare = [this](App& a) { a.set_date_source([this] { return date; }); };
        setup.host = [this](App&) -> std::unique_ptr<Host> {
            auto h_ = std::make_unique<RecordingHost>();
            host = h_.get();
            return h_;
        };
        app = make_game_app(std::move(setup));
        if (load) enter(entry);
    }
    // Loads the first scene (for a Shell made with load = false, once its settings are set).
    void enter(Entry entry) {
        if (entry == Entry::intro) return app->open_scene("intro");
        if (entry == Entry::menu) app->shared<InitGroups>().menuFirst = true;
        app->open_scene("mainScene");
    }
    StoredSettings& st() { return settings(*app); }
    // A run after the first, with the weapon order fixed so that slot s shows row s.
    void identity_order() {
        st().set_string("PrviPut", "no");
        std::vector<int> id(13);
        for (int i = 0; i < 13; ++i) id[static_cast<size_t>(i)] = i;
        st().set_ints("vr_Oruzja", id);
    }
    // A stored switch of the settings panel, applied to the open gun view as the panel applies it.
    void set_switch(int i, bool on) {
        auto sw = st().get_bools("checkKontrole", 20);
        sw[static_cast<size_t>(i)] = on;
        st().set_bools("checkKontrole", sw);
        app->shared<save_load_GlobalSettings>().checkKontrole_b = sw;
        app->scene().find("_init")->get<main_init>()->init_obj_after_settings();
        frames(1);
    }
    void frames(int n) { app->run_frames(n); }
    void seconds(double s) { app->run_seconds(s); }
};

}  // namespace gr::test
