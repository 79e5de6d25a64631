#include "app/sli_slow_tools.h"

#include <cmath>
#include <cstdio>
#include "app/_initScript_globalVar.h"
#include "app/start_init.h"
#include "app/stored_settings.h"

namespace gr {

void sli_slow_tools::sli_calc_text(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f%%", static_cast<double>(value) * 5.0);
    set_text(object(), buf);
    settings(app()).set_float("slider", value);
}

}  // namespace gr
