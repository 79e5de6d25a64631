#pragma once
#include <curl/curl.h>

#include <string>

namespace gr {

// libcurl, opened the first time a request is made rather than when the program starts: it
// brings some twenty-five libraries of its own (TLS, Kerberos, LDAP, SSH ...) whose loading
// would otherwise be paid by every run, headless ones included, before the first frame.
struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
};

// The library, opened and initialised once for the process; null when it cannot be opened or
// lacks a function we call, with the reason in `why` ("cannot load libcurl.so.4: ...").
const CurlLibrary* curl_library(std::string* why);

}  // namespace gr
