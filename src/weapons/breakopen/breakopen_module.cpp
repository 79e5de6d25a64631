#include "weapons/breakopen/breakopen_module.h"

#include "platform/core/app.h"
#include "weapons/breakopen/DragDerr.h"
#include "weapons/breakopen/barrelDerr.h"
#include "weapons/breakopen/barrelS.h"
#include "weapons/breakopen/extractorDerr.h"
#include "weapons/breakopen/lockDerr.h"
#include "weapons/breakopen/orozDerr.h"
#include "weapons/breakopen/triggerDerr.h"
#include "weapons/breakopen/triggerS.h"

namespace gr {

void register_breakopen_classes(App& app) {
    app.register_class<barrelS>();
    app.register_class<triggerS>();
    app.register_class<barrelDerr>();
    app.register_class<lockDerr>();
    app.register_class<extractorDerr>();
    app.register_class<DragDerr>();
    app.register_class<orozDerr>();
    app.register_class<triggerDerr>();
}

}  // namespace gr
