// The family's small behaviour parts a template may attach: thrown rounds and cases that take
// their picture and one of five flight clips, remove themselves at the flight's end, and the
// two-position lever that only moves and clicks; and the trigger and slide settings no stored
// weapon uses: a weapon without a safety, and the slide in shotgun mode.
#include <set>

#include "mag_fixture.h"
#include "platform/core/assets.h"
#include "platform/core/audio.h"
#include "platform/core/scene.h"
#include "weapons/magazine/CaureRif.h"
#include "weapons/magazine/MeciRif.h"
#include "weapons/magazine/bullet_des_script.h"
#include "weapons/magazine/lock_script.h"

namespace gr::test {
namespace {

// Five flight clips named PREFIX1 ... PREFIX5, each ending with a call of UnistiME.
std::vector<std::shared_ptr<const Clip>> flights(const std::string& prefix) {
    std::vector<std::shared_ptr<const Clip>> out;
    for (int k = 1; k <= 5; ++k) {
        auto c = std::make_shared<Clip>();
        c->name = prefix + std::to_string(k);
        c->path = "test#" + c->name;
        c->length = 0.2f;
        c->events.push_back({0.2f, "UnistiME", {}});
        out.push_back(c);
    }
    return out;
}

struct Thrown : Mag {
    // A gun view without parts of these names (the revolver's), so that each part finds the
    // objects made here.
    Thrown() : Mag(12) {}
    // A picture object the thrown parts copy from, named as they look it up.
    std::shared_ptr<const Sprite> source(const char* name) {
        Object* o = app().scene().create(name);
        auto* s = o->add<SpriteRenderer>();
        s->sprite = app().assets().sprite("weapons/row07_brum/casing");
        s->set_enabled(false);
        return s->sprite;
    }
    template <class T>
    Object* thrown(const std::string& name, const std::string& clip_prefix) {
        Object* o = app().scene().create(name);
        o->add<SpriteRenderer>();
        o->add<ClipPlayer>()->clips = flights(clip_prefix);
        o->add<bullet_des_script>();
        o->add<T>();
        return o;
    }
    // The flight clips played since the last call, by object.
    std::multiset<std::string> flights_played(const std::string& object) {
        std::multiset<std::string> out;
        for (const auto& e : app().events().take())
            if (e.value("type", "") == "clip" && e.value("action", "") == "play" &&
                e.value("object", "") == object)
                out.insert(e.value("clip", ""));
        return out;
    }
};

TEST(MagazineThrownParts, RoundTakesItsPictureFliesOneOfFiveClipsAndRemovesItself) {
    Thrown t;
    const auto pic = t.source(MeciRif::kSprite);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "round" + std::to_string(i);
        Object* o = t.thrown<MeciRif>(name, "t21_bullet_anim_");
        t.s.frames(1);
        EXPECT_EQ(o->get<SpriteRenderer>()->sprite, pic);
        const auto played = t.flights_played(name);
        ASSERT_EQ(played.size(), 1u) << name;
        seen.insert(*played.begin());
        t.wait(0.3);
        EXPECT_EQ(t.find(name), nullptr) << "the flight's end removes " << name;
    }
    EXPECT_EQ(seen,
              (std::set<std::string>{"t21_bullet_anim_1", "t21_bullet_anim_2", "t21_bullet_anim_3",
                                     "t21_bullet_anim_4", "t21_bullet_anim_5"}));
}

TEST(MagazineThrownParts, CaseTakesItsPictureStartsItsSoundAndFlies) {
    Thrown t;
    const auto pic = t.source(CaureRif::kSprite);
    Object* snd = t.app().scene().create(CaureRif::kSound);
    auto* a = snd->add<AudioSource>();
    a->clip = SoundRef{t.app().assets().sound("sounds/magazine/case_drop"), "clip"};
    ASSERT_TRUE(a->clip);
    Object* o = t.thrown<CaureRif>("case", "m16_shell_anim_");
    t.s.frames(1);
    EXPECT_EQ(o->get<SpriteRenderer>()->sprite, pic);
    EXPECT_TRUE(a->is_playing());
    const auto played = t.flights_played("case");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.begin()->rfind("m16_shell_anim_", 0), 0u) << *played.begin();
    t.wait(0.3);
    EXPECT_EQ(t.find("case"), nullptr);
}

TEST(MagazineLever, TwoPositionLeverTogglesAndClicksOncePerTap) {
    Thrown t;
    Object* lever = t.app().scene().create(lock_script::kLock);
    lever->add<ClipPlayer>();
    lever->add<AudioSource>();
    auto* ls = lever->add<lock_script>();
    ls->cock = SoundRef{t.app().assets().sound("sounds/magazine/dry_click"), "cock"};
    t.s.frames(1);
    ASSERT_EQ(ls->anim.get(), lever->get<ClipPlayer>());
    auto& s = t.app().shared<lock_script>();
    EXPECT_TRUE(s.lock_locked);
    t.sounds();
    for (int tap = 1; tap <= 4; ++tap) {
        t.app().send_message(lever, "TouchEnded", {}, false);
        t.s.frames(1);
        EXPECT_EQ(s.lock_locked, tap % 2 == 0) << tap;
        EXPECT_EQ(s.lock_auto, tap % 2 == 1) << tap;
        EXPECT_EQ(Mag::count_of(t.sounds(), "cock"), 1) << tap;
    }
    // Neither flag set: the tap does nothing, not even a click.
    s.lock_locked = s.lock_auto = false;
    t.app().send_message(lever, "TouchEnded", {}, false);
    t.s.frames(1);
    EXPECT_FALSE(s.lock_locked || s.lock_auto);
    EXPECT_EQ(Mag::count_of(t.sounds(), "cock"), 0);
}

TEST(MagazineTrigger, WeaponWithoutASafetyFiresWithTheLeverNeverMoved) {
    Mag m(4);  // the Carvel, a repeating weapon, made lockFree
    mguntrigger* t = m.trigger();
    t->lockFree = true;
    t->set_enabled(false);
    m.s.frames(1);
    t->set_enabled(true);
    m.s.frames(1);
    EXPECT_FALSE(m.lever().locked);
    EXPECT_FALSE(m.lever().auto_);
    m.magazine();
    m.charge();
    m.sounds();
    m.hold_trigger(0.5);
    EXPECT_GE(Mag::count_of(m.sounds(), "GunShot"), 3);
}

TEST(MagazineSlide, ShotgunModeSlideIgnoresTheFingerButWorksByTheToolButton) {
    Mag m(4);
    gizmo* g = m.slide_part();
    g->sacmara = true;
    m.magazine();
    Object* rel = m.find("rel_button");
    const glm::vec3 rest = rel->local_position();
    m.drag_slide(-0.8f * std::abs(m.px_per_unit() * g->XlockMax));
    EXPECT_EQ(rel->local_position(), rest) << "the slide does not follow the finger";
    EXPECT_FALSE(m.slide().OnceReloaded);
    m.wait(0.5);
    m.sounds();
    m.charge();
    const auto snd = m.sounds();
    EXPECT_EQ(Mag::count_of(snd, "Gun_Reload_Back"), 1);
    EXPECT_EQ(Mag::count_of(snd, "Gun_Reload_Fwd"), 1);
    EXPECT_TRUE(m.slide().OnceReloaded);
    EXPECT_FALSE(m.slide().MaxLeftPos);
}

}  // namespace
}  // namespace gr::test
