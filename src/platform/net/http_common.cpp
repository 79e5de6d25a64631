// What both HTTP back-ends share (libcurl on the desktop, the page's fetch in the web build):
// the address rules, the address as the log shows it, and the App's client.
#include <algorithm>
#include <cctype>

#include "platform/core/app.h"
#include "platform/net/http_client.h"

namespace gr {

bool is_web_address(const std::string& url) {
    // Eight bytes hold the longer of the two prefixes; a shorter address just yields a shorter
    // copy, which then matches neither.
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t rest = 0;
    if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    return rest < url.size() && url[rest] != '/';
}

std::string loggable_url(const std::string& url) {
    std::string out = url;
    const size_t scheme = out.find("://");
    const size_t host = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t host_end = std::min(out.find_first_of("/?#", host), out.size());
    const size_t at = out.rfind('@', host_end == 0 ? 0 : host_end - 1);
    if (scheme != std::string::npos && at != std::string::npos && at >= host)
        out.replace(host, at - host, "***");
    if (const size_t q = out.find_first_of("?#"); q != std::string::npos)
        out.replace(q + 1, std::string::npos, "***");
    // Cutting comes after masking, so the cut cannot remove the '@' that the masking looks for.
    if (out.size() > 200) out = out.substr(0, 200) + "...";
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return out;
}

std::shared_ptr<const HttpResult> HttpClient::get(const std::string& url) {
    // Reads the limits at the call, so set_limits() affects only requests started later.
    return get(url, limits_);
}

HttpClient& http(App& app) {
    if (auto* c = app.service<HttpClient>()) return *c;
    return app.set_service(std::make_shared<HttpClient>(app));
}

}  // namespace gr
