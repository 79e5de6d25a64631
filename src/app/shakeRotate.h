#pragma once
#include "platform/core/app.h"

namespace gr {

// Eases its object's rotation towards `rotate` degrees about the view axis by `rotateFloat`
// each frame; weapon parts set the two class-wide targets.
template <class Self>
class EasedTilt : public Behaviour {
  public:
    struct Shared {
        float rotate = 0.0f;
        float rotateFloat = 0.5f;
        static void describe(Fields<Shared>& f) {
            f.field("rotate", &Shared::rotate).field("rotateFloat", &Shared::rotateFloat);
        }
    };
    void on_enable() override { init_ = Ref<Object>(find("_init")); }
    void update() override {
        if (!init_) return;
        const auto& s = app().template shared<Self>();
        const glm::quat target = glm::angleAxis(glm::radians(s.rotate), glm::vec3(0, 0, 1));
        object()->set_rotation(glm::slerp(object()->rotation(), target, s.rotateFloat));
    }

  private:
    Ref<Object> init_;
};

class shakeRotate : public EasedTilt<shakeRotate> {
  public:
    GR_COMPONENT(shakeRotate)
};

class swingRing : public EasedTilt<swingRing> {
  public:
    GR_COMPONENT(swingRing)
};

}  // namespace gr
