#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/KeyBindingsPanel.h"
#include "app/KeyControls.h"
#include "app/app_module.h"
#include "app/localisation/TextManager.h"
#include "app/stored_settings.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/session/session.h"
#include "shell_support.h"
#include "support/temp_dir.h"

namespace gr::test {
namespace {

// Runs a script on a fresh gun view of a row and returns the messages it caused (hovering
// aside: a key enters and leaves its button, a mouse stays where it was) and the final dump.
struct Outcome {
    std::vector<std::string> messages;
    nlohmann::json dump;
};
Outcome run(int row, const std::string& body) {
    Shell s({}, 1280, 720, true, Entry::intro);
    s.identity_order();
    std::ostringstream out, err;
    Session session(*s.app, out);
    add_app_commands(session);
    std::istringstream open("row " + std::to_string(row) + "\nwait 0.5\n");
    EXPECT_EQ(session.run(open, err), 0) << err.str();
    s.app->events().clear();
    std::istringstream script(body + "\nwait 0.3\ndump\n");
    EXPECT_EQ(session.run(script, err), 0) << err.str();
    Outcome r;
    for (const auto& e : s.app->events().take()) {
        if (e.value("type", "") != "message") continue;
        const std::string name = e["name"];
        if (name == "OnEnter" || name == "OnLeave") continue;
        r.messages.push_back(e["object"].get<std::string>() + "." + name + "@" +
                             std::to_string(e["time"].get<double>()));
    }
    r.dump = nlohmann::json::parse(out.str().substr(out.str().rfind("{\"frame\"")));
    return r;
}

// A key held as long as the button gives the same messages, at the same times, and leaves the
// weapon in the same state: fire on Space and on the first digit, the other buttons on theirs.
TEST(KeyControls, AKeyPressedAndHeldIsTheToolButtonPressedAndHeld) {
    struct Case {
        int row;
        const char* by_button;
        const char* by_key;
    };
    const Case cases[] = {
        {4, "tool 1 hold 0.6", "keydown space\nwait 0.6\nkeyup space"},
        {8, "tool 3 tap\ntool 5 tap", "key 3\nkey 5"},
        {6, "tool 7 tap", "key 7"},  // the Duelmark's cap, though it is the fifth button shown
        {0, "tool 1 hold 1.0", "keydown pad_a\nwait 1.0\nkeyup pad_a"},
        {8, "tool 1 tap\ntool 1 tap", "key space\nkey space"},
        {12, "tool 1 hold 0.4", "keydown 1\nwait 0.4\nkeyup 1"},
    };
    for (const Case& c : cases) {
        const Outcome a = run(c.row, c.by_button);
        const Outcome b = run(c.row, c.by_key);
        // The button reached the weapon, not only itself.
        EXPECT_TRUE(std::any_of(a.messages.begin(), a.messages.end(),
                                [](const std::string& m) {
                                    return m.rfind("btn_gun_meny_", 0) != 0 &&
                                           m.rfind("panel_gun_menu", 0) != 0;
                                }))
            << "row " << c.row << ": " << c.by_button;
        EXPECT_EQ(a.messages, b.messages) << "row " << c.row << ": " << c.by_key;
        EXPECT_EQ(a.dump["shared"], b.dump["shared"]) << "row " << c.row << ": " << c.by_key;
    }
}

// One numbering: digit N presses tool button N, the button the session's `tool N` presses and
// whose label shows "N", whichever buttons the weapon shows (the Duelmark shows 1 2 3 5 7 8 9:
// key 7 is the cap, not the seventh button shown, the ramrod).
TEST(KeyControls, DigitNPressesToolButtonNWhoseLabelShowsIt) {
    for (const int row : {8, 6}) {
        Shell s;
        s.identity_order();
        std::ostringstream out, err;
        Session session(*s.app, out);
        add_app_commands(session);
        std::istringstream open("row " + std::to_string(row) + "\nwait 0.5\n");
        ASSERT_EQ(session.run(open, err), 0) << err.str();
        int shown = 0;
        for (int n = 1; n <= 9; ++n) {
            Object* b = s.app->scene().find("btn_gun_meny_" + std::to_string(n));
            const bool shows = b && b->active_in_hierarchy();
            s.app->input().key_down(std::to_string(n));
            s.frames(1);
            if (shows) {
                ++shown;
                EXPECT_TRUE(b->get<UIButton>()->pressed()) << "row " << row << " key " << n;
                Object* label = b->find_child("Key");
                ASSERT_TRUE(label && label->get<UIText>()) << "row " << row << " button " << n;
                EXPECT_EQ(label->get<UIText>()->text, std::to_string(n)) << "row " << row;
            }
            s.app->input().key_up(std::to_string(n));
            s.frames(1);
            if (shows) {
                EXPECT_FALSE(b->get<UIButton>()->pressed()) << "row " << row << " " << n;
            }
        }
        EXPECT_GE(shown, 4) << "row " << row;
    }
    // A digit whose button the weapon does not show does nothing (the Corvan has no cap).
    Shell s;
    s.identity_order();
    std::ostringstream out, err;
    Session session(*s.app, out);
    add_app_commands(session);
    std::istringstream open("row 8\nwait 0.5\n");
    ASSERT_EQ(session.run(open, err), 0) << err.str();
    s.app->events().clear();
    s.app->input().key_down("7");
    s.frames(1);
    for (const auto& e : s.app->events().take()) EXPECT_NE(e.value("type", ""), "message") << e;
}

// Back, zoom and the carousel work from keys; a widget covered by a panel is not reached.
TEST(KeyControls, BackZoomAndTheCarouselFromKeys) {
    Shell s({}, 1280, 720, true, Entry::menu);
    s.identity_order();
    s.seconds(0.5);
    std::ostringstream out, err;
    Session session(*s.app, out);
    add_app_commands(session);
    auto dump = [&] {
        std::istringstream d("dump\n");
        EXPECT_EQ(session.run(d, err), 0) << err.str();
        return nlohmann::json::parse(out.str().substr(out.str().rfind("{\"frame\"")));
    };
    std::istringstream to_carousel("key return\nwait 0.5\n");
    ASSERT_EQ(session.run(to_carousel, err), 0) << err.str();
    ASSERT_TRUE(s.app->scene().find("btn_next")) << "Return chose the menu's play button";
    const auto before = dump();
    std::istringstream next("key right\nwait 0.5\n");
    ASSERT_EQ(session.run(next, err), 0) << err.str();
    EXPECT_NE(dump()["shared"], before["shared"]) << "the carousel moved";
    std::istringstream open("row 4\nwait 0.5\nkey z\nwait 0.2\n");
    ASSERT_EQ(session.run(open, err), 0) << err.str();
    EXPECT_TRUE(s.app->events().peek().size() > 0);
    bool zoomed = false;
    for (const auto& e : s.app->events().take())
        zoomed = zoomed || (e.value("type", "") == "message" && e["object"] == "menu_Zoom");
    EXPECT_TRUE(zoomed);
    std::istringstream back("key backspace\nwait 0.5\n");
    ASSERT_EQ(session.run(back, err), 0) << err.str();
    EXPECT_NE(dump()["view"], "gun");
}

// Bindings are stored as the player's changes over the defaults and survive a restart; bad
// stored text is logged and the defaults stand.
TEST(KeyControls, ChangedBindingsAreStoredAndReadBack) {
    TempDir dir;
    {
        Shell s(dir.path);
        auto& k = *s.app->service<KeyControls>();
        EXPECT_TRUE(k.set_binding("fire", {"F", "pad_a"}));
        EXPECT_FALSE(k.set_binding("dance", {"d"}));
        EXPECT_FALSE(k.set_binding("zoom", {"a,b"}));
        EXPECT_EQ(s.st().get_string("KeyBindings", ""), "fire=f,pad_a");
    }
    {
        Shell s(dir.path);
        auto& k = *s.app->service<KeyControls>();
        EXPECT_EQ(k.bindings().at("fire"), (std::vector<std::string>{"f", "pad_a"}));
        EXPECT_EQ(k.bindings().at("zoom"), KeyControls::defaults().at("zoom"));
        s.st().set_string("KeyBindings", "fire;dance=x;zoom=q");
        k.load();
        EXPECT_EQ(k.bindings().at("fire"), KeyControls::defaults().at("fire"));
        EXPECT_EQ(k.bindings().at("zoom"), (std::vector<std::string>{"q"}));
        EXPECT_TRUE(s.app->log().contains("ignoring 'dance=x'"));
    }
}

// Every action F1 and F4 list is named in every language, never by its language key.
TEST(KeyControls, EveryActionIsNamedInBothLanguages) {
    Shell s;
    for (const char* lang : {"local_en", "local_de"}) {
        ASSERT_TRUE(TextManager::LoadLanguage(*s.app, lang));
        for (const auto& [action, keys] : KeyControls::defaults()) {
            const std::string does = KeyControls::describe_action(*s.app, action);
            EXPECT_FALSE(does.empty()) << lang << ": " << action;
            EXPECT_EQ(does.find("Key"), std::string::npos) << lang << ": " << action << " " << does;
            EXPECT_EQ(does.find('{'), std::string::npos) << lang << ": " << action << " " << does;
        }
    }
    EXPECT_EQ(KeyControls::describe_action(*s.app, "tool2"), "Knopf 2: Repetieren");
}

// F1 shows what the keys do for the weapon shown, and takes it away again.
TEST(KeyControls, HelpListsTheBindingsOfTheCurrentWeapon) {
    Shell s;
    s.identity_order();
    std::ostringstream out, err;
    Session session(*s.app, out);
    add_app_commands(session);
    std::istringstream open("row 4\nwait 0.5\nkey f1\n");
    ASSERT_EQ(session.run(open, err), 0) << err.str();
    auto& k = *s.app->service<KeyControls>();
    EXPECT_TRUE(k.help_shown());
    const auto lines = k.help_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].second, "Fire");
    bool zoom = false;
    for (const auto& [keys, does] : lines) zoom = zoom || (does == "Zoom" && keys == "z, pad_dpup");
    EXPECT_TRUE(zoom);
    std::istringstream again("key f1\n");
    ASSERT_EQ(session.run(again, err), 0) << err.str();
    EXPECT_FALSE(k.help_shown());
}

// The bindings panel changes a binding from a tap or from the keys alone: the new key replaces
// the action's keys of its kind, leaves the action it was on, is stored, and works after a
// restart. While the panel shows, keys reach nothing behind it.
TEST(KeyControls, TheBindingsPanelRebindsAndStores) {
    TempDir dir;
    {
        Shell s(dir.path);
        s.identity_order();
        std::ostringstream out, err;
        Session session(*s.app, out);
        add_app_commands(session);
        auto run = [&](const std::string& text) {
            std::istringstream in(text);
            ASSERT_EQ(session.run(in, err), 0) << err.str();
        };
        run("row 4\nwait 0.5\nkey f4\n");
        auto* panel = KeyBindingsPanel::find(*s.app);
        ASSERT_TRUE(panel);
        auto& k = *s.app->service<KeyControls>();
        // A digit and Space do nothing to the weapon while the panel is in front.
        s.app->events().clear();
        run("key 1\nkey space\nwait 0.2\n");
        for (const auto& e : s.app->events().take())
            if (e.value("type", "") == "message") {
                EXPECT_EQ(e["object"].get<std::string>().rfind("btn_gun_meny_", 0),
                          std::string::npos)
                    << e;
            }
        // A tap on the fire row, then "e" (effects' key): fire's keyboard keys give way, its
        // controller buttons stay, and effects loses "e".
        run("tap row_fire\n");
        EXPECT_EQ(panel->waiting_for(), "fire");
        run("key e\n");
        EXPECT_EQ(k.bindings().at("fire"),
                  (std::vector<std::string>{"pad_a", "pad_righttrigger", "e"}));
        EXPECT_TRUE(k.bindings().at("effects").empty());
        EXPECT_NE(panel->status().find("taken from"), std::string::npos) << panel->status();
        // Keys only: down to the zoom row (fire is row 10, zoom the next but one), Return,
        // then a controller button replaces zoom's controller button and keeps "z".
        run("key down\nkey down\nkey return\n");
        EXPECT_EQ(panel->waiting_for(), "zoom");
        run("key pad_leftstick\n");
        EXPECT_EQ(k.bindings().at("zoom"), (std::vector<std::string>{"z", "pad_leftstick"}));
        // Escape while waiting keeps the binding; Escape again closes the panel.
        run("tap row_tips\nkey escape\n");
        EXPECT_EQ(k.bindings().at("tips"), KeyControls::defaults().at("tips"));
        run("key escape\n");
        EXPECT_FALSE(KeyBindingsPanel::find(*s.app));
        // The new key fires like the tool button.
        s.app->events().clear();
        run("key e\nwait 0.3\n");
        bool fired = false;
        for (const auto& e : s.app->events().take())
            fired = fired || (e.value("type", "") == "message" &&
                              e["object"].get<std::string>() == "btn_gun_meny_1");
        EXPECT_TRUE(fired);
    }
    {
        Shell s(dir.path);
        auto& k = *s.app->service<KeyControls>();
        EXPECT_EQ(k.bindings().at("fire"),
                  (std::vector<std::string>{"pad_a", "pad_righttrigger", "e"}));
        EXPECT_TRUE(k.bindings().at("effects").empty());
        EXPECT_EQ(k.bindings().at("zoom"), (std::vector<std::string>{"z", "pad_leftstick"}));
        // Defaults puts everything back and stores nothing.
        KeyBindingsPanel::show(*s.app);
        s.frames(1);
        std::ostringstream out, err;
        Session session(*s.app, out);
        add_app_commands(session);
        std::istringstream in("tap btn_bindings_defaults\n");
        ASSERT_EQ(session.run(in, err), 0) << err.str();
        EXPECT_EQ(k.bindings(), KeyControls::defaults());
        EXPECT_EQ(s.st().get_string("KeyBindings", "x"), "");
    }
}

}  // namespace
}  // namespace gr::test
