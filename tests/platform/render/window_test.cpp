// The desktop window on a real X display: a private Xvfb server started by the test (the test
// is skipped where there is none). Drawn by the CPU rasterizer into the window's surface, the
// window shows the App's frame, leaves an unchanged frame alone, and follows a new window size
// with a renderer of that size.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/render/window.h"
#include "render_fixture.h"

namespace gr::test {
namespace {

// An Xvfb server of its own on a free display number, stopped with the test.
class PrivateDisplay {
  public:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it takes connections.
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        while (pid_ > 0 && poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

class WindowOnDisplay : public RenderTest {
  protected:
    PrivateDisplay display;

    void SetUp() override {
        RenderTest::SetUp();
        if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("GUNROOM_RENDERER", "cpu", 1);
        cam->background = {0.0f, 0.5f, 1.0f, 1.0f};
    }
    // The colour the window's own surface holds at (x, y).
    static Rgba shown(Window& w, int x, int y) {
        const SDL_Surface* s = SDL_GetWindowSurface(w.sdl_window());
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], s->format, &r, &g, &b);
        return {r, g, b, 255};
    }
    bool step_and_present(Window& w) {
        frame();
        const bool drew = w.renderer().drew();
        w.present();
        return drew;
    }
};

TEST_F(WindowOnDisplay, TheRasterizerDrawsTheWindowOnlyWhenItChangesAndFollowsItsSize) {
    Log log;
    auto w = Window::open("window test", 640, 400, log);
    ASSERT_TRUE(w) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_TRUE(log.contains("drawn by the engine's rasterizer (GUNROOM_RENDERER=cpu)"));
    ASSERT_TRUE(w->renderer().draws_window_surface());
    w->attach(*app);
    EXPECT_EQ(app->screen_width(), 640);
    EXPECT_EQ(app->screen_height(), 400);

    EXPECT_TRUE(step_and_present(*w));
    EXPECT_TRUE(near(shown(*w, 320, 200), {0, 128, 255, 255})) << shown(*w, 320, 200);
    EXPECT_FALSE(step_and_present(*w)) << "the same frame again";
    cam->background = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(step_and_present(*w));
    EXPECT_TRUE(near(shown(*w, 320, 200), kRed)) << shown(*w, 320, 200);

    // A new size reaches the App and the renderer through the window's events.
    SDL_SetWindowSize(w->sdl_window(), 800, 500);
    for (int i = 0; i < 200 && w->drawable_size() != glm::ivec2(800, 500); ++i) {
        SDL_Delay(5);
        w->pump(*app);
    }
    ASSERT_EQ(w->drawable_size(), glm::ivec2(800, 500));
    EXPECT_EQ(app->screen_width(), 800);
    EXPECT_EQ(app->screen_height(), 500);
    EXPECT_EQ(app->renderer(), &w->renderer());
    EXPECT_TRUE(step_and_present(*w));
    EXPECT_TRUE(near(shown(*w, 790, 490), kRed)) << shown(*w, 790, 490);
    app->set_renderer(nullptr);
}

}  // namespace
}  // namespace gr::test
