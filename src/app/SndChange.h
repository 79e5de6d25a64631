/*
 * Keeps the chosen sound theme as four flags in class-wide state, which other code reads through
 * shared<SndChange>(). Each button handler goes through choose(), which rewrites the four flags
 * together.
 */
#pragma once
#include "platform/core/app.h"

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
    // Starting the component puts the theme back to default, whatever was chosen before.
    void start() override { DefaulSndOn(); }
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
