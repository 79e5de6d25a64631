/*
 * Registers a handler that destroys the object this component sits on.
 */
#include "weapons/magazine/bullet_des_script.h"

namespace gr {

void bullet_des_script::describe(ClassBuilder<bullet_des_script>& c) {
    GR_HANDLERS(c, UnistiME);
}

void bullet_des_script::UnistiME() {
    scene().destroy(object());
}

}  // namespace gr
