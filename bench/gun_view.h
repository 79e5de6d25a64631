// The menu and a row's gun view as the benchmarks open them: mainScene past the first-run card,
// with every catalogue row in the carousel.
#pragma once

#include <memory>
#include <vector>

#include "app/InitGroups.h"
#include "app/app_module.h"
#include "app/catalogue.h"
#include "app/stored_settings.h"
#include "game/game_app.h"
#include "platform/core/app.h"

namespace gr::bench {

inline void open_menu_with_every_row(App& app) {
    app.open_scene("mainScene");
    auto& st = settings(app);
    st.set_string("PrviPut", "no");
    std::vector<int> id(kCatalogueRows);
    for (int i = 0; i < kCatalogueRows; ++i) id[static_cast<size_t>(i)] = i;
    st.set_ints("vr_Oruzja", id);
}

// The menu itself, as the intro card hands over to it (the gun view's groups hidden), on a run
// after the first with every catalogue row in the carousel.
inline void open_menu(App& app) {
    auto& st = settings(app);
    st.set_string("PrviPut", "no");
    std::vector<int> id(kCatalogueRows);
    for (int i = 0; i < kCatalogueRows; ++i) id[static_cast<size_t>(i)] = i;
    st.set_ints("vr_Oruzja", id);
    app.shared<InitGroups>().menuFirst = true;
    app.open_scene("mainScene");
}

inline void open_row(App& app, int row) {
    open_menu_with_every_row(app);
    open_gun_view(app, row);
}

// A quiet game (no event recording) with a row's gun view open and settled for a second.
inline std::unique_ptr<App> settled_gun_view(int row) {
    GameSetup setup;
    setup.config.record_events = false;
    auto app = make_game_app(std::move(setup));
    app->events().set_enabled(false);
    open_row(*app, row);
    app->run_seconds(1.0);
    return app;
}

}  // namespace gr::bench
