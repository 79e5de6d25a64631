// The hint markers "HelpMe" and "HelpMeS" on the real assets: they load cleanly, have the size
// the weapons expect at the scale they are shown at, show each hint state as a gesture in the
// right direction and remove themselves after their lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/core/anim.h"
#include "platform/core/sprite.h"
#include "rig/help.h"
#include "rig/hint.h"
#include "shell_support.h"

namespace gr::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A marker cloned the way a weapon shows it: at the origin, uniformly scaled.
struct Marker {
    Shell s{{}, 1280, 720, false};
    Ref<Object> root;
    std::vector<LoadError> errors;

    Marker(const std::string& path, float scale) {
        Object* o = s.app->prefabs().instantiate(path, nullptr, true, &errors);
        if (o) o->set_local_scale(glm::vec3(scale));
        root = Ref<Object>(o);
    }
    Object* at(const std::string& path) const { return root.get()->find_child(path); }
};

// Height in world units of the sprites that show (not faded out), at the current pose.
float visible_height(Object& root) {
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    auto visit = [&](auto&& self, Object& o) -> void {
        if (auto* sr = o.get<SpriteRenderer>(); sr && sr->sprite && sr->color.a > 0.05f) {
            const glm::vec2 sz = sr->world_size();
            const glm::mat4 w = o.world_matrix();
            for (float fx : {0.0f, 1.0f})
                for (float fy : {0.0f, 1.0f}) {
                    const glm::vec4 p =
                        w * glm::vec4((fx - sr->pivot.x) * sz.x, (fy - sr->pivot.y) * sz.y, 0, 1);
                    lo = std::min(lo, p.y);
                    hi = std::max(hi, p.y);
                }
        }
        for (Object* c : o.children()) self(self, *c);
    };
    visit(visit, root);
    return hi > lo ? hi - lo : 0.0f;
}

// Every clip of every clip player and controller reaches its objects and pictures.
std::vector<std::string> clip_problems(Object& root, App& app) {
    std::vector<std::string> out;
    auto visit = [&](auto&& self, Object& o) -> void {
        std::vector<std::shared_ptr<const Clip>> clips;
        if (auto* p = o.get<ClipPlayer>()) clips = p->clips;
        if (auto* a = o.get<AnimController>())
            clips.insert(clips.end(), a->clips.begin(), a->clips.end());
        for (const auto& c : clips) {
            if (!c) {
                out.push_back(o.path() + ": an empty clip reference");
                continue;
            }
            for (const auto& p : check_clip(*c, o, app.assets())) out.push_back(c->path + ": " + p);
        }
        for (Object* k : o.children()) self(self, *k);
    };
    visit(visit, root);
    return out;
}

TEST(HintPrefabs, MarkersLoadCleanlyAndStandAboutOnePointTwoUnitsTall) {
    struct Case {
        const char* path;
        float scale;  // the scale the weapons show it at
    };
    for (const Case& c : {Case{"HelpMe", 2.1f}, Case{"HelpMeS", 2.0f}}) {
        SCOPED_TRACE(c.path);
        Marker m(c.path, c.scale);
        for (const auto& e : m.errors) ADD_FAILURE() << e.str();
        ASSERT_TRUE(m.root);
        EXPECT_EQ(m.root->name(), std::string(c.path) + "(Clone)");
        auto* h = m.root->get<help>();
        ASSERT_NE(h, nullptr);
        EXPECT_FALSE(h->singleShot);
        for (const auto& p : clip_problems(*m.root, *m.s.app)) ADD_FAILURE() << p;

        // The tallest pose of a lap of the idle tap; the ring and arrow fade, so only what
        // shows counts.
        float tallest = 0;
        for (int f = 0; f < 60; ++f) {
            m.s.frames(1);
            tallest = std::max(tallest, visible_height(*m.root));
        }
        EXPECT_GT(tallest, 1.05f);
        EXPECT_LT(tallest, 1.35f);
    }
}

TEST(HintPrefabs, ANewHintTakesThePlaceOfOneStillShowing) {
    Shell s({}, 1280, 720, false);
    s.app->assets().roots();
    s.app->prefabs().load_scene("mainScene");
    s.frames(2);
    Object* at = s.app->scene().create("part");
    for (const char* marker : {"HelpMe", "HelpMeS", "HelpMe"}) {
        ASSERT_NE(rig::spawn_hint(*s.app, at, marker, {0, 0}, ""), nullptr) << marker;
        s.frames(1);
    }
    int showing = 0;
    for (const char* n : {"HelpMe(Clone)", "HelpMeS(Clone)"})
        for (Object* o : s.app->scene().find_all(n)) showing += !o->destroying();
    EXPECT_EQ(showing, 1);
}

TEST(HintPrefabs, MarkerRemovesItselfAfterItsLifetime) {
    struct Case {
        const char* path;
        bool single_shot;
        float lifetime;
    };
    const Case cases[] = {{"HelpMe", false, 1.5f},
                          {"HelpMeS", false, 1.5f},
                          {"HelpMe", true, 0.7f},
                          {"HelpMeS", true, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.single_shot ? " single shot" : ""));
        Marker m(c.path, 2.0f);
        ASSERT_TRUE(m.root);
        m.root->get<help>()->singleShot = c.single_shot;
        Ref<Object> hand(m.at("hand") ? m.at("hand") : m.at("touch_to_empty-chamber/hand"));
        ASSERT_TRUE(hand);
        m.s.seconds(c.lifetime - 0.1f);
        EXPECT_TRUE(m.root);
        m.s.seconds(0.2f);
        EXPECT_FALSE(m.root);
        EXPECT_FALSE(hand);
    }
}

// The hand's path while it is pressed (its scale is at its smallest only then), sampled every
// frame over one lap of the playing clip, with the arrow's direction and strength meanwhile.
struct Stroke {
    std::vector<glm::vec2> pressed;
    float arrow_deg = 0;
    float arrow_alpha = 0;  // the strongest it showed
};

Stroke sample(Object& animated, float seconds) {
    Stroke st;
    Object* hand = animated.find_child("hand");
    Object* arrow = animated.find_child("arrow");
    std::vector<std::pair<float, glm::vec2>> poses;  // scale, position
    for (float t = 0; t < seconds; t += kFrame) {
        animated.app().run_frames(1);
        poses.emplace_back(hand->local_scale().x, glm::vec2(hand->local_position()));
        if (arrow) {
            const auto* sr = arrow->get<SpriteRenderer>();
            if (sr->color.a > st.arrow_alpha) {
                st.arrow_alpha = sr->color.a;
                const glm::quat q = arrow->local_rotation();
                st.arrow_deg = glm::degrees(2.0f * std::atan2(q.z, q.w));
            }
        }
    }
    float least = std::numeric_limits<float>::max();
    for (const auto& [scale, pos] : poses) least = std::min(least, scale);
    // Lifted, the hand is drawn larger; pressed, smaller than its own size.
    if (least < 1.0f)
        for (const auto& [scale, pos] : poses)
            if (scale < least + 0.005f) st.pressed.push_back(pos);
    return st;
}

float degrees_between(glm::vec2 a, float deg) {
    const glm::vec2 b(std::cos(glm::radians(deg)), std::sin(glm::radians(deg)));
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), b), -1.0f, 1.0f)));
}

// Largest distance of the path from the straight line between its ends.
float bulge(const std::vector<glm::vec2>& path) {
    const glm::vec2 a = path.front(), d = glm::normalize(path.back() - a);
    float most = 0;
    for (const auto& p : path)
        most = std::max(most, std::abs(d.x * (p.y - a.y) - d.y * (p.x - a.x)));
    return most;
}

TEST(HintPrefabs, EveryHintStatePlaysItsGestureOnTouchToEmptyChamber) {
    struct Case {
        const char* state;
        float direction;  // of the drag, degrees counter-clockwise from the right (y up)
        bool curved;
    };
    const Case cases[] = {{"HelpDown", -90, false},     {"HelpUp", 90, false},
                          {"HelpInv", 180, false},      {"HelpCurve", 197, true},
                          {"HelpEmpty", 180, false},    {"HelpBullet", 138, false},
                          {"HelpDoleDesno", -45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Marker m("HelpMeS", 2.0f);
        ASSERT_TRUE(m.root);
        Object* t = m.at("touch_to_empty-chamber");
        ASSERT_NE(t, nullptr);
        auto* anim = t->get<AnimController>();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(anim->controller);
        EXPECT_GE(anim->controller->state_index(c.state), 0);
        m.s.frames(1);
        EXPECT_EQ(anim->current_state(), "Idle");

        ASSERT_TRUE(anim->play(c.state));
        const Stroke st = sample(*t, 1.2f);
        EXPECT_TRUE(anim->is_in_state(c.state));
        ASSERT_GE(st.pressed.size(), 10u) << "the hand never pressed down";
        const glm::vec2 drag = st.pressed.back() - st.pressed.front();
        // At scale 2 a drag shorter than 0.4 world units would hardly read as a swipe.
        EXPECT_GT(glm::length(drag), 0.2f);
        EXPECT_LT(degrees_between(drag, c.direction), 20.0f) << drag.x << ", " << drag.y;
        EXPECT_EQ(bulge(st.pressed) > 0.05f, c.curved) << bulge(st.pressed);
        EXPECT_GT(st.arrow_alpha, 0.5f);
        EXPECT_LT(degrees_between(drag, st.arrow_deg), 25.0f) << st.arrow_deg;
        if (std::string(c.state) == "HelpBullet") {
            // From the lower right to the middle, where the cylinder is.
            EXPECT_GT(st.pressed.front().x, 0.1f);
            EXPECT_LT(st.pressed.front().y, -0.1f);
            EXPECT_LT(glm::length(st.pressed.back()), 0.03f);
        }

        // The hint repeats for as long as the marker lives.
        m.s.frames(6);
        EXPECT_TRUE(anim->is_in_state(c.state));
        EXPECT_GT(anim->normalized_time(), 1.0);
    }
}

// The taps press the fingertip onto the marker's origin, which is the spot the weapon
// points at, and leave the swipe arrow hidden.
TEST(HintPrefabs, TapsPressOnTheMarkersOrigin) {
    struct Case {
        const char* path;
        float scale;
        const char* animated;
    };
    for (const Case& c :
         {Case{"HelpMe", 2.1f, ""}, Case{"HelpMeS", 2.0f, "touch_to_empty-chamber"}}) {
        SCOPED_TRACE(c.path);
        Marker m(c.path, c.scale);
        ASSERT_TRUE(m.root);
        Object* a = *c.animated ? m.at(c.animated) : m.root.get();
        ASSERT_NE(a, nullptr);
        const Stroke st = sample(*a, 1.0f);
        ASSERT_FALSE(st.pressed.empty()) << "the hand never pressed down";
        for (const auto& p : st.pressed) EXPECT_LT(glm::length(p), 0.01f) << p.x << ", " << p.y;
        EXPECT_LT(st.arrow_alpha, 0.01f);
        if (auto* player = a->get<ClipPlayer>()) {
            EXPECT_TRUE(player->is_playing());
        }
    }
}

// The hand's pivot is its fingertip, found in the built picture: the top of the finger, in the
// middle of it. A pivot elsewhere would press beside the spot the weapon points at.
TEST(HintPrefabs, HandPivotIsOnTheFingertipOfThePicture) {
    for (const char* hand : {"HelpMe:hand", "HelpMeS:touch_to_empty-chamber/hand"}) {
        SCOPED_TRACE(hand);
        const std::string h = hand;
        Marker m(h.substr(0, h.find(':')), 2.0f);
        ASSERT_TRUE(m.root);
        Object* o = m.at(h.substr(h.find(':') + 1));
        ASSERT_NE(o, nullptr);
        auto* sr = o->get<SpriteRenderer>();
        ASSERT_TRUE(sr && sr->sprite && !sr->sprite->missing);
        int w = 0, ht = 0, n = 0;
        stbi_uc* px = stbi_load(sr->sprite->file.string().c_str(), &w, &ht, &n, 4);
        ASSERT_NE(px, nullptr) << sr->sprite->file;
        int top = -1, left = 0, right = 0;
        for (int y = 0; y < ht && top < 0; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(y * w + x) * 4 + 3] > 128) {
                    if (top < 0) left = x;
                    top = y;
                    right = x;
                }
        stbi_image_free(px);
        ASSERT_GE(top, 0);
        // Pivots are fractions of the canvas; a trimmed file holds only its part of it.
        const auto& area = sr->sprite->area;
        const float cw = static_cast<float>(area.trimmed() ? area.canvas_w : w);
        const float ch = static_cast<float>(area.trimmed() ? area.canvas_h : ht);
        const float tip_x = sr->pivot.x * cw - static_cast<float>(area.x);
        const float tip_y = (1.0f - sr->pivot.y) * ch - static_cast<float>(area.y);  // pixels down
        EXPECT_NEAR(tip_x, 0.5f * static_cast<float>(left + right), 3.0f);
        EXPECT_GE(tip_y, static_cast<float>(top));
        EXPECT_LE(tip_y, static_cast<float>(top + 8));
    }
}

}  // namespace
}  // namespace gr::test
