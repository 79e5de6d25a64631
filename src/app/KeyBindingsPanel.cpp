/*
 * Builds and drives the overlay that lists the 28 actions with their keys and lets the player move
 * a key to another action. show() makes the widgets and actions() fixes their order; after that
 * the state lives in waiting_, cursor_ and status_, and refresh() copies it, with the bindings of
 * KeyControls, into widgets it finds by name. Row taps and the key presses KeyControls hands to
 * on_key() both lead to choose(), and the next key then goes to KeyControls::bind_key(). hide()
 * destroys the whole overlay, so this state lasts only as long as the panel shows.
 */
#include "app/KeyBindingsPanel.h"

#include <algorithm>

#include "app/KeyControls.h"
#include "app/localisation/TextManager.h"
#include "app/overlay_ui.h"
#include "platform/core/ui.h"

namespace gr {

namespace {

constexpr const char* kObjectName = "KeyBindings";
constexpr float kRow = 17.0f;
// The title above the rows and the status line and Defaults button under them.
constexpr float kHead = 30.0f;
constexpr float kFoot = 32.0f;
// Also the distance Left and Right move the cursor in on_key(), so the columns drawn and the
// columns the keys reach agree.
constexpr size_t kPerColumn = 14;
// Two columns fit the narrowest canvas (4:3 is about 715 reference pixels wide).
constexpr float kColumn = 336.0f;

// An action left without keys, as when another action took its only one, shows the KeyBindingsNone
// text instead of a blank.
std::string keys_text(App& app, const std::vector<std::string>& keys) {
    std::string t;
    for (const auto& k : keys) t += (t.empty() ? "" : ", ") + k;
    return t.empty() ? TextManager::GetText(app, "KeyBindingsNone") : t;
}

}  // namespace

// An index into this list is both the row's place on the panel and the value of cursor_. Each name
// must also be in KeyControls::defaults(): refresh() looks it up with at(), which throws for a
// name the map lacks.
const std::vector<std::string>& KeyBindingsPanel::actions() {
    static const std::vector<std::string> a = {
        "tool1",      "tool2", "tool3", "tool4",  "tool5",    "tool6",        "tool7",
        "tool8",      "tool9", "fire",  "back",   "zoom",     "settings",     "effects",
        "tips",       "prev",  "next",  "choose", "help",     "camera_front", "camera_rear",
        "camera_off", "timer", "ready", "par_up", "par_down", "readout",      "bindings"};
    return a;
}

bool KeyBindingsPanel::choose(const std::string& action) {
    const auto& a = actions();
    const auto it = std::find(a.begin(), a.end(), action);
    if (it == a.end()) return false;
    // The cursor moves too, so after a tap the arrow keys go on from the tapped row.
    cursor_ = static_cast<size_t>(it - a.begin());
    waiting_ = action;
    status_ = TextManager::GetText(app(), "KeyBindingsAsk",
                                   {KeyControls::describe_action(app(), action)});
    refresh();
    return true;
}

bool KeyBindingsPanel::on_key(const std::string& key, bool down) {
    if (!down) {
        // Only the release of a press the panel used is claimed, and only once, as the name is
        // cleared with it.
        if (key != swallow_up_) return false;
        swallow_up_.clear();
        return true;
    }
    auto* controls = app().service<KeyControls>();
    if (!controls) return false;
    if (!waiting_.empty()) {
        // Tested before binding, so Escape ends the wait and cannot be assigned here. Other keys
        // go to bind_key(), even the arrows and the key that opened the panel.
        if (key == "escape") {
            waiting_.clear();
            status_ = TextManager::GetText(app(), "KeyBindingsUnchanged");
        } else {
            // Copied because waiting_ is cleared before the binding and the status text, which
            // both still need the name.
            const std::string action = waiting_;
            waiting_.clear();
            const std::string was = controls->bind_key(action, key);
            const std::string does = KeyControls::describe_action(app(), action);
            status_ = was.empty() ? TextManager::GetText(app(), "KeyBindingsNowOn", {does, key})
                                  : TextManager::GetText(
                                        app(), "KeyBindingsTakenFrom",
                                        {does, key, KeyControls::describe_action(app(), was)});
            swallow_up_ = key;
        }
        refresh();
        return true;
    }
    const auto& a = actions();
    // Read from the current bindings, so the key that opens the panel also closes it after the
    // player has moved it.
    const auto& closers = controls->bindings().at("bindings");
    if (key == "escape" || std::find(closers.begin(), closers.end(), key) != closers.end()) {
        swallow_up_ = key;
        hide(app());
        return true;
    }
    if (key == "up" || key == "pad_dpup") {
        // Adding size - 1 steps back without taking an unsigned value below zero: with 28 rows, 0
        // becomes 27 % 28 = 27, the last row.
        cursor_ = (cursor_ + a.size() - 1) % a.size();
    } else if (key == "down" || key == "pad_dpdown") {
        cursor_ = (cursor_ + 1) % a.size();
    } else if (key == "left" || key == "pad_dpleft") {
        cursor_ = cursor_ >= kPerColumn ? cursor_ - kPerColumn : cursor_;
    } else if (key == "right" || key == "pad_dpright") {
        // Row 3 goes to 17, the same height in the second column. From 20 the sum is 34, which is
        // capped at 27 so that cursor_ stays a valid index.
        cursor_ = std::min(cursor_ + kPerColumn, a.size() - 1);
    } else if (key == "return" || key == "pad_a") {
        swallow_up_ = key;
        choose(a[cursor_]);
        return true;
    }
    refresh();
    return true;  // the panel is in front: other keys do nothing while it shows
}

void KeyBindingsPanel::reset_defaults() {
    if (auto* controls = app().service<KeyControls>()) controls->reset_defaults();
    // Ends a wait in progress; otherwise the next key would be bound over the defaults just
    // restored.
    waiting_.clear();
    status_ = TextManager::GetText(app(), "KeyBindingsAllDefault");
    refresh();
}

// Redrawing on every update also shows bindings changed from elsewhere, such as by
// KeyControls::set_binding().
void KeyBindingsPanel::update() {
    refresh();
}

void KeyBindingsPanel::refresh() {
    auto* controls = app().service<KeyControls>();
    Object* panel = object()->find_child("Panel");
    if (!controls || !panel) return;
    const auto& a = actions();
    for (size_t i = 0; i < a.size(); ++i) {
        Object* row = panel->find_child("row_" + a[i]);
        if (!row) continue;
        // The waiting colour is tested first because choose() puts the cursor on the same row. An
        // empty waiting_ matches no row, as no action has an empty name.
        if (auto* img = row->get<UIImage>())
            img->color = a[i] == waiting_ ? Color(0.55f, 0.38f, 0.10f, 0.95f)
                         : i == cursor_   ? Color(0.22f, 0.27f, 0.34f, 0.95f)
                                          : Color(0.12f, 0.14f, 0.18f, 0.90f);
        if (Object* k = row->find_child("Keys"))
            if (auto* t = k->get<UIText>())
                t->text = a[i] == waiting_ ? TextManager::GetText(app(), "KeyBindingsWaiting")
                                           : keys_text(app(), controls->bindings().at(a[i]));
    }
    if (Object* s = panel->find_child("Status"))
        if (auto* t = s->get<UIText>()) t->text = status_;
}

KeyBindingsPanel* KeyBindingsPanel::find(App& app) {
    Object* o = app.scene().find(kObjectName);
    return o ? o->get<KeyBindingsPanel>() : nullptr;
}

KeyBindingsPanel& KeyBindingsPanel::show(App& app) {
    if (KeyBindingsPanel* p = find(app)) return *p;
    Object* root = make_overlay(app, kObjectName, 1100);
    // The dimmed backdrop takes every tap that misses the rows, so nothing behind reacts.
    root->add<UIImage>()->color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    const auto& a = actions();
    // Rounds up: 28 actions give (28 + 13) / 14 = 2 columns, and a 29th would start a third. Two
    // columns make the card 12 + 672 = 684 wide; a third would make it 1020, wider than the
    // narrowest canvas.
    const size_t columns = (a.size() + kPerColumn - 1) / kPerColumn;
    const float width = 12.0f + kColumn * static_cast<float>(columns);
    const float height = kHead + kRow * static_cast<float>(kPerColumn) + kFoot;
    // A little above the middle, between the tool buttons and the sound themes: the camera
    // buttons in the bottom-left corner stay in sight.
    Object* panel = make_card(app, root, {0.5f, 0.5f}, {0.0f, 36.0f}, {width, height}, 0.94f);
    make_corner_text(app, panel, "Title", {12.0f, -8.0f}, {400.0f, 22.0f}, 14, true)->text =
        TextManager::GetText(app, "KeyBindingsTitle");
    auto* self = root->add<KeyBindingsPanel>();
    // The button callbacks hold this reference instead of a raw pointer and test it on each click,
    // so a click does nothing once the component is gone.
    Ref<Component> ref(self);
    for (size_t i = 0; i < a.size(); ++i) {
        const float x = 12.0f + kColumn * static_cast<float>(i / kPerColumn);
        // Offsets count down from the card's top-left corner, hence the minus signs. Row 17 is
        // column 1, slot 3: x = 12 + 336 = 348 and y = -30 - 51 = -81.
        const float y = -kHead - kRow * static_cast<float>(i % kPerColumn);
        Object* row = app.scene().create("row_" + a[i], panel);
        auto* rt = row->add<RectTransform>();
        rt->anchor_min = rt->anchor_max = {0.0f, 1.0f};
        rt->pivot = {0.0f, 1.0f};
        rt->anchored_position = {x, y};
        rt->size_delta = {kColumn - 8.0f, kRow - 2.0f};
        row->add<UIImage>();
        auto* button = row->add<UIButton>();
        const std::string action = a[i];
        button->clicked.push_back([ref, action] {
            if (auto* p = static_cast<KeyBindingsPanel*>(ref.get())) p->choose(action);
        });
        make_corner_text(app, row, "Does", {6.0f, -1.0f}, {140.0f, kRow - 3.0f}, 11, false)->text =
            KeyControls::describe_action(app, action);
        // Plain, not bold: three keys of a controller fill the column.
        make_corner_text(app, row, "Keys", {148.0f, -1.0f}, {kColumn - 156.0f, kRow - 3.0f}, 11,
                         false);
    }
    // Ends at x = 566 on the 684 wide card, just short of the Defaults button, whose left edge is
    // at 574.
    make_corner_text(app, panel, "Status",
                     {12.0f, -kHead - kRow * static_cast<float>(kPerColumn) - 6.0f},
                     {width - 130.0f, 22.0f}, 11, false);
    Object* btn = app.scene().create("btn_bindings_defaults", panel);
    auto* brt = btn->add<RectTransform>();
    brt->anchor_min = brt->anchor_max = {1.0f, 0.0f};
    brt->pivot = {1.0f, 0.0f};
    brt->anchored_position = {-10.0f, 6.0f};
    brt->size_delta = {100.0f, 24.0f};
    btn->add<UIImage>()->sprite = app.assets().sprite("ui/button");
    btn->add<UIButton>()->clicked.push_back([ref] {
        if (auto* p = static_cast<KeyBindingsPanel*>(ref.get())) p->reset_defaults();
    });
    Object* label = app.scene().create("Label", btn);
    auto* lrt = label->add<RectTransform>();
    lrt->anchor_min = {0, 0};
    lrt->anchor_max = {1, 1};
    lrt->size_delta = {0, 0};
    auto* lt = label->add<UIText>();
    lt->text = TextManager::GetText(app, "KeyBindingsDefaults");
    lt->font_size = 12;
    // Keeps the label, which covers the whole button, from taking the taps meant for it.
    lt->raycast_target = false;
    // Fills in the colours, key names and status line now, so the panel is complete before its
    // first update.
    self->refresh();
    return *self;
}

void KeyBindingsPanel::hide(App& app) {
    if (Object* o = app.scene().find(kObjectName)) app.scene().destroy(o);
}

}  // namespace gr
