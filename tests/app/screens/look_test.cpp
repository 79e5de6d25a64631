// How each weapon reads on screen, measured on the drawn frame of its gun view at 16:9: the
// muzzle flash starts at the muzzle, and the weapon's outline stands out from the backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../shell/shell_support.h"
#include "app/_toolScript_ButtonsReflection.h"
#include "app/app_module.h"
#include "picture.h"
#include "platform/core/anim.h"
#include "rig/parts.h"

namespace gr::test {
namespace {

constexpr int kW = 1280, kH = 720;

// A gun view at rest after its set-up; `slide_back`: with the slide or bolt held back by its
// tool button, as it is through a shot of the magazine-fed weapons.
struct Bench {
    Shell s{{}, kW, kH};
    Picture pic{*s.app, kW, kH};

    explicit Bench(int row, bool slide_back = false) {
        s.identity_order();
        open_gun_view(*s.app, row);
        s.seconds(1.5);
        if (slide_back) {
            s.app->scene().find("btn_gun_meny_2")->get<_toolScript_ButtonsReflection>()->OnPress();
            s.frames(12);
        }
    }
    std::vector<Object*> named(const std::string& name) {
        std::vector<Object*> out;
        std::vector<Object*> todo{pic.weapon()};
        while (!todo.empty()) {
            Object* o = todo.back();
            todo.pop_back();
            if (o->name() == name) out.push_back(o);
            for (Object* c : o->children()) todo.push_back(c);
        }
        return out;
    }
};

// The objects that show a shot's flash at the muzzle: the particle burst every trigger plays
// (on the twin pistol one a barrel) and the revolvers' flash picture; on the muzzle-loaders,
// whose burst is their smoke, the flash picture alone.
const char* const kFlashes[] = {"eff_pucaj", "flash1", "flash"};

struct Case {
    int row;
    bool slide_back;
};

class FlashLook : public ::testing::TestWithParam<Case> {};

// The flash's first frame touches the weapon's front end at its own height: within 8 px of the
// muzzle, not ahead of it in the air and not back over the barrel.
TEST_P(FlashLook, FlashStartsAtTheMuzzle) {
    const auto [row, slide_back] = GetParam();
    std::vector<std::string> names;
    {
        Bench probe(row);
        for (const char* n : kFlashes)
            if (!probe.named(n).empty()) names.push_back(n);
        if (!probe.named("flash").empty()) names = {"flash"};
    }
    if (row == 11) names.push_back("eff_pucaj2");
    ASSERT_FALSE(names.empty()) << "row " << row << " has no flash";
    for (const std::string& name : names) {
        Bench b(row, slide_back);
        const std::vector<Object*> fx = b.named(name);
        for (Object* o : fx) {
            if (auto* p = o->get<ParticleSystem>()) p->play();
            // The muzzle-loaders show theirs from the recoil state of the gun's body.
            if (Object* body = o->parent(); body && body->get<AnimController>())
                rig::play_state(body, "MusketRecoil");
            else
                for (auto* sp : o->get_all<SpriteRenderer>()) sp->set_enabled(true);
        }
        b.s.frames(1);
        // The frame, then the weapon as it stands in that frame (a recoil may have moved it):
        // the flash is what the first draws where the second does not.
        const Mask all = b.pic.mask();
        if (const char* dump = std::getenv("GR_LOOK_DUMP"))
            b.pic.save(std::string(dump) + "/flash_row" + std::to_string(row) + "_" + name +
                       (slide_back ? "_back" : "") + ".png");
        for (Object* o : fx) o->set_active(false);
        const Mask gun = b.pic.mask();
        const Mask flash = all.minus(gun);
        // The weapon's front end on each line of pixels (-1: nothing of it there).
        std::vector<int> front(size_t(kH), -1);
        for (int y = 0; y < kH; ++y)
            for (int x = kW - 1; x >= 0 && front[size_t(y)] < 0; --x)
                if (gun.at(x, y)) front[size_t(y)] = x;
        // The flash's pixel nearest to the front end within 8 lines.
        double sx = 0;
        int n = 0, best = 1 << 30, bx = 0, by = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!flash.at(x, y)) continue;
                sx += x, ++n;
                for (int yy = std::max(0, y - 8); yy <= std::min(kH - 1, y + 8); ++yy) {
                    const int gx = front[size_t(yy)];
                    if (gx < 0) continue;
                    const int d = (x - gx) * (x - gx) + (y - yy) * (y - yy);
                    if (d < best) best = d, bx = gx, by = yy;
                }
            }
        const std::string where =
            "row " + std::to_string(row) + " " + name + (slide_back ? " with the slide back" : "");
        ASSERT_GT(n, 20) << where << ": the flash draws nothing";
        EXPECT_LE(std::sqrt(double(best)), 8.0)
            << where << ": the flash's first frame is " << std::sqrt(double(best))
            << " px from the weapon's front end";
        EXPECT_GT(sx / n, bx) << where << ": the flash lies behind the muzzle at (" << bx << ","
                              << by << ")";
    }
}

std::vector<Case> flash_cases() {
    std::vector<Case> c;
    for (int r = 0; r < 14; ++r) c.push_back({r, false});
    for (int r : {1, 7, 4, 5, 13}) c.push_back({r, true});
    return c;
}

INSTANTIATE_TEST_SUITE_P(EveryRow, FlashLook, ::testing::ValuesIn(flash_cases()),
                         [](const auto& info) {
                             return "Row" + std::to_string(info.param.row) +
                                    (info.param.slide_back ? "SlideBack" : "");
                         });

float luminance(Rgba c) {
    return 0.2126f * float(c.r) + 0.7152f * float(c.g) + 0.0722f * float(c.b);
}

class OutlineLook : public ::testing::TestWithParam<int> {};

// A dark weapon does not sink into the backdrop: at rest, across the weapon's outline (the
// counter left out), the luminance two pixels inside (past the outline's dark line) differs from
// the one three pixels outside by at least 40 of 255 on average.
TEST_P(OutlineLook, WeaponStandsOutFromTheBackdrop) {
    const int row = GetParam();
    Bench b(row);
    for (Object* t : b.named("txt_bullets_num"))
        for (auto* tm : t->get_all<TextMesh>()) tm->set_enabled(false);
    const Mask gun = b.pic.opaque();
    const Mask seen = b.pic.on_backdrop();
    if (const char* dump = std::getenv("GR_LOOK_DUMP"))
        b.pic.save(std::string(dump) + "/outline_row" + std::to_string(row) + ".png");
    double sum = 0;
    int n = 0;
    const int d4[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 4; y < kH - 4; ++y)
        for (int x = 4; x < kW - 4; ++x) {
            if (!gun.at(x, y)) continue;
            for (const auto& d : d4) {
                // An edge with 3 px of weapon on one side and 3 px of backdrop on the other.
                bool edge = true;
                for (int k = 1; k <= 3; ++k)
                    edge = edge && !gun.at(x + k * d[0], y + k * d[1]) &&
                           (k == 3 || gun.at(x - k * d[0], y - k * d[1]));
                if (!edge) continue;
                const size_t in = size_t((y - 2 * d[1]) * kW + x - 2 * d[0]);
                const size_t out = size_t((y + 3 * d[1]) * kW + x + 3 * d[0]);
                sum += std::fabs(luminance(seen.rgb[in]) - luminance(seen.rgb[out]));
                ++n;
            }
        }
    ASSERT_GT(n, 200) << "row " << row << ": no outline found";
    EXPECT_GE(sum / n, 40.0) << "row " << row << ": the luminance steps by " << sum / n
                             << " of 255 across the outline on average";
}

INSTANTIATE_TEST_SUITE_P(EveryRow, OutlineLook, ::testing::Range(0, 14),
                         [](const auto& info) { return "Row" + std::to_string(info.param); });

}  // namespace
}  // namespace gr::test
