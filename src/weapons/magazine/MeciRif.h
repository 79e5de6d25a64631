#pragma once
#include "platform/core/app.h"
#include "platform/core/sprite.h"

namespace gr {

// A thrown-out live round: takes its picture from "BulletSprite" and flies one of five clips.
class MeciRif : public Behaviour {
  public:
    GR_COMPONENT(MeciRif)
    static void describe(ClassBuilder<MeciRif>& c);
    static constexpr const char* kSprite = "BulletSprite";
    std::shared_ptr<const Sprite> bulletSprite;
    void start() override;
};

}  // namespace gr
