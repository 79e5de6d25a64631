#pragma once
#include <string_view>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/core/component.h"
#include "rig/loose_part.h"

namespace gr {

class TouchVolume;

namespace mz {

// What the flask, the ball and the cap have in common: each is picked up by a finger, follows
// it, and is dropped on the one trigger volume of the weapon that takes it (the muzzle "cev" or
// the nipple "cap"); each plays its seat and refusal sounds on its own source and places its
// hint markers under one object.
class LoosePart : public Behaviour, public rig::LooseFields {
  public:
    bool MousePress = false;
    Ref<Object> GO_To_Transform;  // the object under which the part's hint markers are placed

    // Only leaving its own volume counts: a part held over the muzzle may leave the body's
    // touch volume behind without forgetting where it is.
    void on_volume_enter(TouchVolume& other) override;
    void on_volume_exit(TouchVolume& other) override;

  protected:
    explicit LoosePart(std::string_view tag) : tag_(tag) {}

    template <class T>
    static ClassBuilder<T>& describe_loose(ClassBuilder<T>& c) {
        return c.field("distance", &T::distance)
            .field("grenadeIn", &T::grenadeIn)
            .field("PatronOff", &T::PatronOff)
            .field("grA", &T::grA)
            .field("GO_To_Transform", &T::GO_To_Transform);
    }
    // On the part's first frame: not held, not over its volume, its own sound source found.
    void start_loose();
    // Under a moving finger: its own controller off and the part at the pointer.
    void follow_finger();
    // The part's hint routine, which places a marker at the next step of the loading order.
    virtual Routine NeedHelp() = 0;
    // Its hint routine stopped and started anew.
    void restart_help();
    // The hint routine started when no marker is shown, otherwise stopped.
    void start_or_stop();

  private:
    std::string_view tag_;
};

}  // namespace mz
}  // namespace gr
