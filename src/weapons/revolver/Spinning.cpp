/*
 * Eases the object each frame towards `metakid` minus 60 degrees about z, so angle 60 is its zero
 * pose, at the rate shared by `chamber3d`; while `SpiningBool` is clear the rotation is left
 * alone.
 */
#include "weapons/revolver/Spinning.h"

#include <glm/gtc/quaternion.hpp>

#include "weapons/revolver/chamber3d.h"
#include "weapons/revolver/guncontrol.h"

namespace gr {

void Spinning::describe(ClassBuilder<Spinning>& c) {
    GR_FIELDS(c, SpiningBool);
    GR_HANDLERS(c, TouchBegan);
}

void Spinning::update() {
    rotateChamber = app().shared<guncontrol>().metakid - 60;
    if (!SpiningBool) return;
    const glm::quat target =
        glm::angleAxis(glm::radians(static_cast<float>(rotateChamber)), glm::vec3(0, 0, 1));
    object()->set_rotation(
        glm::slerp(object()->rotation(), target, app().shared<chamber3d>().rotateFloat));
}

}  // namespace gr
