#include "weapons/longgun/DragObject.h"

namespace gr {

void DragObject::describe(ClassBuilder<DragObject>&) {}

}  // namespace gr
