#pragma once
// The page's answer to an http_get request (the export gr_http_done hands it here).
#include <cstdint>
#include <string>

namespace gr {

class App;

// `status`: the HTTP status; 0 the request failed (network, no CORS); -1 the body passed its cap.
void web_http_done(App& app, int32_t request, int32_t status, std::string body);

}  // namespace gr
