#pragma once
#include <glm/vec2.hpp>

#include "platform/core/anim.h"
#include "platform/core/app.h"
#include "platform/core/audio.h"

namespace gr {

// The pocket pistol's three-position latch lever "Otvarac": fire, lock, open, in that order.
// The barrels move only at open; the pistol fires only at fire. A tap command steps lock, open,
// fire; a swipe up or left moves it toward fire, right or down toward open.
class lockDerr : public Behaviour {
  public:
    GR_COMPONENT(lockDerr)
    static constexpr const char* kLever = "Otvarac";
    struct Shared {
        bool locked = true;     // lever at lock
        bool auto_ = false;     // lever at fire
        bool open_ = false;     // lever at open
        bool prstDole = false;  // a finger is on the lever
        static void describe(Fields<Shared>& f) {
            GR_FIELDS(f, locked);
            f.field("auto", &Shared::auto_);
            GR_FIELDS(f, open_, prstDole);
        }
    };
    static void describe(ClassBuilder<lockDerr>& c);

    glm::vec2 firstPressPos{0.0f};
    SoundRef on, off;      // the lever moving, and a refused swipe
    bool OnClick = false;  // the press began as a tap command (tool button)
    Ref<ClipPlayer> anim;
    Ref<AudioSource> aud;

    void start() override;
    void TouchBegan();
    void TouchEnded();
    void LockState();

  private:
    enum class Pos { fire, lock, open };
    Pos pos() const;
    void set(Pos p, const char* clip);
    void tap_cycle();
    void toward_fire();
    void toward_open();
};

}  // namespace gr
