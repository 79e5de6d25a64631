/*
 * Looks up the libcurl functions at run time and keeps them as a table of pointers. The first
 * curl_library() call runs load() under call_once, so threads arriving together wait for one
 * finished table. The outcome is kept either way: after a failure, later calls get null and the
 * same reason, with no second attempt.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace gr {

namespace {

// The library's run-time name (its soname), the one every distribution installs.
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
    CurlLibrary api;
    bool ok = false;
    std::string why;
};

template <typename F>
bool bind(void* lib, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    // Only the first missing name is kept, since later failures find `why` already filled.
    if (!out && why.empty()) why = std::string(kSoname) + " has no " + name;
    return out != nullptr;
}

Loaded load() {
    Loaded l;
    void* lib = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        // dlerror() may return null, which must not reach the std::string concatenation.
        const char* e = dlerror();
        l.why = std::string("cannot load ") + kSoname + ": " + (e ? e : "not found");
        return l;
    }
    CurlLibrary& a = l.api;
    bool ok = true;
    // `&=` does not short-circuit, so each lookup runs even after one has failed.
    ok &= bind(lib, "curl_global_init", a.global_init, l.why);
    ok &= bind(lib, "curl_easy_init", a.easy_init, l.why);
    ok &= bind(lib, "curl_easy_setopt", a.easy_setopt, l.why);
    ok &= bind(lib, "curl_easy_getinfo", a.easy_getinfo, l.why);
    ok &= bind(lib, "curl_easy_strerror", a.easy_strerror, l.why);
    ok &= bind(lib, "curl_easy_cleanup", a.easy_cleanup, l.why);
    ok &= bind(lib, "curl_multi_init", a.multi_init, l.why);
    ok &= bind(lib, "curl_multi_add_handle", a.multi_add_handle, l.why);
    ok &= bind(lib, "curl_multi_remove_handle", a.multi_remove_handle, l.why);
    ok &= bind(lib, "curl_multi_perform", a.multi_perform, l.why);
    ok &= bind(lib, "curl_multi_info_read", a.multi_info_read, l.why);
    ok &= bind(lib, "curl_multi_poll", a.multi_poll, l.why);
    ok &= bind(lib, "curl_multi_wakeup", a.multi_wakeup, l.why);
    ok &= bind(lib, "curl_multi_cleanup", a.multi_cleanup, l.why);
    if (!ok) return l;  // the library stays open: it is the process's for good either way
    // Runs only once all pointers are bound, because the failure branch itself calls
    // easy_strerror.
    if (const CURLcode c = a.global_init(CURL_GLOBAL_DEFAULT); c != CURLE_OK) {
        l.why = std::string(kSoname) + " did not initialise: " + a.easy_strerror(c);
        return l;
    }
    l.ok = true;
    return l;
}

}  // namespace

const CurlLibrary* curl_library(std::string* why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    // On success `why` is left untouched, so the returned pointer is what tells the outcome.
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace gr
