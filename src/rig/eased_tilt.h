#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/core/app.h"

namespace gr {

// Eases its object's rotation towards `rotate` degrees about the view axis by `rotateFloat`
// each frame. Weapon parts set the two class-wide targets of `shakeRotate` (the whole weapon)
// and `swingRing` (the swinging ring of the break-open weapons).
template <class Self>
class EasedTilt : public Behaviour {
  public:
    struct Shared {
        float rotate = 0.0f;       // target angle in degrees about the view axis
        float rotateFloat = 0.5f;  // share of the way to the target taken each frame
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, rotate, rotateFloat); }
    };
    static void describe(ClassBuilder<Self>& c) { c.finds_in_scene("_init"); }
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

}  // namespace gr
