#pragma once
#include "platform/core/app.h"

namespace gr {

// Chooses the side the main scene opens on. The scene file keeps the gun view shown (tools and
// tests open it directly); entered from the intro card it opens on the menu instead. Sits on
// the scene's first object, so that the gun groups are hidden before they ever run.
class InitGroups : public Behaviour {
  public:
    GR_COMPONENT(InitGroups)
    struct Shared {
        // Set by the intro when it loads the main scene; used up by the next scene entry.
        bool menuFirst = false;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, menuFirst); }
    };
    static void describe(ClassBuilder<InitGroups>& c) {
        GR_FIELDS(c, Init1, InitMenu, InitMain, InitMenuMain);
    }

    Ref<Object> Init1, InitMenu, InitMain, InitMenuMain;

    void awake() override;
};

}  // namespace gr
