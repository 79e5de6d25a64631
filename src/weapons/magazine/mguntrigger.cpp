#include "weapons/magazine/mguntrigger.h"

namespace gr {

void mguntrigger::describe(ClassBuilder<mguntrigger>&) {}

}  // namespace gr
