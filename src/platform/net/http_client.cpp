#include "platform/net/http_client.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/app.h"
#include "platform/net/curl_library.h"

namespace gr {

namespace {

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

struct HttpClient::Worker {
    App& app;
    // Both set by the worker thread, which opens the library before its first request.
    const CurlLibrary* curl = nullptr;
    std::atomic<CURLM*> multi{nullptr};
    std::string unavailable;  // why no request can be made, once the library failed to open
    std::mutex mutex;
    std::condition_variable wake;  // used instead of the multi handle's wake-up when there is none
    std::deque<std::unique_ptr<Transfer>> queued;  // waiting to join the multi handle
    bool stopping = false;
    // Shared with the hand-over closures, which may outlive the worker.
    std::shared_ptr<std::atomic<size_t>> in_flight = std::make_shared<std::atomic<size_t>>(0);
    std::vector<std::unique_ptr<Transfer>> running;
    std::thread thread;

    explicit Worker(App& a) : app(a) {
        thread = std::thread([this] { loop(); });
    }
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake_up();
        thread.join();
        if (CURLM* m = multi.load()) {
            for (auto& t : running) {
                curl->multi_remove_handle(m, t->easy);
                curl->easy_cleanup(t->easy);
            }
            curl->multi_cleanup(m);
        }
    }

    // A thread that is not the worker asks it to look at its queue. Until the multi handle
    // exists the worker has not started waiting on it, and it reads the queue before it does.
    void wake_up() {
        if (CURLM* m = multi.load()) curl->multi_wakeup(m);
        wake.notify_one();
    }

    void add(std::unique_ptr<Transfer> t) {
        ++*in_flight;
        {
            std::lock_guard<std::mutex> lock(mutex);
            queued.push_back(std::move(t));
        }
        wake_up();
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
        t->easy = curl->easy_init();
        if (!t->easy || !is_web_address(t->out.url)) {
            t->out.error = t->easy ? "not an http or https address" : "cannot start a request";
            if (t->easy) curl->easy_cleanup(t->easy);
            t->easy = nullptr;
            finish(std::move(t));
            return;
        }
        CURL* e = t->easy;
        const auto set = curl->easy_setopt;
        set(e, CURLOPT_URL, t->out.url.c_str());
        set(e, CURLOPT_PROTOCOLS_STR, "http,https");
        set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(e, CURLOPT_FOLLOWLOCATION, 1L);
        set(e, CURLOPT_MAXREDIRS, 3L);
        set(e, CURLOPT_NOSIGNAL, 1L);
        // The server must prove who it is: its certificate chain and its name are checked
        // (curl's defaults, set here so that no build or environment can loosen them).
        set(e, CURLOPT_SSL_VERIFYPEER, 1L);
        set(e, CURLOPT_SSL_VERIFYHOST, 2L);
        set(e, CURLOPT_CONNECTTIMEOUT_MS, t->limits.connect_timeout_ms);
        set(e, CURLOPT_TIMEOUT_MS, t->limits.total_timeout_ms);
        // A declared length above the cap is refused before a byte is read.
        set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limits.max_body_bytes));
        set(e, CURLOPT_WRITEFUNCTION, on_body);
        set(e, CURLOPT_WRITEDATA, t.get());
        set(e, CURLOPT_ERRORBUFFER, t->error);
        set(e, CURLOPT_USERAGENT, "Gunroom");
        set(e, CURLOPT_PRIVATE, t.get());
        curl->multi_add_handle(multi.load(), e);
        running.push_back(std::move(t));
    }

    void complete(CURL* e, CURLcode code) {
        auto it = std::find_if(running.begin(), running.end(),
                               [e](const auto& t) { return t->easy == e; });
        if (it == running.end()) return;
        std::unique_ptr<Transfer> t = std::move(*it);
        running.erase(it);
        curl->multi_remove_handle(multi.load(), e);
        long status = 0;
        curl->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        t->out.status = status;
        if (t->too_large || code == CURLE_FILESIZE_EXCEEDED) {
            t->out.error =
                "the answer is larger than " + std::to_string(t->limits.max_body_bytes) + " bytes";
        } else if (code != CURLE_OK) {
            t->out.error = t->error[0] ? t->error : curl->easy_strerror(code);
        } else if (status < 200 || status > 299) {
            t->out.error = "HTTP status " + std::to_string(status);
        } else {
            t->out.ok = true;
        }
        if (!t->out.ok) t->out.body.clear();
        curl->easy_cleanup(e);
        t->easy = nullptr;
        finish(std::move(t));
    }

    // Opens the library and the multi handle; false, with `unavailable` said, when it cannot.
    bool open() {
        curl = curl_library(&unavailable);
        if (!curl) return false;
        CURLM* m = curl->multi_init();
        if (!m) {
            unavailable = "cannot start a request";
            return false;
        }
        multi.store(m);
        return true;
    }

    // Without the library every request fails at once, saying why.
    void refuse_all() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !queued.empty(); });
                if (stopping) return;
                fresh.swap(queued);
            }
            for (auto& t : fresh) {
                t->out.error = unavailable;
                finish(std::move(t));
            }
        }
    }

    void loop() {
        if (!open()) return refuse_all();
        CURLM* m = multi.load();
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) return;
                fresh.swap(queued);
            }
            for (auto& t : fresh) start(std::move(t));
            int still = 0;
            curl->multi_perform(m, &still);
            int left = 0;
            while (CURLMsg* msg = curl->multi_info_read(m, &left))
                if (msg->msg == CURLMSG_DONE) complete(msg->easy_handle, msg->data.result);
            curl->multi_poll(m, nullptr, 0, 500, nullptr);
        }
    }
};

HttpClient::HttpClient(App& app, HttpLimits limits)
    : app_(app), limits_(limits), worker_(std::make_unique<Worker>(app)) {}

HttpClient::~HttpClient() = default;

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

}  // namespace gr
