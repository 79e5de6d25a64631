// What the moving parts of the magazine-fed weapons and the machine gun show, measured on the
// drawn frame at 16:9: a closed action hides its chambered round, a slide or bolt held back stays
// joined to the weapon and shows its whole stroke, the folded stock is in sight, and the machine
// gun's belt, guard and thrown-out cases keep to their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "picture.h"
#include "weapons/magazine/mag_fixture.h"

namespace gr::test {
namespace {

constexpr int kW = 1280, kH = 720;

struct Look {
    Mag m;
    Picture pic;
    explicit Look(int row) : m(row, kW, kH), pic(m.app(), kW, kH) {}
    Object* find(const std::string& n) { return m.find(n); }
    // Charging handle or slide held back by its tool button.
    void hold_back() {
        m.find("btn_gun_meny_2")->get<_toolScript_ButtonsReflection>()->OnPress();
        m.s.frames(12);
    }
    void let_go() {
        m.find("btn_gun_meny_2")->get<_toolScript_ButtonsReflection>()->OnRelease();
        m.wait(0.4);
    }
    void dump(const std::string& name) {
        if (const char* d = std::getenv("GR_LOOK_DUMP")) {
            pic.mask();
            pic.save(std::string(d) + "/" + name + ".png");
        }
    }
};

// The pixels of the biggest 8-connected piece of a mask.
Mask biggest_piece(const Mask& m) {
    std::vector<int> label(m.on.size(), 0);
    int best = 0, best_size = 0, next = 0;
    for (size_t i = 0; i < m.on.size(); ++i) {
        if (!m.on[i] || label[i]) continue;
        ++next;
        int size = 0;
        std::deque<size_t> todo{i};
        label[i] = next;
        while (!todo.empty()) {
            const size_t p = todo.front();
            todo.pop_front();
            ++size;
            const int x = int(p % size_t(m.w)), y = int(p / size_t(m.w));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= m.w || ny >= m.h) continue;
                    const size_t q = size_t(ny * m.w + nx);
                    if (m.on[q] && !label[q]) label[q] = next, todo.push_back(q);
                }
        }
        if (size > best_size) best_size = size, best = next;
    }
    Mask out = m;
    for (size_t i = 0; i < m.on.size(); ++i) out.on[i] = label[i] == best;
    return out;
}

class SlideLook : public ::testing::TestWithParam<int> {};

// Loaded and charged: the round in the chamber is drawn (it is the counter's extra round) but
// nothing of it shows while the action is closed; not over the barrel in an open-top slide.
TEST_P(SlideLook, ClosedActionHidesTheChamberedRound) {
    Look l(GetParam());
    l.m.magazine();
    l.m.charge();
    Object* round = l.find("Metak");
    ASSERT_NE(round, nullptr);
    ASSERT_TRUE(round->get<SpriteRenderer>()->enabled()) << "no round was chambered";
    const int seen = l.pic.shown({round}).count();
    l.dump("chamber_row" + std::to_string(GetParam()));
    EXPECT_EQ(seen, 0) << seen << " pixels of the chambered round show with the action closed";
}

// Held back, the slide or bolt stays one piece with the weapon (no part of it floats over a
// gap), and what the player drags shows its whole stroke, long enough to see.
TEST_P(SlideLook, HeldBackTheSlideStaysJoinedAndShowsItsStroke) {
    Look l(GetParam());
    Object* rel = l.find("rel_button");
    ASSERT_NE(rel, nullptr);
    const float travel = -rel->get<gizmo>()->XlockMax * l.m.px_per_unit();
    const Mask::Box rest = l.pic.shown({rel}).box();
    ASSERT_GE(rest.x1, 0) << "the slide shows nothing at rest";
    l.hold_back();
    const Mask all = l.pic.mask();
    const Mask moving = l.pic.shown({rel});
    l.dump("back_row" + std::to_string(GetParam()));
    const Mask::Box back = moving.box();
    // The nearer of its two ends moves back by most of the travel (a port may hide the other),
    // and a stroke the eye reads: at least 40 px at this size.
    const int shift = std::max(rest.x0 - back.x0, rest.x1 - back.x1);
    EXPECT_GE(float(shift), std::max(0.8f * travel, 40.0f))
        << "the slide shows " << shift << " px of a " << travel << " px stroke";
    const Mask apart = moving.minus(biggest_piece(all));
    EXPECT_LE(apart.count(), moving.count() / 50)
        << apart.count() << " of the slide's " << moving.count()
        << " pixels are apart from the weapon, from (" << apart.box().x0 << "," << apart.box().y0
        << ") to (" << apart.box().x1 << "," << apart.box().y1 << ")";
}

INSTANTIATE_TEST_SUITE_P(Weapons, SlideLook, ::testing::Values(1, 7, 4, 5, 13),
                         [](const auto& info) { return "row" + std::to_string(info.param); });

// The Tessa's stock starts folded: folded onto the near side, it is in sight along most of its
// length (the grip, trigger and charging handle lie over parts of it), not a corner peeking out
// from behind the receiver.
TEST(StockLook, TheFoldedStockIsInSight) {
    Look l(5);
    Object* stock = l.find("Drska_Levo");
    ASSERT_NE(stock, nullptr);
    const Mask own = l.pic.alone(stock);
    const Mask seen = l.pic.shown({stock});
    l.dump("stock_row5");
    ASSERT_GT(own.count(), 1000);
    const int own_w = own.box().x1 - own.box().x0, seen_w = seen.box().x1 - seen.box().x0;
    EXPECT_GE(seen.count(), own.count() / 4)
        << "of the folded stock's " << own.count() << " pixels " << seen.count() << " show";
    EXPECT_GE(seen_w, own_w * 6 / 10)
        << "the folded stock shows over " << seen_w << " px of its " << own_w << " px length";
}

// The machine gun: the trigger guard is not hidden by the belt box, the belt keeps inside the
// box's outline (in its mount and dropped out of it), and the cases and links thrown out in a
// burst never cross the box's face.
TEST(BeltLook, GuardBeltAndCasesKeepTheirPlaces) {
    Look l(13);
    ASSERT_NE(l.find("clip"), nullptr);
    auto belt_in_box = [&](const char* state) {
        std::vector<Object*> belt;
        for (int k = 1; k <= 50; ++k) belt.push_back(l.find("MetakR" + std::to_string(k)));
        const Mask::Box b = l.pic.shown({l.find("clip")}).box();
        const Mask r = l.pic.shown(belt);
        ASSERT_GT(r.count(), 100) << state << ": the belt shows nothing";
        const Mask::Box rb = r.box();
        EXPECT_TRUE(rb.x0 >= b.x0 && rb.x1 <= b.x1 && rb.y0 >= b.y0 - 4 && rb.y1 <= b.y1)
            << state << ": the belt spans (" << rb.x0 << "," << rb.y0 << ")-(" << rb.x1 << ","
            << rb.y1 << "), the box (" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1
            << ")";
    };
    belt_in_box("box out");
    l.m.magazine();
    belt_in_box("box in");
    Object* grip = l.find("grip");
    const int own = l.pic.alone(grip).count(), seen = l.pic.shown({grip}).count();
    EXPECT_GE(seen, own * 95 / 100)
        << "of the grip and guard's " << own << " pixels " << seen << " show beside the box";

    // A burst: the cases and links, sampled every few frames, never over the box.
    const Mask::Box b = l.pic.shown({l.find("clip")}).box();
    l.m.charge();
    l.m.safety_off();
    Camera* cam = l.m.app().main_camera();
    const glm::vec2 at = l.m.screen_of("trigger");
    l.m.app().input().pointer_down(at);
    int over = 0, thrown = 0;
    for (int i = 0; i < 40; ++i) {
        l.m.s.frames(2);
        for (const char* n : {"Caure", "Links"})
            for (const Particle& p : l.find(n)->get<ParticleSystem>()->particles()) {
                const glm::vec3 s = cam->world_to_screen(p.position);
                const float y = float(kH) - s.y;
                ++thrown;
                over +=
                    s.x > float(b.x0) && s.x < float(b.x1) && y > float(b.y0) && y < float(b.y1);
            }
    }
    l.m.app().input().pointer_up(at);
    EXPECT_GT(thrown, 0) << "the burst threw nothing out";
    EXPECT_EQ(over, 0) << over << " of " << thrown << " thrown cases and links were over the box";
}

}  // namespace
}  // namespace gr::test
