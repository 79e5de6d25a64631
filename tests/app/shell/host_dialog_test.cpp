// The desktop host's questions, drawn in the game's dialog style over the scene that shows.
#include <gtest/gtest.h>

#include <sstream>

#include "game/game_app.h"
#include "host/HostDialog.h"
#include "host/desktop_host.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/session/session.h"

namespace gr {
namespace {

struct DesktopShell {
    std::unique_ptr<App> app;
    DesktopHost* host = nullptr;
    int quits = 0;
    std::ostringstream out;

    DesktopShell() {
        GameSetup setup;
        setup.config.width = 1280;
        setup.config.height = 720;
        setup.host = [this](App& a) -> std::unique_ptr<Host> {
            DesktopHost::Options o;
            o.quit = [this] { ++quits; };
            auto h = std::make_unique<DesktopHost>(a, o);
            host = h.get();
            return h;
        };
        app = make_game_app(std::move(setup));
        app->open_scene("mainScene");
        app->run_frames(5);
    }
    HostDialog* dialog() {
        HostDialog* found = nullptr;
        app->scene().for_each([&](Object& o) {
            if (auto* d = o.get<HostDialog>(); d && !o.destroying()) found = d;
        });
        return found;
    }
    std::string run(const std::string& line) { return Session(*app, out).execute(line); }
};

TEST(HostDialog, TheExitQuestionIsTheGamesOwnDialogAndOnlyYesLeaves) {
    DesktopShell s;
    s.host->invoke("show_custom_exit", {""});
    s.app->run_frames(2);
    HostDialog* d = s.dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->object()->name(), "HostDialog_exit");
    // A second question while one is open is answered No at once, not stacked.
    s.host->invoke("show_custom_exit", {""});
    s.app->run_frames(2);
    EXPECT_EQ(s.quits, 0);

    // Whatever lies under the dimmed back does not take the click; No closes the dialog.
    EXPECT_EQ(s.run("tap No"), "");
    s.app->run_frames(2);
    EXPECT_EQ(s.dialog(), nullptr);
    EXPECT_EQ(s.quits, 0);

    // Back (Escape) dismisses the question as No, and the menu under it does not take it.
    s.host->invoke("show_custom_exit", {""});
    s.app->run_frames(2);
    ASSERT_NE(s.dialog(), nullptr);
    EXPECT_EQ(s.run("back"), "");
    s.app->run_frames(2);
    EXPECT_EQ(s.dialog(), nullptr) << "Escape leaves the question open";
    EXPECT_EQ(s.quits, 0);

    s.host->invoke("show_custom_exit", {""});
    s.app->run_frames(2);
    EXPECT_EQ(s.run("tap Yes"), "");
    EXPECT_EQ(s.quits, 1);
}

TEST(HostDialog, EveryHostQuestionHasItsDialog) {
    const std::pair<const char*, const char*> cases[] = {
        {"show_custom_exit", "HostDialog_exit"},
        {"RateOnBack", "HostDialog_rate"},
        {"RequestCameraPremission", "HostDialog_camera"}};
    for (const auto& [method, dialog] : cases) {
        DesktopShell s;
        s.host->invoke(method, {""});
        s.app->run_frames(2);
        ASSERT_NE(s.dialog(), nullptr) << method;
        EXPECT_EQ(s.dialog()->object()->name(), dialog);
        EXPECT_EQ(s.run("tap No"), "") << method;
    }
}

TEST(HostDialog, ACameraQuestionLeftOpenWhenTheSceneChangesAnswersNo) {
    DesktopShell s;
    s.host->invoke("RequestCameraPremission", {""});
    s.app->run_frames(2);
    ASSERT_NE(s.dialog(), nullptr);
    s.app->load_scene("mainScene");
    s.app->run_frames(3);
    EXPECT_EQ(s.dialog(), nullptr);
    // The host answered the game (No) rather than leaving the request hanging, and asks again.
    std::vector<std::string> answers;
    for (auto& e : s.app->events().take())
        if (e.value("method", "") == "GivePremissionToCameraFromAS")
            answers.push_back(e.value("arg", ""));
    EXPECT_EQ(answers, std::vector<std::string>{"False"});
    s.host->invoke("RequestCameraPremission", {""});
    s.app->run_frames(2);
    EXPECT_NE(s.dialog(), nullptr);
}

}  // namespace
}  // namespace gr
