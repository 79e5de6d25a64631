#pragma once
#include "platform/core/app.h"

namespace gr {

// Lets a thrown-out round or casing remove itself (the end of its flight clip calls UnistiME).
class bullet_des_script : public Behaviour {
  public:
    GR_COMPONENT(bullet_des_script)
    static void describe(ClassBuilder<bullet_des_script>& c);
    void UnistiME();
};

}  // namespace gr
