#pragma once
#include <memory>
#include <string>
#include "platform/core/app.h"
#include "platform/core/assets.h"

namespace gr {

// Pans the weapon while zoomed in: a drag on the empty ground moves the weapon's anchor
// (MasterParent), never so far that the zoomed view leaves what the unzoomed view shows.
class _drag : public Behaviour {
  public:
    GR_COMPONENT(_drag)
    struct Shared {
        bool prstDole = false;
        // How far the weapon is panned from where the view placed it (world units).
        glm::vec2 pan{0.0f};
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, prstDole); }
    };
    // The largest pan at this camera size: the zoomed view stays inside the unzoomed one.
    static glm::vec2 pan_limit(float size, float unzoomed_size, float aspect);
    static void describe(ClassBuilder<_drag>& c);
    glm::vec3 screenPoint{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec2 panAtGrab{0.0f};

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
