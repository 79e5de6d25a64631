#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/app.h"
#include "platform/net/http_client.h"
#include "test_server.h"
#include "tls_server.h"

namespace gr::test {
namespace {

// An engine App and its HTTP client with short time-outs.
struct Client {
    std::unique_ptr<App> app = std::make_unique<App>(AppConfig{});
    Client() {
        HttpLimits l;
        l.connect_timeout_ms = 1000;
        l.total_timeout_ms = 3000;
        http(*app).set_limits(l);
    }
    // Frames until the answer is handed over (a few seconds of real time at most).
    const HttpResult& fetch(const std::string& url) {
        const auto r = http(*app).get(url);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!r->done && std::chrono::steady_clock::now() < end) {
            app->run_frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(r->done) << url;
        results.push_back(r);
        return *r;
    }
    std::vector<std::shared_ptr<const HttpResult>> results;
};

size_t keep(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// A server whose certificate nobody vouches for is refused; the same server is sound, as a
// client told to trust exactly that certificate shows.
TEST(HttpClient, AnHttpsServerMustProveItsCertificate) {
    TlsServer server;
    Client c;
    const HttpResult& r = c.fetch(server.base() + "/banner.txt");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
    EXPECT_EQ(server.answered(), 0);

    const std::string pem = server.certificate_pem();
    CURL* e = curl_easy_init();
    std::string body;
    curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(e, CURLOPT_URL, (server.base() + "/banner.txt").c_str());
    curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    EXPECT_EQ(curl_easy_perform(e), CURLE_OK);
    curl_easy_cleanup(e);
    EXPECT_EQ(body, "ok");
}

// Nothing but http and https is spoken: not as the address asked for, not as a redirect.
TEST(HttpClient, OnlyHttpAndHttpsAreSpokenRedirectsIncluded) {
    TestServer server;
    server.route("/ok", {200, "fine"});
    server.route("/to-file",
                 {302, "", TestServer::Reply::Mode::normal, 0, false, "file:///etc/passwd"});
    server.route("/to-ftp",
                 {302, "", TestServer::Reply::Mode::normal, 0, false, "ftp://127.0.0.1/x"});
    server.route("/to-ok", {302, "", TestServer::Reply::Mode::normal, 0, false, "/ok"});
    server.route("/loop", {302, "", TestServer::Reply::Mode::normal, 0, false, "/loop"});
    Client c;
    EXPECT_EQ(c.fetch(server.base() + "/to-ok").body, "fine") << "a plain redirect is followed";
    const std::string refused[] = {
        "file:///etc/passwd", "ftp://127.0.0.1/x",   "gopher://127.0.0.1/",
        "https:///no-host",   "javascript:alert(1)", "dict://127.0.0.1:11211/stat",
    };
    for (const std::string& url : refused) {
        const HttpResult& r = c.fetch(url);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_EQ(r.error, "not an http or https address") << url;
    }
    for (const char* path : {"/to-file", "/to-ftp", "/loop"}) {
        const HttpResult& r = c.fetch(server.base() + path);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_TRUE(r.body.empty()) << path;
        EXPECT_FALSE(r.error.empty()) << path;
    }
    // The loop is given up after a few hops.
    int loops = 0;
    for (const std::string& h : server.hits()) loops += h == "/loop";
    EXPECT_LE(loops, 4);
}

// What the log may show of an address: no user name or password, no query (a key may ride in
// either), nothing that could break a log line.
TEST(HttpClient, LoggedAddressesHideCredentialsAndQueries) {
    struct Case {
        std::string url, logged;
    };
    const Case cases[] = {
        {"https://host.example/a/b.png", "https://host.example/a/b.png"},
        {"https://gr:secret@host.example/a", "https://***@host.example/a"},
        {"http://token@host.example", "http://***@host.example"},
        {"https://host.example/a?key=secret&q=1", "https://host.example/a?***"},
        {"https://host.example/a#secret", "https://host.example/a#***"},
        {"https://host.example/mail@example.org", "https://host.example/mail@example.org"},
        {"javascript:alert(1)\nforged line", "javascript:alert(1)?forged line"},
        {"https://host.example/" + std::string(300, 'x'),
         "https://host.example/" + std::string(179, 'x') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(loggable_url(c.url), c.logged) << c.url;
}

}  // namespace
}  // namespace gr::test
