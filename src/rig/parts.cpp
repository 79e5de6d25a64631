/*
 * Passes key and message to the App log, which remembers repeats.
 */
#include "rig/parts.h"

namespace gr::rig {

void warn_once(App& app, std::string_view key, std::string_view message) {
    app.log().warn_once(key, message);
}

}  // namespace gr::rig
