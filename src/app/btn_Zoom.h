#pragma once
#include <memory>
#include <string>

#include "platform/core/app.h"
#include "platform/core/assets.h"

namespace gr {

// The three-step zoom button of the gun view.
class btn_Zoom : public Behaviour {
  public:
    GR_COMPONENT(btn_Zoom)
    struct Shared {
        int zoom_ratio = 0;
        static void describe(Fields<Shared>& f) { f.field("zoom_ratio", &Shared::zoom_ratio); }
    };
    static void describe(ClassBuilder<btn_Zoom>& c);

    std::shared_ptr<const Sprite> Z0, Z1, Z2;

    void on_enable() override;
    void start() override;
    void klik_zoom();
    void zoomLock();

  private:
    void show_step(int step);
    void picture(const std::shared_ptr<const Sprite>& s);
    bool wide() const;
};

// The mirrored (left-handed) view, on the camera: the picture, and with it the touch mapping,
// flips left to right while mirorBool is set.
class mirror : public Behaviour {
  public:
    GR_COMPONENT(mirror)
    struct Shared {
        bool mirorBool = false;
        static void describe(Fields<Shared>& f) { f.field("mirorBool", &Shared::mirorBool); }
    };
    static void describe(ClassBuilder<mirror>& c) { c.field("mir", &mirror::mir); }
    float mir = 1.0f;
    void late_update() override;
};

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
    void TouchBegan();
    void TouchDragged();
    void TouchEnded();

  private:
    glm::vec3 pointer_world() const;
};

}  // namespace gr
