// The menu and a row's gun view as the benchmarks open them: mainScene past the first-run card,
// with every catalogue row in the carousel.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InitGroups.h"
#include "app/_toolScript_ButtonsReflection.h"
#include "app/app_module.h"
#include "app/catalogue.h"
#include "app/stored_settings.h"
#include "game/game_app.h"
#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/volumes.h"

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

// Loads the weapon on screen as a player would: tool buttons 4, 2 and 3 (magazine or belt in,
// charge, off safe), each pressed for three frames and followed by `pause` seconds.
inline void load_with_tools(App& app, double pause = 0.6) {
    for (int b : {4, 2, 3}) {
        Object* o = app.scene().find("btn_gun_meny_" + std::to_string(b));
        auto* btn = o ? o->get<_toolScript_ButtonsReflection>() : nullptr;
        if (!btn) continue;
        btn->OnPress();
        app.run_frames(3);
        btn->OnRelease();
        app.run_seconds(pause);
    }
}

// Where on the screen a press reaches the part `name`'s touch volume, or nothing when the view
// has no such part.
inline std::optional<glm::vec2> part_on_screen(App& app, const std::string& name) {
    Object* part = app.scene().find(name);
    auto* vol = part ? part->get<TouchVolume>() : nullptr;
    if (!vol || !app.main_camera()) return std::nullopt;
    const glm::vec3 p =
        app.main_camera()->world_to_screen(part->transform_point(glm::vec3(vol->center, 0.0f)));
    return glm::vec2{p.x, p.y};
}

}  // namespace gr::bench
