/*
 * Turns key and controller events into presses of on-screen widgets, and keeps the table of which
 * key does what. Input calls on_key(), which finds the actions bound to the key and either handles
 * one directly (back, help, the panel, the stored switches, the par time) or asks widget_for() for
 * a widget that a tap could reach now. The pressed widget waits in held_ until the same key is
 * released. bindings_ starts as defaults(), load() lays the stored changes over it, and
 * bind_key(), set_binding() and reset_defaults() each save after a change. The help overlay uses
 * the same lookup to decide which widget actions to list.
 */
#include "app/KeyControls.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

#include "app/KeyBindingsPanel.h"
#include "app/ShotTimer.h"
#include "app/app_module.h"
#include "app/localisation/TextManager.h"
#include "app/overlay_ui.h"
#include "app/stored_settings.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace gr {

namespace {

constexpr const char* kStoredKey = "KeyBindings";

// Plain widgets the actions press, in the order they are tried.
const std::map<std::string, std::vector<std::string>>& widget_names() {
    static const std::map<std::string, std::vector<std::string>> m = {
        {"fire", {"btn_gun_meny_1"}},
        {"zoom", {"menu_Zoom"}},
        {"settings", {"btn_settings"}},
        {"effects", {"btn_effects"}},
        {"tips", {"ShowTips"}},
        {"camera_front", {"btn_cam_front"}},
        {"camera_rear", {"btn_cam_rear"}},
        {"camera_off", {"btn_cam_off"}},
        {"prev", {"btn_prev"}},
        {"next", {"btn_next"}},
        {"choose", {"btn_Oruzje", "btn_play"}},
        {"ready", {"btn_timer_ready"}},
    };
    return m;
}

// Returns 0 for an object that is not a tool button, so callers test for > 0. "btn_gun_meny_7"
// gives 7; a suffix that does not start with a number also gives 0, because atoi does.
int tool_number(const Object* o) {
    const std::string prefix = "btn_gun_meny_";
    const std::string& n = o->name();
    if (n.rfind(prefix, 0) != 0) return 0;
    return std::atoi(n.c_str() + prefix.size());
}

// The tool buttons that show, top first (then left first).
std::vector<Object*> visible_tools(App& app) {
    std::vector<Object*> out;
    Object* panel = app.scene().find("panel_gun_menu");
    if (!panel) return out;
    for (Object* c : panel->children())
        if (tool_number(c) > 0 && c->active_in_hierarchy() && c->get<RectTransform>())
            out.push_back(c);
    // A larger y is higher on the screen. The sort is stable, so buttons with the same centre keep
    // their order in the panel.
    std::stable_sort(out.begin(), out.end(), [](Object* a, Object* b) {
        const glm::vec2 pa = a->get<RectTransform>()->screen_rect().center();
        const glm::vec2 pb = b->get<RectTransform>()->screen_rect().center();
        if (pa.y != pb.y) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

// The widget's own selectable when a tap at its centre would reach it (nothing covers it).
Selectable* reachable(App& app, Object* o) {
    if (!o || !o->active_in_hierarchy()) return nullptr;
    auto* rt = o->get<RectTransform>();
    auto* s = o->get<Selectable>();
    if (!rt || !s || !s->is_active_and_enabled() || !s->interactable) return nullptr;
    // Asking what a tap would hit makes keys obey whatever lies in front: a button under an
    // overlay that catches taps cannot be pressed by key either.
    const UIHit hit = ui_hit(app, rt->screen_rect().center());
    return hit.selectable == s ? s : nullptr;
}

glm::vec2 centre(Selectable* s) {
    auto* rt = s->object()->get<RectTransform>();
    return rt ? rt->screen_rect().center() : glm::vec2(0.0f);
}

}  // namespace

// Only the defaults are in place after construction; the player's changes need a call to load().
// The listener captures this, so the object must live for as long as the input can call it.
KeyControls::KeyControls(App& app) : app_(app), bindings_(defaults()) {
    app_.input().add_key_listener([this](const std::string& key, bool down) { on_key(key, down); });
}

// Doubles as the list of known actions: load(), bind_key() and set_binding() refuse names that are
// not here. No key appears twice, so by default a key has one action.
const KeyControls::Bindings& KeyControls::defaults() {
    static const Bindings b = {
        {"tool1", {"1"}},
        {"tool2", {"2", "pad_x"}},
        {"tool3", {"3", "pad_y"}},
        {"tool4", {"4", "pad_lefttrigger"}},
        {"tool5", {"5", "pad_leftshoulder"}},
        {"tool6", {"6"}},
        {"tool7", {"7"}},
        {"tool8", {"8"}},
        {"tool9", {"9", "pad_rightshoulder"}},
        {"fire", {"space", "pad_a", "pad_righttrigger"}},
        {"back", {"backspace", "pad_b"}},
        {"zoom", {"z", "pad_dpup"}},
        {"settings", {"s", "pad_start"}},
        {"effects", {"e"}},
        {"tips", {"t"}},
        {"camera_front", {"f5"}},
        {"camera_rear", {"f6"}},
        {"camera_off", {"f7"}},
        {"prev", {"left", "pad_dpleft"}},
        {"next", {"right", "pad_dpright"}},
        {"choose", {"return", "pad_dpdown"}},
        {"help", {"f1", "pad_back"}},
        {"timer", {"f2"}},
        {"readout", {"f3"}},
        {"par_up", {"]"}},
        {"par_down", {"["}},
        {"ready", {"r", "pad_guide"}},
        {"bindings", {"f4"}},
    };
    return b;
}

std::string KeyControls::describe_action(App& app, const std::string& action) {
    // The tool buttons by number, named as their buttons are ("Button 2: Reload").
    if (action.rfind("tool", 0) == 0 && action.size() == 5 && action[4] >= '1' && action[4] <= '9')
        return TextManager::GetText(
            app, "KeyToolButton",
            {action.substr(4), TextManager::GetText(app, "Tool" + action.substr(4))});
    return TextManager::GetText(app, "Key_" + action);
}

// Writes, for example, "fire=space,pad_a;zoom=". An action without keys keeps its bare "zoom=",
// which load() reads back as an empty list. Nothing is escaped, so key names must not contain a
// comma, semicolon or equals sign.
std::string KeyControls::format(const Bindings& b) {
    std::string out;
    for (const auto& [action, keys] : b) {
        if (!out.empty()) out += ";";
        out += action + "=";
        for (size_t i = 0; i < keys.size(); ++i) out += (i ? "," : "") + keys[i];
    }
    return out;
}

void KeyControls::load() {
    // Starting afresh means that actions absent from the stored text get their defaults, even if
    // load() is called again later.
    bindings_ = defaults();
    const std::string text = settings(app_).get_string(kStoredKey, "");
    std::stringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        const std::string action = entry.substr(0, eq);
        // Without an equals sign, eq is npos and action holds the whole entry; testing for npos
        // first keeps such an entry out even if it is a known name.
        if (eq == std::string::npos || !defaults().count(action)) {
            app_.log().warn("keys: stored \"" + std::string(kStoredKey) + "\": ignoring '" +
                            entry.substr(0, 80) + "' (not action=key,key with a known action)");
            continue;
        }
        std::vector<std::string> keys;
        std::stringstream list(entry.substr(eq + 1));
        std::string k;
        while (std::getline(list, k, ','))
            if (!k.empty()) keys.push_back(Input::key_name(k));
        // Replaces the whole default list, so "zoom=" leaves zoom without keys. If an action is
        // stored twice, the later entry wins.
        bindings_[action] = keys;
    }
}

void KeyControls::save() {
    // Only what differs from the defaults is stored, so new defaults reach old players.
    Bindings changed;
    for (const auto& [action, keys] : bindings_)
        if (defaults().at(action) != keys) changed[action] = keys;
    auto& st = settings(app_);
    st.set_string(kStoredKey, format(changed));
    st.flush();
}

std::string KeyControls::bind_key(const std::string& action, const std::string& key) {
    // The name is normalised first, so the searches below compare it in the same form in which
    // load() and set_binding() store names.
    const std::string name = Input::key_name(key);
    // The three characters are the separators of format(); a key name containing one would be
    // split wrongly by the next load().
    if (!defaults().count(action) || name.empty() ||
        name.find_first_of(",;=") != std::string::npos) {
        app_.log().warn("keys: cannot bind '" + key + "' to '" + action + "'");
        return {};
    }
    auto is_pad = [](const std::string& k) { return k.rfind("pad_", 0) == 0; };
    std::string was;
    // The key is removed from the action itself too, so binding a key it already has does not list
    // it twice. If several others had it, the last in map order is returned.
    for (auto& [other, keys] : bindings_) {
        const auto it = std::find(keys.begin(), keys.end(), name);
        if (it == keys.end()) continue;
        if (other != action) was = other;
        keys.erase(it);
    }
    auto& mine = bindings_[action];
    // Only keys of the same kind make way. Binding pad_x to fire, which has space, pad_a and
    // pad_righttrigger, leaves space and pad_x; with the default bindings tool2 keeps just "2" and
    // the result is "tool2".
    mine.erase(std::remove_if(mine.begin(), mine.end(),
                              [&](const std::string& k) { return is_pad(k) == is_pad(name); }),
               mine.end());
    mine.push_back(name);
    save();
    return was;
}

void KeyControls::reset_defaults() {
    bindings_ = defaults();
    save();
}

// Unlike bind_key(), replaces keys of both kinds and takes nothing from other actions, so a key
// may end up on two of them; on_key() then tries them in turn. An empty list leaves the action
// without keys.
bool KeyControls::set_binding(const std::string& action, const std::vector<std::string>& keys) {
    if (!defaults().count(action)) {
        app_.log().warn("keys: no action '" + action + "'");
        return false;
    }
    std::vector<std::string> names;
    for (const auto& k : keys) {
        if (k.empty() || k.find_first_of(",;=") != std::string::npos) {
            app_.log().warn("keys: '" + k + "' is not a key name");
            return false;
        }
        names.push_back(Input::key_name(k));
    }
    // Reached only when all names have passed, so a refused call leaves the old binding whole.
    bindings_[action] = names;
    save();
    return true;
}

// Returns null both when the widget cannot be pressed now and for actions that have no widget,
// such as back or help, which on_key() handles before it gets here.
Selectable* KeyControls::widget_for(const std::string& action) const {
    if (action.rfind("tool", 0) == 0 && action.size() == 5) {
        // Digit N is tool button N, as the session's `tool N` and the button's own label say.
        const int n = action[4] - '0';
        for (Object* t : visible_tools(app_))
            if (tool_number(t) == n) return reachable(app_, t);
        return nullptr;
    }
    auto it = widget_names().find(action);
    if (it == widget_names().end()) return nullptr;
    // The first name that can be reached wins, so choose presses btn_play only when btn_Oruzje is
    // hidden, covered or disabled.
    for (const std::string& name : it->second)
        if (Selectable* s = reachable(app_, app_.scene().find(name))) return s;
    return nullptr;
}

void KeyControls::on_key(const std::string& key, bool down) {
    if (!down) {
        // The release is matched by key, not through the bindings, so it reaches the widget that
        // was pressed even if the bindings or the view changed in between.
        auto it = held_.find(key);
        if (it == held_.end()) {
            // No widget was pressed by this key, so the release may belong to a press the bindings
            // panel used.
            if (KeyBindingsPanel* p = KeyBindingsPanel::find(app_)) p->on_key(key, false);
            return;
        }
        auto* s = static_cast<Selectable*>(it->second.get());
        held_.erase(it);
        // Balances the call made on the press, and so comes before the test for a widget that no
        // longer exists.
        app_.input().widget_held_by_key(false);
        if (!s) return;
        // Its view closed while the key was down (Back in the same frame): nothing there to
        // release, so nothing is said.
        if (!s->is_active_and_enabled()) {
            s->let_go();
            return;
        }
        const glm::vec2 at = centre(s);
        // pointer_up() may run a click handler that destroys the widget, so the reference is
        // tested before the widget is touched again.
        Ref<Component> alive(s);
        s->pointer_up(at, true);
        if (alive) s->pointer_leave();
        return;
    }
    if (KeyBindingsPanel* p = KeyBindingsPanel::find(app_)) {
        p->on_key(key, true);  // the panel is in front and takes every key
        return;
    }
    // The map is sorted by name, so for a shared key the alphabetically first action that applies
    // is taken: choose is tried before ready. "continue" passes the key on to the next action,
    // "return" uses it up.
    for (const auto& [action, keys] : bindings_) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        if (action == "bindings") {
            KeyBindingsPanel::show(app_);
            return;
        }
        if (action == "back") {
            app_.input().back_key();
            return;
        }
        if (action == "help") {
            toggle_help();
            return;
        }
        if (action == "readout" || action == "timer") {
            // Each is a stored switch of the gun view (1 the timer, 2 the readout).
            const int index = action == "timer" ? 1 : 2;
            if (!gun_view_open(app_)) continue;
            set_stored_switch(app_, index, !stored_switch(app_, index));
            return;
        }
        if (action == "par_up" || action == "par_down") {
            ShotTimer* t = ShotTimer::find(app_);
            if (!t) continue;
            t->adjust_par(action == "par_up" ? 0.5f : -0.5f);
            return;
        }
        Selectable* s = widget_for(action);
        if (!s) continue;  // another action on the same key may apply here
        // Stored before any pointer call, so the release finds its entry whatever the widget's
        // handlers do.
        held_[key] = Ref<Component>(s);
        app_.input().widget_held_by_key(true);
        // Entering can already run handlers, so the widget is tested again before it is pressed.
        Ref<Component> alive(s);
        s->pointer_enter();
        if (alive) s->pointer_down(centre(s));
        return;
    }
}

std::vector<std::pair<std::string, std::string>> KeyControls::help_lines() const {
    std::vector<std::pair<std::string, std::string>> out;
    auto keys_of = [&](const std::string& action) {
        std::string t;
        for (const auto& k : bindings_.at(action)) t += (t.empty() ? "" : ", ") + k;
        return t;
    };
    const auto tools = visible_tools(app_);
    // Tool lines follow the order on the screen, not the numbers, and stop after nine, as there
    // are actions only for tool1 to tool9.
    for (size_t i = 0; i < tools.size() && i < 9; ++i) {
        const std::string action = "tool" + std::to_string(tool_number(tools[i]));
        out.emplace_back(
            keys_of(action),
            TextManager::GetText(app_, "KeyTool" + std::to_string(tool_number(tools[i]))));
    }
    static const char* kOrder[] = {"fire",        "back",       "zoom",  "settings", "effects",
                                   "tips",        "prev",       "next",  "choose",   "camera_front",
                                   "camera_rear", "camera_off", "timer", "ready",    "par_up",
                                   "par_down",    "readout",    "help"};
    for (const char* action : kOrder) {
        const std::string a = action;
        const bool timer_key = (a == "par_up" || a == "par_down") && ShotTimer::find(app_);
        // The par keys have no widget, so they are listed only while a shot timer exists. Back,
        // help, timer and readout are listed at all times; the other actions need a widget that
        // can be reached now.
        if (a != "back" && a != "help" && a != "timer" && a != "readout" && a != "bindings" &&
            !timer_key && !widget_for(a))
            continue;
        out.emplace_back(keys_of(action), describe_action(app_, action));
    }
    return out;
}

bool KeyControls::help_shown() const {
    Object* o = help_.get();
    return o && o->active_self();
}

// The reference doubles as the state: while it points to an overlay, the next call closes it. The
// lines are built once on opening and do not follow later changes.
void KeyControls::toggle_help() {
    if (Object* o = help_.get()) {
        app_.scene().destroy(o);
        help_.reset();
        return;
    }
    Object* root = make_overlay(app_, "KeyHelp", 1000);
    const auto lines = help_lines();
    // The lines keep within the shortest screen (about 460 reference pixels): a weapon with
    // many tool buttons gets closer lines in a smaller font.
    const float row = std::min(22.0f, 420.0f / static_cast<float>(lines.size() + 1));
    const int font = row < 21.0f ? 13 : 15;
    const float height = row * static_cast<float>(lines.size() + 1) + 24.0f;
    Object* panel = make_card(app_, root, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, height}, 0.88f);
    auto text = [&](const std::string& name, const std::string& s, float x, float y, float w,
                    bool bold) {
        make_corner_text(app_, panel, name, {x, y}, {w, row}, font, bold)->text = s;
    };
    text("Title", TextManager::GetText(app_, "KeyHelpTitle"), 16.0f, -10.0f, 568.0f, true);
    for (size_t i = 0; i < lines.size(); ++i) {
        const float y = -10.0f - row * static_cast<float>(i + 1);
        text("Keys" + std::to_string(i), lines[i].first, 16.0f, y, 270.0f, true);
        text("Does" + std::to_string(i), lines[i].second, 296.0f, y, 290.0f, false);
    }
    help_ = Ref<Object>(root);
}

std::string KeyControls::key_label(const std::string& action) const {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) return {};
    // Controller names are skipped, so an action that has only pad keys gives an empty label, like
    // an unknown action.
    for (const auto& k : it->second)
        if (k.rfind("pad_", 0) != 0) {
            std::string s = k;
            // Single characters become capitals, "z" to "Z", while longer names such as "space"
            // stay as they are. The cast is needed because toupper is undefined for negative char
            // values.
            if (s.size() == 1)
                s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
            return s;
        }
    return {};
}

KeyControls& install_key_controls(App& app) {
    // Returning the installed service matters: a second KeyControls would add a second listener,
    // and each key would act twice.
    if (auto* k = app.service<KeyControls>()) return *k;
    auto& k = app.set_service(std::make_shared<KeyControls>(app));
    return k;
}

}  // namespace gr
