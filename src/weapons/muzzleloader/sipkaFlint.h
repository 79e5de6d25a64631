#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The ramrod: a tap (or the ramming tool button) draws it and rams the ball home. The
// musket's rod rides in the pipes under the barrel and rams in either position; the pistol's
// loose rod (`sipkaOdvojena`) rams only into the upright barrel.
class sipkaFlint : public Behaviour {
  public:
    GR_COMPONENT(sipkaFlint)
    static constexpr const char* kIdle = "sipkaIdle";
    static constexpr const char* kAct = "sipkaAct";
    static constexpr const char* kRod = "Sipka";  // the object this part sits on
    static constexpr const char* kMuzzleBall = "Zrno";
    static constexpr const char* kFlask = "Barut";
    struct Shared {
        bool rodRammed = false;  // the ball is rammed home
        bool prstDole = false;   // a finger is on the part
        bool animRun = false;    // ramming runs
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, rodRammed, prstDole, animRun); }
    };
    static void describe(ClassBuilder<sipkaFlint>& c);

    bool sipkaOdvojena = false;  // a loose rod, not carried by the weapon
    // The rod's touch area (units, its own frame) while the weapon stands upright, where it is
    // drawn smaller: a finger across there too. Zero: the area of the rig file in both positions.
    glm::vec2 uprightArea{0.0f};
    Ref<AudioSource> rodAudio;  // the rod's own sound source
    // Sounds: the rod drawn, the detached rod's first stroke, a ramming stroke, the rod returned,
    // refused.
    SoundRef izvlacenje, prvoNab, nabijanje, uvlacenje, cekaj;
    Ref<Object> Zrno;

    void on_enable() override;
    void start() override;
    void update() override;
    void TouchBegan();
    void TouchEnded();

  private:
    void sound(const SoundRef& s);
    glm::vec2 lyingArea_{0.0f};  // the area of the rig file, kept while the upright one is in use
    Routine ramming();
};

}  // namespace gr
