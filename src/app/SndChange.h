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
            f.field("defaultSnd", &Shared::defaultSnd)
                .field("metalSnd", &Shared::metalSnd)
                .field("zombieSnd", &Shared::zombieSnd)
                .field("glassSnd", &Shared::glassSnd);
        }
    };
    static void describe(ClassBuilder<SndChange>& c) {
        c.handler("DefaulSndOn", &SndChange::DefaulSndOn)
            .handler("MetalSndOn", &SndChange::MetalSndOn)
            .handler("ZombieSndOn", &SndChange::ZombieSndOn)
            .handler("GlassSndOn", &SndChange::GlassSndOn);
    }
    void start() override { DefaulSndOn(); }
    void DefaulSndOn() { choose(true, false, false, false); }
    void MetalSndOn() { choose(false, true, false, false); }
    void ZombieSndOn() { choose(false, false, true, false); }
    void GlassSndOn() { choose(false, false, false, true); }

  private:
    void choose(bool d, bool m, bool z, bool g) {
        auto& s = shared<SndChange>();
        s.defaultSnd = d;
        s.metalSnd = m;
        s.zombieSnd = z;
        s.glassSnd = g;
    }
};

}  // namespace gr
