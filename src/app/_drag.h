#pragma once
#include <memory>
#include <string>
#include "platform/core/app.h"
#include "platform/core/assets.h"

namespace gr {

// Drags the whole view while zoomed in.
class _drag : public Behaviour {
  public:
    GR_COMPONENT(_drag)
    struct Shared {
        bool prstDole = false;
        static void describe(Fields<Shared>& f) { f.field("prstDole", &Shared::prstDole); }
    };
    static void describe(ClassBuilder<_drag>& c);
    glm::vec3 screenPoint{0.0f};
    glm::vec3 offset{0.0f};

    void on_enable() override;
    void start() override;
    void on_disable() override;
    void TouchBegan();
    void TouchDragged();
    void TouchEnded();

  private:
    glm::vec3 pointer_world() const;
};

}  // namespace gr
