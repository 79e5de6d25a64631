/*
 * Declares the zoom button, whose clicks and lock requests change one step shared through the app.
 */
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
        // The current step, 0 to 2; it indexes the size table in show_step.
        int zoom_ratio = 0;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, zoom_ratio); }
    };
    static void describe(ClassBuilder<btn_Zoom>& c);

    // Sprites for steps 0, 1 and 2 in that order; on_enable shows Z0.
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

}  // namespace gr
