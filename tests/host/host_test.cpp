/*
 * Checks the path between the game and its host: HostBridge passes calls out to a Host, lists them
 * as events of the App, and hands callbacks to components in the scene by handler name. A
 * RecordingHost stands at the far end, giving scripted answers or failures and keeping the calls
 * it receives. The tests compare the two records, the App's events and the host's calls, which
 * differ when development mode skips a call.
 */
#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/core/app.h"

namespace gr {
namespace {

class Listener : public Behaviour {
  public:
    // The bridge finds this component only through the handler name registered in describe, so
    // that string must equal the one given to callback.
    GR_COMPONENT(Listener)
    static void describe(ClassBuilder<Listener>& c) {
        c.handler("GivePremissionToCameraFromAS", &Listener::answer);
    }
    std::vector<std::string> got;
    void answer(const std::string& s) { got.push_back(s); }
};

// An App whose bridge reaches a recording host.
struct Bridged {
    App app;
    // Must stay declared before bridge: make_host sets it while bridge is being initialised, and a
    // later position would let the nullptr initialiser wipe it. It only borrows the host, whose
    // ownership passes to the bridge.
    RecordingHost* host = nullptr;
    HostBridge bridge{app, make_host(), false};
    std::unique_ptr<Host> make_host() {
        auto h = std::make_unique<RecordingHost>();
        host = h.get();
        return h;
    }
};

TEST(HostBridge, CallsSkipInDevelopmentSwallowFailuresAndParseBooleans) {
    Bridged b;
    // Binds by declaration order, so h is the host pointer; reordering the members of Bridged
    // changes what these names mean.
    auto& [app, h, bridge] = b;
    h->answer("HasCameraaPremission", "True");
    EXPECT_EQ(bridge.call_bool("HasCameraaPremission"), std::optional<bool>(true));
    // An answer that is no boolean gives no value, rather than false.
    h->answer("HasCameraaPremission", "maybe");
    EXPECT_EQ(bridge.call_bool("HasCameraaPremission"), std::nullopt);
    h->fail("Vibrate");
    EXPECT_EQ(bridge.call("Vibrate", {""}), std::nullopt);
    EXPECT_TRUE(app.log().contains("'Vibrate' failed"));
    bridge.set_development(true);
    bridge.call("Flash", {""});
    // The skipped call never reached the host, yet it counts among the events below.
    EXPECT_EQ(h->count("Flash"), 0);
    int host_events = 0;
    for (auto& e : app.events().peek()) host_events += e["type"] == "host";
    // Two HasCameraaPremission calls, one Vibrate and one Flash make four; the call on the bridge
    // without a host comes after the count.
    EXPECT_EQ(host_events, 4) << "every call is listed, skipped or not";
    HostBridge none(app, nullptr, false);
    EXPECT_EQ(none.call("Rate", {""}), std::nullopt) << "no host at all is a swallowed failure";
}

// Calls and callbacks are kept as compact records; listed, each is the JSON object it always
// was, whatever its arguments hold (none, empty, digits and colons, many).
TEST(HostBridge, EveryCallIsListedAsItsOwnObjectAndRecordedWithItsArguments) {
    Bridged b;
    auto& [app, h, bridge] = b;
    h->answer("Rate", "yes");
    h->fail("Vibrate");
    // Four argument lists times three methods make 12 calls that reach the host.
    const std::vector<HostArgs> args = {{}, {""}, {"12:ab:", "3:x"}, {"a", "", "b", "0:"}};
    std::vector<nlohmann::json> want;
    std::vector<RecordingHost::Call> made;
    for (const HostArgs& a : args) {
        for (const char* method : {"Rate", "Vibrate", "Share"}) {
            bridge.call(method, a);
            made.push_back({method, a});
            nlohmann::json e{
                {"type", "host"}, {"method", method}, {"args", a}, {"time", app.time()}};
            // The three methods cover the three shapes of an event: Rate ok with a result, Vibrate
            // failed, Share ok with no result key because nothing was scripted for it.
            e["outcome"] = std::string(method) == "Vibrate" ? "failed: scripted failure" : "ok";
            if (std::string(method) == "Rate") e["result"] = "yes";
            want.push_back(e);
        }
        // Moves the clock between rounds, so an event listed with the wrong round's time would not
        // match.
        app.step(0.25);
    }
    bridge.set_development(true);
    // Left out of made on purpose: it is expected among the events as skipped but not among the
    // host's calls.
    bridge.call("Flash", {"on"});
    want.push_back({{"type", "host"},
                    {"method", "Flash"},
                    {"args", HostArgs{"on"}},
                    {"time", app.time()},
                    {"outcome", "skipped"}});
    bridge.callback("GivePremissionToCameraFromAS", "True");
    want.push_back({{"type", "host_callback"},
                    {"method", "GivePremissionToCameraFromAS"},
                    {"arg", "True"},
                    {"time", app.time()}});
    std::vector<std::string> listed, expected;
    for (const auto& e : app.events().peek())
        if (e["type"] == "host" || e["type"] == "host_callback") listed.push_back(e.dump());
    // Comparing the dumped text checks order and value types together; the order in which keys
    // were set does not matter, since nlohmann::json sorts them.
    for (const auto& e : want) expected.push_back(e.dump());
    EXPECT_EQ(listed, expected);
    ASSERT_EQ(h->calls.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(h->calls[i].method, made[i].method) << i;
        EXPECT_EQ(h->calls[i].args, made[i].args) << i;
    }
    EXPECT_EQ(h->count("Share"), 4);
}

TEST(RecordingHost, KeepsTheNewestCallsOnceItsRingIsFull) {
    RecordingHost h;
    // Five calls more than fit, so calls 0 to 4 drop out and call 5 becomes the front. The newest
    // is number kCapacity + 4, hence its argument below.
    for (size_t i = 0; i < RecordingHost::kCapacity + 5; ++i)
        h.invoke("Event", {std::to_string(i % 7), "x"});
    EXPECT_EQ(h.calls.size(), RecordingHost::kCapacity);
    EXPECT_EQ(h.calls.dropped(), 5u);
    EXPECT_EQ(h.calls.front().args, (HostArgs{"5", "x"})) << "the oldest five went";
    EXPECT_EQ(h.calls.back().args,
              (HostArgs{std::to_string((RecordingHost::kCapacity + 4) % 7), "x"}));
    // A ring that has already wrapped must start afresh after clear, with no arguments left over
    // from an earlier call.
    h.calls.clear();
    EXPECT_TRUE(h.calls.empty());
    h.invoke("Rate", {});
    EXPECT_EQ(h.calls.back().method, "Rate");
    EXPECT_TRUE(h.calls.back().args.empty());
}

TEST(HostBridge, CallbacksReachEveryActiveReceiver) {
    App app;
    HostBridge bridge(app, std::make_unique<RecordingHost>(), false);
    auto* a = app.scene().create("menu")->add<Listener>();
    auto* b = app.scene().create("feedback")->add<Listener>();
    Object* off = app.scene().create("off");
    auto* c = off->add<Listener>();
    // The object is switched off, not the component, and that is enough to keep the callback from
    // it.
    off->set_active(false);
    bridge.callback("GivePremissionToCameraFromAS", "True");
    EXPECT_EQ(a->got, std::vector<std::string>{"True"});
    EXPECT_EQ(b->got, std::vector<std::string>{"True"});
    EXPECT_TRUE(c->got.empty());
}

}  // namespace
}  // namespace gr
