#pragma once
#include <utility>

#include "platform/core/app.h"
#include "platform/core/ui.h"

namespace gr {

// The shot-sound theme buttons: exactly one theme is chosen at a time.
class SndChange : public Behaviour {
  public:
    GR_COMPONENT(SndChange)
    struct Shared {
        bool defaultSnd = true;
        bool metalSnd = false;
        bool zombieSnd = false;
        bool glassSnd = false;
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, defaultSnd, metalSnd, zombieSnd, glassSnd);
        }
    };
    static void describe(ClassBuilder<SndChange>& c) {
        GR_HANDLERS(c, DefaulSndOn, MetalSndOn, ZombieSndOn, GlassSndOn);
    }
    void start() override { DefaulSndOn(); }
    // The chosen theme's button is lit, the others plain (the theme may also change from a
    // session or a stored setting, so every frame).
    void update() override {
        const auto& s = shared<SndChange>();
        const std::pair<const char*, bool> buttons[] = {{"SndDefault", s.defaultSnd},
                                                        {"SndMetal", s.metalSnd},
                                                        {"SndZombie", s.zombieSnd},
                                                        {"SndGlass", s.glassSnd}};
        for (const auto& [name, on] : buttons)
            if (Object* b = object()->find_child(name))
                if (auto* img = b->get<UIImage>())
                    img->color =
                        on ? Color(1.0f, 0.78f, 0.35f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    void DefaulSndOn() { choose(true, false, false, false); }
    void MetalSndOn() { choose(false, true, false, false); }
    void ZombieSndOn() { choose(false, false, true, false); }
    void GlassSndOn() { choose(false, false, false, true); }

  private:
    // Callers must pass exactly one true; nothing here checks it.
    void choose(bool d, bool m, bool z, bool g) {
        auto& s = shared<SndChange>();
        s.defaultSnd = d;
        s.metalSnd = m;
        s.zombieSnd = z;
        s.glassSnd = g;
    }
};

}  // namespace gr
