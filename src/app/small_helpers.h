#pragma once
// One-job helpers of the gun view, each a component of its own.
#include "platform/core/app.h"

namespace gr {

// Destroys its own object 0.65 s after its first frame.
class Unisti : public Behaviour {
  public:
    GR_COMPONENT(Unisti)
    void start() override { start_routine("life", life()); }

  private:
    Routine life() {
        co_await seconds(0.65f);
        scene().destroy(object());
    }
};

// Turns its object about its own up axis, RotationSpeed degrees a second, after each frame.
class _rotate : public Behaviour {
  public:
    GR_COMPONENT(_rotate)
    static void describe(ClassBuilder<_rotate>& c) {
        c.field("RotationSpeed", &_rotate::RotationSpeed);
    }
    float RotationSpeed = 60.0f;
    void late_update() override {
        const glm::quat step =
            glm::angleAxis(glm::radians(RotationSpeed * delta_time()), glm::vec3(0, 1, 0));
        object()->set_local_rotation(object()->local_rotation() * step);
    }
};

// Keeps its particle emitter unturned: reset when enabled, on its first frame and 0.8 s later.
class particlePos : public Behaviour {
  public:
    GR_COMPONENT(particlePos)
    void on_enable() override { reset(); }
    void start() override {
        reset();
        start_routine("later", later());
    }

  private:
    void reset() { object()->set_local_rotation(glm::quat(1, 0, 0, 0)); }
    Routine later() {
        co_await seconds(0.8f);
        reset();
    }
};

// Fits a backdrop picture to the screen on its first frame.
class _ResizeSprite : public Behaviour {
  public:
    GR_COMPONENT(_ResizeSprite)
    void start() override;
};

// Plays the sound source of "SoundObj" when told "Pucanj".
class testEff : public Behaviour {
  public:
    GR_COMPONENT(testEff)
    static void describe(ClassBuilder<testEff>& c) { c.handler("Pucanj", &testEff::Pucanj); }
    void start() override;
    void Pucanj();

  private:
    Ref<Component> source_;
};

// Leaves the gun view and opens another application's store page.
class openUrl : public Behaviour {
  public:
    GR_COMPONENT(openUrl)
    static void describe(ClassBuilder<openUrl>& c) { c.field("url", &openUrl::url); }
    std::string url = "https://play.google.com/store/apps";
    void on_enable() override { init_ = Ref<Object>(find("_init")); }
    void start() override;

  private:
    Ref<Object> init_;
};

}  // namespace gr
