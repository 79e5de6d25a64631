#pragma once
#include <functional>
#include <vector>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The magazine of the magazine-fed weapons (and of a belt-fed machine gun in `gatling` mode),
// on "clip": a touch or tool button 4 takes it out or puts it in.
class clip_script : public Behaviour {
  public:
    GR_COMPONENT(clip_script)
    struct Shared {
        bool clip = false;      // the magazine is in
        bool prstDole = false;  // the magazine is pressed
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, clip, prstDole); }
    };
    static void describe(ClassBuilder<clip_script>& c);

    // What a belt-fed trigger lends the magazine: its own shot counter (for the advert check
    // on removal). The machine-gun family registers it; the magazine does not know that class.
    struct BeltHooks {
        std::vector<std::function<int&(App&)>> shot_counters;
    };
    static BeltHooks& belt(App& app);

    static constexpr const char* kButton = "clip_button";
    static constexpr const char* kChamberShown = "MetakR2";

    // Template settings.
    Ref<Object> objToMove;       // the slide part that releaseBolt returns to rest
    SoundRef clip_in, clip_out;  // the magazine going in and coming out
    bool gatling = false;        // belt-fed machine gun mode
    bool noReload = false;       // gatling mode: taking the belt off keeps the chamber loaded
    bool clipButton = false;     // the rig has an on-screen magazine button "clip_button"
    bool Transp = false;         // see-through magazine: its rounds are sprites
    // The weapon panel stays shut on the first frame (else the magazine weapon opens it).
    bool plocica = false;
    // The round drawn on top of the magazine, shown again when one goes in.
    Ref<Object> metakSarzer;
    bool releaseBolt = false;  // a new magazine returns the held-back slide (objToMove) to rest

    // Run-time.
    Ref<AnimController> animator;
    Ref<AudioSource> aud;
    Ref<ClipPlayer> anim2;

    void on_enable() override;
    void start() override;
    void TouchBegan();
    void TouchEnded();

  private:
    friend struct MagazineStoppages;  // malfunctions: a drill's tap seats the magazine
    void take_out();
    void put_in();
    void set_count(int n);
    Routine MagOn();
    Routine Shake();
};

}  // namespace gr
