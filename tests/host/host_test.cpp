/*
 * Tests HostBridge in both directions: calls from the game out to a host, and callbacks from the
 * host in to components of the scene. RecordingHost plays the host, with answers and failures set
 * by the test, and Listener keeps what the callbacks deliver.
 */
#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/core/app.h"

namespace gr {
namespace {

// describe() ties the callback's name to answer(), which is how the bridge's callback finds this
// component. `got` keeps the arguments in order of arrival.
class Listener : public Behaviour {
  public:
    GR_COMPONENT(Listener)
    static void describe(ClassBuilder<Listener>& c) {
        c.handler("GivePremissionToCameraFromAS", &Listener::answer);
    }
    std::vector<std::string> got;
    void answer(const std::string& s) { got.push_back(s); }
};

TEST(HostBridge, CallsSkipInDevelopmentSwallowFailuresAndParseBooleans) {
    App app;
    auto rec = std::make_unique<RecordingHost>();
    // Taken before the move, as the bridge owns the host from then on; `h` is good only while
    // `bridge` lives.
    RecordingHost* h = rec.get();
    HostBridge bridge(app, std::move(rec), false);
    h->answer("HasCameraaPremission", "True");
    EXPECT_EQ(bridge.call_bool("HasCameraaPremission"), std::optional<bool>(true));
    // Text that is no boolean must give no value, not false.
    h->answer("HasCameraaPremission", "maybe");
    EXPECT_EQ(bridge.call_bool("HasCameraaPremission"), std::nullopt);
    h->fail("Vibrate");
    EXPECT_EQ(bridge.call("Vibrate", {""}), std::nullopt);
    EXPECT_TRUE(app.log().contains("'Vibrate' failed"));
    bridge.set_development(true);
    bridge.call("Flash", {""});
    EXPECT_EQ(h->count("Flash"), 0);
    // The four are two HasCameraaPremission calls, the failed Vibrate and the skipped Flash. Count
    // them before `none` makes its call on the same app.
    int host_events = 0;
    for (auto& e : app.events().peek()) host_events += e["type"] == "host";
    EXPECT_EQ(host_events, 4) << "every call is listed, skipped or not";
    HostBridge none(app, nullptr, false);
    EXPECT_EQ(none.call("Rate", {""}), std::nullopt) << "no host at all is a swallowed failure";
}

TEST(HostBridge, CallbacksReachEveryActiveReceiver) {
    App app;
    HostBridge bridge(app, std::make_unique<RecordingHost>(), false);
    auto* a = app.scene().create("menu")->add<Listener>();
    auto* b = app.scene().create("feedback")->add<Listener>();
    Object* off = app.scene().create("off");
    auto* c = off->add<Listener>();
    // Switched off after the component was added, so the receiver exists and is passed over only
    // for being inactive.
    off->set_active(false);
    bridge.callback("GivePremissionToCameraFromAS", "True");
    EXPECT_EQ(a->got, std::vector<std::string>{"True"});
    EXPECT_EQ(b->got, std::vector<std::string>{"True"});
    EXPECT_TRUE(c->got.empty());
}

}  // namespace
}  // namespace gr
