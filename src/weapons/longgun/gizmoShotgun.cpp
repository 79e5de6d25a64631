#include "weapons/longgun/gizmoShotgun.h"

namespace gr {

void gizmoShotgun::describe(ClassBuilder<gizmoShotgun>&) {}

}  // namespace gr
