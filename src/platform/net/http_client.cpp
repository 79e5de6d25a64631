#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/app.h"

namespace gr {

namespace {

std::once_flag g_curl_once;

struct Transfer {
    std::shared_ptr<HttpResult> result;  // filled in on the main thread
    HttpResult out;                      // filled in on the worker
    HttpLimits limits;
    CURL* easy = nullptr;
    bool too_large = false;
    char error[CURL_ERROR_SIZE] = {};
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->out.body.size() + n > t->limits.max_body_bytes) {
        t->too_large = true;
        return 0;  // curl stops the transfer with a write error
    }
    t->out.body.append(data, n);
    return n;
}

}  // namespace

bool is_web_address(const std::string& url) {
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
    if (out.size() > 200) out = out.substr(0, 200) + "...";
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return out;
}

struct HttpClient::Worker {
    App& app;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> queued;  // waiting to join the multi handle
    bool stopping = false;
    // Shared with the hand-over closures, which may outlive the worker.
    std::shared_ptr<std::atomic<size_t>> in_flight = std::make_shared<std::atomic<size_t>>(0);
    std::vector<std::unique_ptr<Transfer>> running;
    std::thread thread;

    explicit Worker(App& a) : app(a) {
        std::call_once(g_curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        thread = std::thread([this] { loop(); });
    }
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        if (multi) curl_multi_wakeup(multi);
        thread.join();
        for (auto& t : running) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
        if (multi) curl_multi_cleanup(multi);
    }

    void add(std::unique_ptr<Transfer> t) {
        ++*in_flight;
        {
            std::lock_guard<std::mutex> lock(mutex);
            queued.push_back(std::move(t));
        }
        if (multi) curl_multi_wakeup(multi);
    }

    // Hands a finished transfer to the main thread.
    void finish(std::unique_ptr<Transfer> t) {
        std::shared_ptr<Transfer> done(std::move(t));
        app.post([done, counter = in_flight] {
            HttpResult& r = *done->result;
            r = std::move(done->out);
            r.done = true;
            --*counter;
        });
    }

    void start(std::unique_ptr<Transfer> t) {
        t->easy = curl_easy_init();
        if (!t->easy || !is_web_address(t->out.url)) {
            t->out.error = t->easy ? "not an http or https address" : "cannot start a request";
            if (t->easy) curl_easy_cleanup(t->easy);
            t->easy = nullptr;
            finish(std::move(t));
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->out.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // The server must prove who it is: its certificate chain and its name are checked
        // (curl's defaults, set here so that no build or environment can loosen them).
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->limits.connect_timeout_ms);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->limits.total_timeout_ms);
        // A declared length above the cap is refused before a byte is read.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(t->limits.max_body_bytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Gunroom");
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi, e);
        running.push_back(std::move(t));
    }

    void complete(CURL* e, CURLcode code) {
        auto it = std::find_if(running.begin(), running.end(),
                               [e](const auto& t) { return t->easy == e; });
        if (it == running.end()) return;
        std::unique_ptr<Transfer> t = std::move(*it);
        running.erase(it);
        curl_multi_remove_handle(multi, e);
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        t->out.status = status;
        if (t->too_large || code == CURLE_FILESIZE_EXCEEDED) {
            t->out.error =
                "the answer is larger than " + std::to_string(t->limits.max_body_bytes) + " bytes";
        } else if (code != CURLE_OK) {
            t->out.error = t->error[0] ? t->error : curl_easy_strerror(code);
        } else if (status < 200 || status > 299) {
            t->out.error = "HTTP status " + std::to_string(status);
        } else {
            t->out.ok = true;
        }
        if (!t->out.ok) t->out.body.clear();
        curl_easy_cleanup(e);
        t->easy = nullptr;
        finish(std::move(t));
    }

    void loop() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) return;
                fresh.swap(queued);
            }
            for (auto& t : fresh) start(std::move(t));
            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left))
                if (m->msg == CURLMSG_DONE) complete(m->easy_handle, m->data.result);
            curl_multi_poll(multi, nullptr, 0, 500, nullptr);
        }
    }
};

HttpClient::HttpClient(App& app, HttpLimits limits)
    : app_(app), limits_(limits), worker_(std::make_unique<Worker>(app)) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<const HttpResult> HttpClient::get(const std::string& url) {
    return get(url, limits_);
}

std::shared_ptr<const HttpResult> HttpClient::get(const std::string& url,
                                                  const HttpLimits& limits) {
    auto t = std::make_unique<Transfer>();
    t->result = std::make_shared<HttpResult>();
    t->result->url = url;
    t->out.url = url;
    t->limits = limits;
    std::shared_ptr<const HttpResult> r = t->result;
    worker_->add(std::move(t));
    return r;
}

size_t HttpClient::in_flight() const {
    return worker_->in_flight->load();
}

HttpClient& http(App& app) {
    if (auto* c = app.service<HttpClient>()) return *c;
    return app.set_service(std::make_shared<HttpClient>(app));
}

}  // namespace gr
