// The counter stays in front: nothing of the weapon, the hint hand or the smoke is drawn over
// the ammunition counter, at any zoom step, while the Duelmark's ramrod rises out of the barrel
// and drives the charge home and while the shot's smoke rises. (The buttons are on the canvas,
// which is drawn after the whole world.)
#include <gtest/gtest.h>

#include <sstream>

#include "app/TipGuide.h"
#include "platform/core/scene.h"
#include "platform/core/sprite.h"
#include "platform/render/sdl_renderer.h"
#include "platform/session/session.h"
#include "shell_support.h"

namespace gr::test {
namespace {

struct Duelmark {
    Shell s;
    std::ostringstream out, err;
    Session session{*s.app, out};
    std::unique_ptr<SdlRenderer> renderer;
    std::vector<std::string> over;

    Duelmark(int w, int h) : s({}, w, h, true, Entry::intro) {
        s.identity_order();
        add_app_commands(session);
        RenderOptions o;
        o.list_world_quads = true;
        renderer = SdlRenderer::offscreen(w, h, nullptr, o);
        run("row 6\nwait 1\ntips on\nwait 0.3");
    }
    void run(const std::string& lines) {
        std::istringstream in(lines + "\n");
        ASSERT_EQ(session.run(in, err), 0) << err.str() << "\n" << lines;
    }
    // Follows the tips until the step `until` is next (or the weapon is ready for "").
    void follow_tips_to(const std::string& until) {
        auto* guide = s.app->scene().find("_init")->get<TipGuide>();
        ASSERT_TRUE(guide);
        std::string last;
        for (int i = 0; i < 40; ++i) {
            const auto step = guide->step();
            if (!step || step->text == until) return;
            last = step->text;
            for (const auto& l : step->lines) last += " | " + l;
            std::string lines;
            for (const auto& l : step->lines) lines += l + "\n";
            run(lines + "wait 1.2");
        }
        ADD_FAILURE() << "the tips never led to " << until << "; stuck at " << last;
    }
    // Draws `frames` frames and notes each quad drawn over the counter after it.
    void watch(const std::string& what, int frames) {
        ASSERT_TRUE(renderer);
        Object* counter = s.app->scene().find("txt_bullets_num");
        ASSERT_TRUE(counter);
        const Component* text = counter->get<TextMesh>();
        ASSERT_TRUE(text);
        for (int f = 0; f < frames; ++f) {
            run("frames 1");
            renderer->draw(*s.app);
            const auto& quads = renderer->stats().world_quads;
            size_t first = quads.size();
            RenderStats::WorldQuad box{nullptr, 1e9f, 1e9f, -1e9f, -1e9f};
            for (size_t i = 0; i < quads.size(); ++i) {
                if (quads[i].from != text) continue;
                first = std::min(first, i);
                box.x0 = std::min(box.x0, quads[i].x0), box.y0 = std::min(box.y0, quads[i].y0);
                box.x1 = std::max(box.x1, quads[i].x1), box.y1 = std::max(box.y1, quads[i].y1);
            }
            ASSERT_LT(first, quads.size()) << what << ": the counter is not drawn";
            for (size_t i = first; i < quads.size(); ++i) {
                const auto& q = quads[i];
                if (q.from == text || q.x1 <= box.x0 || box.x1 <= q.x0 || q.y1 <= box.y0 ||
                    box.y1 <= q.y0)
                    continue;
                over.push_back(what + " frame " + std::to_string(f) + ": " +
                               q.from->object()->name() + " over the counter");
            }
        }
    }
};

TEST(DrawOrder, NothingIsDrawnOverTheCounterWhileRammingAndFiring) {
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)})
        for (int zoom = 0; zoom < 3; ++zoom) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + " zoom " +
                         std::to_string(zoom));
            Duelmark d(size.x, size.y);
            // Turned up first: zoomed in on a 4:3 screen, the barrel the tip names runs off it.
            d.follow_tips_to("TipRamrod");
            for (int z = 0; z < zoom; ++z) d.run("tap menu_Zoom\nwait 0.6");
            const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y) +
                                   " zoom " + std::to_string(zoom);
            // The tip's own hand shows on the ramrod while it is pressed and rides up with it.
            d.run("wait 0.5\npress Sipka");
            d.watch(at + " ramming", 45);
            d.run("release");
            d.watch(at + " ramrod back", 25);
            d.follow_tips_to("");
            d.run("tool 1 tap");
            d.watch(at + " smoke", 60);
            std::string all;
            for (const auto& o : d.over) all += o + "\n";
            EXPECT_TRUE(d.over.empty()) << d.over.size() << " quads over the counter:\n" << all;
        }
}

}  // namespace
}  // namespace gr::test
