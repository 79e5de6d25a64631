/*
 * Gives the tests a headless app configuration and a component that notes which hooks and handlers
 * reach it. The configuration registers Recorder through a module, so tests can add one without
 * registering it themselves. Hooks and most handlers pass through log, which writes the label and
 * the event into the journal a test has attached; recorders that share a journal leave one list in
 * call order.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace gr::test {

// A behaviour that writes every hook it receives into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    bool has(const std::string& s) const {
        for (const auto& l : lines)
            if (l == s) return true;
        return false;
    }
    int index_of(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        // An absent line sorts before every real index, so a test comparing the order of two lines
        // must also check that the earlier one is present.
        return -1;
    }
};

class Recorder : public Behaviour {
  public:
    GR_COMPONENT(Recorder)
    static void describe(ClassBuilder<Recorder>& c) {
        c.field("label", &Recorder::label)
            .field("target", &Recorder::target)
            .handler("Ping", &Recorder::ping)
            .handler("Count", &Recorder::count)
            .handler("TouchBegan", &Recorder::touch_began)
            .handler("TouchDragged", &Recorder::touch_dragged)
            .handler("TouchHeld", &Recorder::touch_held)
            .handler("TouchEnded", &Recorder::touch_ended);
    }
    std::string label = "r";
    Ref<Object> target;
    // Not owned, and null means nothing is recorded. It must outlive the recorder, because
    // on_destroy still writes to it.
    Journal* journal = nullptr;
    int pings = 0;
    int last_count = 0;

    void log(const std::string& what) {
        // With the default label, awake is written as "r.awake".
        if (journal) journal->add(label + "." + what);
    }
    void awake() override { log("awake"); }
    void on_enable() override { log("on_enable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void late_update() override { log("late_update"); }
    void on_disable() override { log("on_disable"); }
    void on_destroy() override { log("on_destroy"); }
    void on_volume_enter(TouchVolume&) override { log("enter"); }
    void on_volume_exit(TouchVolume&) override { log("exit"); }
    void ping() {
        ++pings;
        log("Ping");
    }
    // Leaves no journal line; a test reads last_count instead.
    void count(int n) { last_count = n; }
    void touch_began() { log("TouchBegan"); }
    void touch_dragged() { log("TouchDragged"); }
    void touch_held() { log("TouchHeld"); }
    void touch_ended() { log("TouchEnded"); }
};

inline AppConfig headless_config() {
    AppConfig c;
    c.width = 1280;
    c.height = 720;
    c.modules.push_back([](App& a) { a.register_class<Recorder>(); });
    return c;
}

}  // namespace gr::test
