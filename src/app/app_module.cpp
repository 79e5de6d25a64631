/*
 * Connects the shell to the platform: it registers the component classes, opens the gun view and
 * gives scripted sessions their commands and dumps. A command checks its arguments, changes stored
 * settings, shared component state, object groups or the held touch, and returns an empty string
 * on success or a message to show. The view is looked up again on each use instead of being kept,
 * because loading a scene replaces its objects. The chosen slot travels through the stored
 * "menu_pozicija", which open_gun_view writes and the "row" dump reads back.
 */
#include "app/app_module.h"

#include "app/EffectSwitch.h"

#include <string>

#include "app/InitGroups.h"
#include "app/KeyBindingsPanel.h"
#include "app/LoadScene.h"
#include "app/PanelUp.h"
#include "app/Panel_Main_Menu2.h"
#include "app/ReadinessPanel.h"
#include "app/ShotTimer.h"
#include "app/SndChange.h"
#include "app/TipGuide.h"
#include "app/Unisti.h"
#include "app/_ResizeSprite.h"
#include "app/_drag.h"
#include "app/_initScript_globalVar.h"
#include "app/_rotate.h"
#include "app/_swipe.h"
#include "app/_toolScript.h"
#include "app/_toolScript_ButtonsReflection.h"
#include "app/btn_Flash.h"
#include "app/btn_Zoom.h"
#include "app/catalogue.h"
#include "app/main_init.h"
#include "app/main_panel_gun_menu.h"
#include "app/malfunction_command.h"
#include "app/mirror.h"
#include "app/openUrl.h"
#include "app/particlePos.h"
#include "app/save_load_GlobalSettings.h"
#include "app/showTips.h"
#include "app/sli_slow_tools.h"
#include "app/start_init.h"
#include "app/stored_settings.h"
#include "app/testEff.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/session/session.h"
#include "rig/bulletsNo.h"

namespace gr {

// A component added to the shell needs its own line here besides its include, because scene files
// can name a class once it is registered.
void register_app_classes(App& app) {
    app.register_class<start_init>();
    app.register_class<TipGuide>();
    app.register_class<save_load_GlobalSettings>();
    app.register_class<sli_slow_tools>();
    app.register_class<_initScript_globalVar>();
    app.register_class<main_init>();
    app.register_class<EffectSwitch>();
    app.register_class<_toolScript>();
    app.register_class<_toolScript_ButtonsReflection>();
    app.register_class<main_panel_gun_menu>();
    app.register_class<btn_Zoom>();
    app.register_class<mirror>();
    app.register_class<_drag>();
    app.register_class<PanelUp>();
    app.register_class<showTips>();
    app.register_class<SndChange>();
    app.register_class<Unisti>();
    app.register_class<_rotate>();
    app.register_class<particlePos>();
    app.register_class<_ResizeSprite>();
    app.register_class<testEff>();
    app.register_class<openUrl>();
    app.register_class<Panel_Main_Menu2>();
    app.register_class<_swipe>();
    app.register_class<LoadScene>();
    app.register_class<InitGroups>();
    app.register_class<btn_Flash>();
    app.register_class<ShotTimer>();
    app.register_class<ReadinessPanel>();
    app.register_class<KeyBindingsPanel>();
}

namespace {
// Goes through the objects named "_init" until one carries main_init, since the name alone does
// not settle it. The result may be hidden, so callers that need the view on screen also test
// active_in_hierarchy.
main_init* gun_view(App& app) {
    for (Object* o : app.scene().find_all("_init"))
        if (auto* m = o->get<main_init>()) return m;
    return nullptr;
}

// Gives an empty string when the view is on screen, otherwise a message the command can return as
// it is. Unlike reach_gun_view it loads no scene.
std::string need_gun_view(App& app) {
    auto* m = gun_view(app);
    if (!m) return "this scene has no gun view";
    if (!m->object()->active_in_hierarchy()) return "the gun view is not open (use row or slot)";
    return {};
}
}  // namespace

// The switches share one key, so the whole array is read, changed in one place and written back.
// `index` is not checked here: callers must keep it within 0 to 19, as switch_command does.
void set_stored_switch(App& app, int index, bool on) {
    auto& st = settings(app);
    auto sw = st.get_bools("checkKontrole", 20);
    sw[static_cast<size_t>(index)] = on;
    st.set_bools("checkKontrole", sw);
    st.flush();
    // Shot feedback goes by this shared copy, not by the store, so without this line the next shot
    // would still follow the old switch. It is updated before the open view applies the settings
    // again.
    app.shared<save_load_GlobalSettings>().checkKontrole_b = sw;
    if (gun_view_open(app)) gun_view(app)->init_obj_after_settings();
}

bool gun_view_open(App& app) {
    auto* m = gun_view(app);
    return m && m->object()->active_in_hierarchy();
}

// Reads the store and not the shared checkKontrole_b, which can still be empty before the settings
// are loaded. `index` has to be within 0 to 19 here too.
bool stored_switch(App& app, int index) {
    return settings(app).get_bools("checkKontrole", 20)[static_cast<size_t>(index)];
}

void open_gun_view(App& app, int slot) {
    // Stored ahead of the null check, so the choice is kept even in a scene without a gun view,
    // and ahead of the groups, whose set-up then runs with the new slot in place.
    settings(app).set_int("menu_pozicija", slot);
    main_init* m = gun_view(app);
    if (!m) return;
    // Hiding the groups first makes a second opening run the whole set-up again.
    for (Ref<Object>* g : {&m->InitMain, &m->InitMenuMain})
        if (Object* o = g->get()) o->set_active(false);
    // The menu groups go dark before the gun groups come back, so the two are not active together.
    for (Ref<Object>* g : {&m->Init1, &m->InitMenu})
        if (Object* o = g->get()) o->set_active(false);
    for (Ref<Object>* g : {&m->InitMain, &m->InitMenuMain})
        if (Object* o = g->get()) o->set_active(true);
}

// `row` and `slot` work from any scene: the intro card (or any other) hands over to the
// main scene first, as a tap on the intro card would.
std::string reach_gun_view(Session& s) {
    if (gun_view(s.app())) return {};
    s.app().load_scene("mainScene");
    // One frame lets the scene change take effect before the view is looked for again. Success
    // means that the view exists; it may still be hidden until open_gun_view runs.
    s.frames(1);
    return gun_view(s.app()) ? std::string() : "the main scene has no gun view";
}

namespace {

std::string slot_command(Session& s, const std::vector<std::string>& a) {
    double v = 0;
    // The range is tested before the cast, so a huge number never reaches the conversion to int.
    // The last test refuses fractions: 3.5 casts to 3, which differs.
    if (a.size() != 1 || !Session::number(a[0], v) || v < 0 || v > 12 || v != static_cast<int>(v))
        return "usage: slot S (0 to 12)";
    if (auto e = reach_gun_view(s); !e.empty()) return e;
    open_gun_view(s.app(), static_cast<int>(v));
    s.frames(1);
    return {};
}

std::string row_command(Session& s, const std::vector<std::string>& a) {
    double v = 0;
    if (a.size() != 1 || !Session::number(a[0], v) || v < 0 || v > kMachineGunRow ||
        v != static_cast<int>(v))
        return "usage: row R (0 to 12, or 13 for the machine gun)";
    if (auto e = reach_gun_view(s); !e.empty()) return e;
    // The machine gun has no place in the stored order of thirteen, so its row number 13 serves
    // directly as the slot.
    if (v == kMachineGunRow) {
        open_gun_view(s.app(), kMachineGunRow);
        s.frames(1);
        return {};
    }
    // The slot that shows this row in this installation's order.
    auto order = s.app().shared<save_load_GlobalSettings>().vr_Oruzja;
    // Any size but 13 means the order is not loaded yet. `order` is a copy, so it has to be
    // fetched again after cold_Init.
    if (order.size() != 13) {
        save_load_GlobalSettings::cold_Init(s.app());
        order = s.app().shared<save_load_GlobalSettings>().vr_Oruzja;
    }
    // Inverts the order, which maps slot to row: if order[4] is 7, then "row 7" opens slot 4.
    // Should a row appear twice, the last slot wins; -1 stays when it appears nowhere.
    int slot = -1;
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        if (order[static_cast<size_t>(i)] == static_cast<int>(v)) slot = i;
    if (slot < 0) return "no slot shows row " + a[0] + " in the stored order";
    open_gun_view(s.app(), slot);
    s.frames(1);
    return {};
}

std::string switch_command(Session& s, const std::vector<std::string>& a) {
    double v = 0;
    if (a.size() != 2 || !Session::number(a[0], v) || v < 0 || v > 19 || v != static_cast<int>(v) ||
        (a[1] != "on" && a[1] != "off"))
        return "usage: switch I on|off (I from 0 to 19)";
    set_stored_switch(s.app(), static_cast<int>(v), a[1] == "on");
    s.frames(1);
    return {};
}

std::string slider_command(Session& s, const std::vector<std::string>& a) {
    double v = 0;
    if (a.size() != 1 || !Session::number(a[0], v) || v < 1 || v > 100)
        return "usage: slider V (1 to 100)";
    settings(s.app()).set_float("slider", static_cast<float>(v));
    // With the view closed the value just waits in the store; an open view has to be told to apply
    // it.
    if (auto* m = gun_view(s.app()); m && m->object()->active_in_hierarchy())
        m->init_obj_after_settings();
    s.frames(1);
    return {};
}

std::string tool_command(Session& s, const std::vector<std::string>& a) {
    double n = 0, secs = 0;
    const std::string usage = "usage: tool N press|release|tap|hold SECONDS (N from 1 to 9)";
    if (a.size() < 2 || !Session::number(a[0], n) || n < 1 || n > 9 || n != static_cast<int>(n))
        return usage;
    if (auto e = need_gun_view(s.app()); !e.empty()) return e;
    const std::string name = "btn_gun_meny_" + a[0];
    if (a[1] == "press" && a.size() == 2) return s.press_named(name);
    // N is still checked, but the release names no button: it ends whatever press the session
    // holds. A "press" therefore stays down across later commands until this one.
    if (a[1] == "release" && a.size() == 2) {
        s.release();
        return {};
    }
    if (a[1] == "tap" && a.size() == 2) {
        if (auto e = s.press_named(name); !e.empty()) return e;
        s.release();
        return {};
    }
    if (a[1] == "hold" && a.size() == 3) {
        // The duration is parsed before the press, so a bad number leaves no button held down.
        if (auto e = Session::seconds(a[2], secs); !e.empty()) return "tool: " + e;
        if (auto e = s.press_named(name); !e.empty()) return e;
        s.wait(secs);
        s.release();
        return {};
    }
    return usage;
}

std::string theme_command(Session& s, const std::vector<std::string>& a) {
    // A wrong argument count becomes an empty name, which matches no theme and so falls into the
    // usage message.
    const std::string t = a.size() == 1 ? a[0] : std::string();
    if (t != "default" && t != "metal" && t != "zombie" && t != "glass")
        return "usage: theme default|metal|zombie|glass";
    // The choice the theme buttons make, exactly one theme set.
    auto& sh = s.app().shared<SndChange>();
    // Each flag is assigned from its own comparison, so choosing "metal" sets metalSnd and clears
    // the other three in one pass.
    sh.defaultSnd = t == "default";
    sh.metalSnd = t == "metal";
    sh.zombieSnd = t == "zombie";
    sh.glassSnd = t == "glass";
    s.frames(1);
    return {};
}

std::string tips_command(Session& s, const std::vector<std::string>& a) {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "usage: tips on|off";
    const bool on = a[0] == "on";
    // The shared flag is what counts here; the toggle is then brought into line if the scene has
    // one, and its absence is no error.
    s.app().shared<showTips>().tipsOn = on;
    if (Object* t = s.app().scene().find("ShowTips"))
        if (auto* toggle = t->get<UIToggle>()) toggle->set_is_on(on, false);
    s.frames(1);
    return {};
}

}  // namespace

void add_app_commands(Session& session) {
    session.add_command("slot", slot_command);
    session.add_command("row", row_command);
    session.add_command("switch", switch_command);
    session.add_command("slider", slider_command);
    session.add_command("tool", tool_command);
    session.add_command("theme", theme_command);
    session.add_command("tips", tips_command);
    add_malfunction_commands(session);
    // The dumps hold the session by reference and ask it for the app at each call, so they follow
    // scene changes. Any scene without an open gun view reports "menu".
    session.add_dump("view", [&session]() -> nlohmann::json {
        auto* m = gun_view(session.app());
        if (m && m->object()->active_in_hierarchy()) return "gun";
        return "menu";
    });
    session.add_dump("row", [&session]() -> nlohmann::json {
        auto* m = gun_view(session.app());
        if (!m || !m->object()->active_in_hierarchy()) return nullptr;
        const int slot = settings(session.app()).get_int("menu_pozicija", 0);
        const auto& order = session.app().shared<save_load_GlobalSettings>().vr_Oruzja;
        // Checked because the slot comes from the store and the order may still be empty; null
        // then stands for an unknown row.
        if (slot < 0 || slot >= static_cast<int>(order.size())) return nullptr;
        return order[static_cast<size_t>(slot)];
    });
    // The step the tips lead to, while tips are on and the weapon is not ready: its text key,
    // the part the hand shows and the lines that take it.
    session.add_dump("tip", [&session]() -> nlohmann::json {
        Object* init = session.app().scene().find("_init");
        auto* g = init ? init->get<TipGuide>() : nullptr;
        if (!g || !g->step()) return nullptr;
        return {{"text", g->step()->text},
                {"part", g->step()->part},
                {"gesture", g->step()->gesture},
                {"do", g->step()->lines}};
    });
    // The shot timer, while it is shown: its state, shot times and splits.
    session.add_dump("timer", [&session]() -> nlohmann::json {
        ShotTimer* t = ShotTimer::find(session.app());
        if (!t) return nullptr;
        // Indexed by the numeric value of the timer's state, so these names must keep the order of
        // that enum.
        static const char* states[] = {"idle", "standby", "running"};
        return {{"state", states[static_cast<int>(t->state())]},
                {"shots", t->shots()},
                {"splits", t->splits()},
                {"clears", t->clears()},
                {"early", t->early()}};
    });
}

}  // namespace gr
