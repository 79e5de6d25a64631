#pragma once
#include "platform/core/app.h"

namespace gr {

// Turns the revolver light "SvetloRev" to the yaw of the template's look (290 darker, else 335).
class okreniSvetlo : public Behaviour {
  public:
    GR_COMPONENT(okreniSvetlo)
    static void describe(ClassBuilder<okreniSvetlo>& c);
    bool darker = false;  // the light turns to 290 degrees instead of 335 (darker)
    glm::vec3 temp1{0.0f}, temp2{0.0f};
    void on_enable() override;
    void start() override;

  private:
    glm::vec3 target();
    Routine later();
};

}  // namespace gr
