#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace gr {

class App;

// How long a request may take and how much it may bring. A server that stalls or floods is cut
// off by these, never by a frame waiting for it.
struct HttpLimits {
    long connect_timeout_ms = 5000;
    long total_timeout_ms = 20000;
    size_t max_body_bytes = 4u << 20;
};

// The outcome of one GET. Written on the main thread only, at the hand-over step of the frame
// after the worker finished; until then `done` is false.
struct HttpResult {
    bool done = false;
    bool ok = false;  // a 2xx answer that arrived whole within the limits
    long status = 0;  // the HTTP status, 0 when none came
    std::string body;
    std::string error;  // why it failed, for the log
    std::string url;
};

// HTTP GET on libcurl, on one worker thread of its own that runs every request at once (a
// request never waits for another). Only http and https are spoken, redirects included; an
// https server's certificate and name are always verified.
class HttpClient {
  public:
    explicit HttpClient(App& app, HttpLimits limits = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; a routine waits for it with `while (!r->done) co_await next_frame();`.
    std::shared_ptr<const HttpResult> get(const std::string& url);
    std::shared_ptr<const HttpResult> get(const std::string& url, const HttpLimits& limits);

    const HttpLimits& limits() const { return limits_; }
    void set_limits(const HttpLimits& l) { limits_ = l; }
    // Requests started and not yet handed over.
    size_t in_flight() const;
#if GR_WEB
    // The page's answer to one request (the web build, where the page fetches).
    struct Answer {
        int32_t request = 0;
        int32_t status = 0;  // 0: failed; -1: larger than the cap
        std::string body;
    };
    void answer(Answer a);
#endif

  private:
    struct Worker;
    App& app_;
    HttpLimits limits_;
    std::unique_ptr<Worker> worker_;
};

// Whether a text is an http or https address (a scheme, then a host).
bool is_web_address(const std::string& url);

// An address as the log may show it: a user name and password before the host and everything
// from the query on are masked (either may carry a key), control and non-ASCII bytes become
// '?', and it is cut at 200 characters.
std::string loggable_url(const std::string& url);

// The App's client: the one installed as a service, else one made now with the default limits.
HttpClient& http(App& app);

}  // namespace gr
