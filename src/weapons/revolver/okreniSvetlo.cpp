/*
 * Keeps the x and z angles of its own object and replaces y with 290 or 335, depending on darker.
 */
#include "weapons/revolver/okreniSvetlo.h"

namespace gr {

void okreniSvetlo::describe(ClassBuilder<okreniSvetlo>& c) {
    GR_FIELDS(c, darker);
    // The names the code below looks up, for the asset check.
    c.finds("SvetloRev");
}

glm::vec3 okreniSvetlo::target() {
    const glm::vec3 e = object()->euler();
    temp1 = e;
    temp2 = glm::vec3(e.x, darker ? 290.0f : 335.0f, e.z);
    return temp2;
}

void okreniSvetlo::start() {
    const glm::vec3 t = target();
    if (find("SvetloRev")) object()->set_euler(t);
}

void okreniSvetlo::on_enable() {
    start_routine("later", later());
}

Routine okreniSvetlo::later() {
    // The angles are taken before the wait, so rotations made later in the frame do not alter
    // them.
    const glm::vec3 t = target();
    co_await end_of_frame();
    if (Object* l = find("SvetloRev")) l->set_euler(t);
}

}  // namespace gr
