#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/vec2.hpp>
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
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/prefabs.h"
#include "platform/core/volumes.h"

namespace gr::test {

// Where a Shell starts: "mainScene" as its file stands (the gun view), "mainScene" as the
// intro card hands it over (the menu), or the intro card itself.
enum class Entry { scene_file, menu, intro };

// One sound the event log holds: the field that plays it (the clip's name for a part's own
// source), the clip file, the object, when, and at what volume and pitch (slow motion included).
struct SoundEvent {
    std::string sound, object;
    double time = 0;
    float volume = 0, pitch = 0;
    std::string clip;
};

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

    // The parts of the open scene, by name, as a finger or a touch handler reaches them.
    Object* find(const std::string& name) { return app->scene().find(name); }
    // A named message to a part as its touch handler receives it, then one frame.
    void msg(const std::string& part, const std::string& m, bool need_receiver = true) {
        Object* o = find(part);
        ASSERT_NE(o, nullptr) << part;
        app->send_message(o, m, {}, need_receiver);
        frames(1);
    }
    // The screen point of the centre of a part's touch volume.
    glm::vec2 screen_of(const std::string& part) {
        Object* o = find(part);
        auto* v = o ? o->get<TouchVolume>() : nullptr;
        if (!o || !v) {
            ADD_FAILURE() << "no touch volume on '" << part << "'";
            return glm::vec2(-1.0f);
        }
        const glm::vec3 w = o->transform_point(glm::vec3(v->center, 0.0f));
        const glm::vec3 p = app->main_camera()->world_to_screen(w);
        return {p.x, p.y};
    }
    // A finger on a part for `held` seconds (or `held_frames` frames), without moving, then
    // one frame after it lifts.
    void press(const std::string& part, double held) {
        const glm::vec2 at = screen_of(part);
        app->input().pointer_down(at);
        seconds(held);
        app->input().pointer_up(at);
        frames(1);
    }
    void tap(const std::string& part, int held_frames = 1) {
        const glm::vec2 at = screen_of(part);
        app->input().pointer_down(at);
        frames(held_frames);
        app->input().pointer_up(at);
        frames(1);
    }
    // A finger put on a part and moved by `by` screen pixels (y up) in `steps` frames, then
    // lifted; one frame after each step.
    void drag(const std::string& part, glm::vec2 by, int steps = 6) {
        const glm::vec2 from = screen_of(part);
        drag_along(from, by, from + by, steps);
    }
    // A part carried onto the centre of another part's touch volume and let go there.
    void drop(const std::string& part, const std::string& onto, int steps = 10) {
        const glm::vec2 from = screen_of(part), to = screen_of(onto);
        drag_along(from, to - from, to, steps);
    }
    // The sounds played since the last call (stops left out); the log is emptied.
    std::vector<SoundEvent> sounds() {
        std::vector<SoundEvent> out;
        for (const auto& e : app->events().take())
            if (e.value("type", "") == "sound" && e.value("kind", "") != "stop")
                out.push_back({e.value("sound", ""), e.value("object", ""), e.value("time", 0.0),
                               e.value("volume", 0.0f), e.value("pitch", 0.0f),
                               e.value("clip", "")});
        return out;
    }
    // How many of `v` are `sound`.
    static int count(const std::vector<SoundEvent>& v, const std::string& sound) {
        int n = 0;
        for (const auto& e : v) n += e.sound == sound;
        return n;
    }

  private:
    void drag_along(glm::vec2 from, glm::vec2 by, glm::vec2 end, int steps) {
        app->input().pointer_down(from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            app->input().pointer_move(from +
                                      by * (static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        app->input().pointer_up(end);
        frames(1);
    }
};

}  // namespace gr::test
