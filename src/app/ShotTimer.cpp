/*
 * Times strings of shots as a small state machine: ready() arms a random delay, update() turns
 * standby into running at the beep, shot() records times measured from it, and ready(), stop() or
 * hide() closes the string. Closing goes through end_string(), which appends the shots to a JSON
 * list in the settings, trimmed to kKeptStrings. The panel text is rebuilt from the current state
 * by readout() on every update. show() builds the overlay and attaches the component, and find()
 * looks it up by object name, so a second show() returns the timer already there.
 */
#include "app/ShotTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/localisation/TextManager.h"
#include "app/overlay_ui.h"
#include "app/stored_settings.h"
#include "platform/core/assets.h"
#include "platform/core/audio.h"
#include "platform/core/ui.h"
#include "rig/malfunction.h"

namespace gr {

namespace {

constexpr const char* kStoredKey = "ShotTimerStrings";
constexpr const char* kObjectName = "ShotTimer";

std::string seconds_text(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

}  // namespace

void ShotTimer::describe(ClassBuilder<ShotTimer>& c) {
    GR_FIELDS(c, par, min_delay, max_delay, start_beep, par_beep);
}

std::vector<double> ShotTimer::splits() const {
    std::vector<double> out;
    for (size_t i = 1; i < shots_.size(); ++i) out.push_back(shots_[i] - shots_[i - 1]);
    return out;
}

void ShotTimer::adjust_par(float delta) {
    par = std::clamp(std::round((par + delta) * 10.0f) / 10.0f, 0.0f, 30.0f);
    auto& st = settings(app());
    st.set_float("ShotTimerPar", par);
    st.flush();
}

void ShotTimer::start() {
    // The stored par is clamped again on reading, since the settings may hold a value that
    // adjust_par() never wrote. The field's own value is the fallback.
    par = std::clamp(settings(app()).get_float("ShotTimerPar", par), 0.0f, 30.0f);
    if (!start_beep) start_beep.clip = app().assets().sound("sounds/ui/timer_beep");
    if (!par_beep) par_beep.clip = app().assets().sound("sounds/ui/timer_par");
}

// The audio source is added on first use and reused afterwards. An empty sound plays nothing.
void ShotTimer::beep(const SoundRef& s) {
    auto* src = object()->get<AudioSource>();
    if (!src) src = object()->add<AudioSource>();
    if (s) src->play_one_shot(s);
}

void ShotTimer::ready() {
    // A running string must be stored before the lists are cleared below, or its shots would be
    // lost.
    if (state_ == State::running) end_string();
    state_ = State::standby;
    shots_.clear();
    clears_.clear();
    early_ = false;
    par_beeped_ = false;
    // Keeps the range valid whatever the fields hold: a negative minimum becomes 0, and a maximum
    // below the minimum is raised to it, so 3 and 2 give a fixed delay of 3 s.
    const float lo = std::max(0.0f, min_delay), hi = std::max(lo, max_delay);
    beep_at_ = app().time() + static_cast<double>(app().random().range(lo, hi));
}

void ShotTimer::stop() {
    if (state_ == State::running) end_string();
    state_ = State::idle;
}

// A shot on standby only marks the false start. The state stays at standby until update() reaches
// the beep time and goes to idle without a beep, and early_ keeps its value until the next
// ready(), so the panel goes on saying why.
void ShotTimer::shot() {
    // Called before the state checks, so it runs for a shot in any state, but its value is kept
    // only for a timed shot.
    const auto clear = rig::take_clear_time(app());
    if (state_ == State::standby) {
        early_ = true;  // a shot before the beep: the string is void
        return;
    }
    if (state_ != State::running) return;
    shots_.push_back(app().time() - start_);
    if (clear) clears_.push_back(*clear);
}

void ShotTimer::update() {
    const double now = app().time();
    if (state_ == State::standby && now >= beep_at_) {
        if (early_) {
            state_ = State::idle;  // no string to time after a false start
        } else {
            state_ = State::running;
            start_ = now;
            beep(start_beep);
        }
    }
    // par_beeped_ makes this sound once in a string, even if the par is moved afterwards; ready()
    // arms it again. Lowering the par below the time already run, before it has sounded, makes it
    // sound on the next update.
    if (state_ == State::running && par > 0 && !par_beeped_ && now - start_ >= par) {
        par_beeped_ = true;
        beep(par_beep);
    }
    if (Object* t = object()->find_child("Panel/Text"))
        if (auto* text = t->get<UIText>()) text->text = readout();
}

// An empty string is dropped, so it can't push a stored one out. Otherwise the whole list is read,
// extended, trimmed from the oldest end and written back. shots_ is left as it is, so callers must
// leave the running state straight afterwards or the same string would be stored twice.
void ShotTimer::end_string() {
    if (shots_.empty()) return;
    auto strings = stored_strings(app());
    strings.push_back(shots_);
    while (strings.size() > kKeptStrings) strings.erase(strings.begin());
    nlohmann::json j = nlohmann::json::array();
    for (const auto& s : strings) {
        nlohmann::json row = nlohmann::json::array();
        // Milliseconds are all a timer shows; rounding keeps the stored text short.
        for (double t : s) row.push_back(std::round(t * 1000.0) / 1000.0);
        j.push_back(row);
    }
    auto& st = settings(app());
    st.set_string(kStoredKey, j.dump());
    st.flush();
}

std::string ShotTimer::readout() const {
    App& a = const_cast<App&>(app());
    auto say = [&a](const char* key, const std::string& value = {}) {
        return TextManager::GetText(a, key, {value});
    };
    std::string out;
    switch (state_) {
        case State::idle:
            out = say(early_ ? "TimerFalseStartAgain" : "TimerPressReady");
            break;
        case State::standby:
            out = say(early_ ? "TimerFalseStart" : "TimerStandby");
            break;
        case State::running: {
            // After shots at 1.20 and 1.45 the line gives the count 2, the time 1.45, the split
            // 0.25 and the first shot 1.20; the clear time shown is the latest one.
            out = say("TimerShots", std::to_string(shots_.size()));
            if (!shots_.empty()) out += "   " + say("TimerTime", seconds_text(shots_.back()));
            const auto sp = splits();
            if (!sp.empty()) out += "   " + say("TimerSplit", seconds_text(sp.back()));
            if (!clears_.empty()) out += "   " + say("TimerClear", seconds_text(clears_.back()));
            if (!shots_.empty()) out += "   " + say("TimerFirst", seconds_text(shots_.front()));
            break;
        }
    }
    if (par > 0) out += "   " + say("TimerPar", seconds_text(par));
    const float scale = app().time_scale();
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.0f", static_cast<double>(scale) * 100.0);
    out += "\n" + (scale == 1.0f ? say("TimerFullSpeed") : say("TimerSlowMotion", percent));
    return out;
}

std::vector<std::vector<double>> ShotTimer::stored_strings(App& app) {
    std::vector<std::vector<double>> out;
    // The last argument turns parse exceptions off: malformed text yields a discarded value, which
    // is no array and so takes the warning path below.
    const auto j =
        nlohmann::json::parse(settings(app).get_string(kStoredKey, "[]"), nullptr, false);
    if (!j.is_array()) {
        app.log().warn(std::string("shot timer: stored \"") + kStoredKey +
                       "\" is not a list of strings; starting afresh");
        return out;
    }
    // Rows that aren't arrays and entries that aren't numbers are skipped, and rows left empty are
    // dropped: [[1.2, "x"], [], 3] yields the single string 1.2.
    for (const auto& row : j) {
        if (!row.is_array()) continue;
        std::vector<double> s;
        for (const auto& t : row)
            if (t.is_number()) s.push_back(t.get<double>());
        if (!s.empty()) out.push_back(std::move(s));
    }
    while (out.size() > kKeptStrings) out.erase(out.begin());
    return out;
}

ShotTimer* ShotTimer::find(App& app) {
    Object* o = app.scene().find(kObjectName);
    return o ? o->get<ShotTimer>() : nullptr;
}

ShotTimer& ShotTimer::show(App& app) {
    if (ShotTimer* t = find(app)) return *t;
    Object* root = make_overlay(app, kObjectName, 900);
    Object* panel = make_card(app, root, {0.5f, 0.0f}, {0.0f, 12.0f}, {470.0f, 58.0f}, 0.82f);
    Object* text = app.scene().create("Text", panel);
    auto* trt = text->add<RectTransform>();
    trt->anchor_min = {0.0f, 0.0f};
    trt->anchor_max = {1.0f, 1.0f};
    // The text stretches with the card but stays 110 narrower, and is shifted left, to leave room
    // for the button, which takes the strip from 8 to 100 in from the right edge.
    trt->size_delta = {-110.0f, -8.0f};
    trt->anchored_position = {-50.0f, 0.0f};
    auto* t = text->add<UIText>();
    t->font_size = 14;
    t->align = "left";
    Object* btn = app.scene().create("btn_timer_ready", panel);
    auto* brt = btn->add<RectTransform>();
    brt->anchor_min = brt->anchor_max = {1.0f, 0.5f};
    brt->pivot = {1.0f, 0.5f};
    brt->anchored_position = {-8.0f, 0.0f};
    brt->size_delta = {92.0f, 40.0f};
    auto* img = btn->add<UIImage>();
    img->sprite = app.assets().sprite("ui/button");
    auto* button = btn->add<UIButton>();
    Object* label = app.scene().create("Label", btn);
    auto* lrt = label->add<RectTransform>();
    lrt->anchor_min = {0, 0};
    lrt->anchor_max = {1, 1};
    lrt->size_delta = {0, 0};
    auto* lt = label->add<UIText>();
    lt->text = TextManager::GetText(app, "TimerReady");
    lt->font_size = 16;
    auto* timer = root->add<ShotTimer>();
    // The click handler holds a Ref instead of the raw pointer and tests it at each click, because
    // the button's callback doesn't own the timer.
    Ref<Component> self(timer);
    button->clicked.push_back([self] {
        if (auto* tm = static_cast<ShotTimer*>(self.get())) tm->ready();
    });
    return *timer;
}

void ShotTimer::hide(App& app) {
    // A string under way when the timer goes is kept as if Ready had ended it.
    if (ShotTimer* t = find(app)) {
        t->stop();
        app.scene().destroy(t->object());
    }
}

}  // namespace gr
