#include "app/sli_slow_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "app/_initScript_globalVar.h"
#include "app/start_init.h"
#include "app/stored_settings.h"

namespace gr {

void sli_slow_tools::sli_calc_text(float value) {
    char buf[32];
    // The speed that is applied: the stored value reaches full speed at 20 of its 100.
    const double applied = std::min(static_cast<double>(value) * 5.0, 100.0);
    std::snprintf(buf, sizeof buf, "%.0f%%", applied);
    set_text(object(), buf);
    settings(app()).set_float("slider", value);
}

}  // namespace gr
