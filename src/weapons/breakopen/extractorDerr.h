#pragma once
#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The pocket pistol's extractor: with the barrels open a tap throws out what the chambers hold
// (cartridges and spent cases, each with its fall sound) and leaves the pistol empty.
class extractorDerr : public Behaviour {
  public:
    GR_COMPONENT(extractorDerr)
    static constexpr const char* kMetak1 = "Metak1";
    static constexpr const char* kMetak2 = "Metak2";
    static constexpr const char* kCaura1 = "Caura1";
    static constexpr const char* kCaura2 = "Caura2";
    static constexpr const char* kgPart = "gPart";
    static constexpr const char* kgPart2 = "gPart2";
    struct Shared {
        bool animRun = false;  // an extraction is running
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, animRun); }
    };
    static void describe(ClassBuilder<extractorDerr>& c);

    // The extractor working, refused, a cartridge falling, a case falling.
    SoundRef On, Off, metak, caura;
    Ref<AudioSource> Snd;

    void start() override;
    void TouchBegan();

  private:
    Routine extraction();
    Routine fall_sounds(int cartridges, int cases);
};

}  // namespace gr
