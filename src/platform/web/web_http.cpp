// HTTP in the web build: the page fetches, the module checks. Each request's address is checked
// here first (http and https only) and its cap handed to the page, which stops reading past it;
// the answer comes back through gr_http_done and is handed over to the game at the next frame's
// hand-over step, as the desktop's worker hands its results over.
#include <map>

#include "platform/core/app.h"
#include "platform/net/http_client.h"
#include "platform/web/imports.h"
#include "platform/web/web_http.h"

namespace gr {

struct HttpClient::Worker {
    std::map<int32_t, std::shared_ptr<HttpResult>> pending;
    std::map<int32_t, HttpLimits> limits;
};

namespace {
int32_t next_request = 1;
}

HttpClient::HttpClient(App& app, HttpLimits limits)
    : app_(app), limits_(limits), worker_(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<const HttpResult> HttpClient::get(const std::string& url,
                                                  const HttpLimits& limits) {
    auto result = std::make_shared<HttpResult>();
    result->url = url;
    if (!is_web_address(url)) {
        app_.post([result] {
            result->error = "not an http or https address";
            result->done = true;
        });
        return result;
    }
    const int32_t req = next_request++;
    worker_->pending[req] = result;
    worker_->limits[req] = limits;
    gr_import_http_get(req, url.data(), static_cast<int32_t>(url.size()),
                       static_cast<int32_t>(std::min<size_t>(limits.max_body_bytes, 1u << 30)));
    return result;
}

size_t HttpClient::in_flight() const {
    return worker_->pending.size();
}

void web_http_done(App& app, int32_t request, int32_t status, std::string body) {
    auto* client = app.service<HttpClient>();
    if (!client) return;
    HttpClient::Answer a{request, status, std::move(body)};
    client->answer(std::move(a));
}

void HttpClient::answer(Answer a) {
    auto it = worker_->pending.find(a.request);
    if (it == worker_->pending.end()) return;
    std::shared_ptr<HttpResult> result = it->second;
    const HttpLimits limits = worker_->limits[a.request];
    worker_->pending.erase(it);
    worker_->limits.erase(a.request);
    HttpResult out;
    out.url = result->url;
    out.status = a.status > 0 ? a.status : 0;
    if (a.status == -1 || a.body.size() > limits.max_body_bytes) {
        out.error = "the answer is larger than " + std::to_string(limits.max_body_bytes) + " bytes";
    } else if (a.status == 0) {
        out.error = "the request failed (no connection, or the server does not allow this page)";
    } else if (a.status < 200 || a.status > 299) {
        out.error = "HTTP status " + std::to_string(a.status);
    } else {
        out.ok = true;
        out.body = std::move(a.body);
    }
    app_.post([result, out = std::move(out)]() mutable {
        *result = std::move(out);
        result->done = true;
    });
}

}  // namespace gr
