#include "weapons/magazine/orozS.h"

namespace gr {

void orozS::describe(ClassBuilder<orozS>&) {}

}  // namespace gr
