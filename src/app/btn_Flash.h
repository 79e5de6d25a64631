#pragma once
#include "platform/core/app.h"

namespace gr {

// The gun view's camera-flash switch. The menu controller owns the flash setting but sleeps
// with the menu groups while the gun view is shown, and a message to a hidden object reaches
// nobody, so the switch hands the press to the controller's Instance.
class btn_Flash : public Behaviour {
  public:
    GR_COMPONENT(btn_Flash)
    static void describe(ClassBuilder<btn_Flash>& c) { GR_HANDLERS(c, AskForCameraPremission); }
    void AskForCameraPremission();
};

}  // namespace gr
