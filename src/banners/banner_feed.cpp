/*
 * Helpers shared by the banner components: they read the server addresses from links.json, build
 * file names from them, split the link list and decide which links may be opened. Bad input never
 * throws out of the reader; it is logged and leaves the matching part of the result empty, which
 * callers treat as having no server. The same link check serves the configured servers and the
 * links that a tap opens.
 */
#include "banners/banner_feed.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "host/desktop_host.h"
#include "platform/core/app.h"
#include "platform/core/assets.h"
#include "platform/core/files.h"
#include "platform/core/quote.h"
#include "platform/net/http_client.h"

namespace gr {

namespace fs = std::filesystem;

std::string banner_base(const std::string& url, const std::string& package, const std::string& size,
                        const std::string& market) {
    return url + "/" + package + "." + size + "." + market;
}

void set_banners_active(const std::vector<Ref<Object>>& banners, bool on) {
    for (const Ref<Object>& b : banners)
        if (Object* o = b.get()) o->set_active(on);
}

BannerServers read_banner_servers(App& app) {
    BannerServers out;
    if (app.config().data_dir.empty()) return out;
    const fs::path file = app.config().data_dir / "links.json";
    // A small regular file only: a FIFO, a folder or a huge file there never stalls the menu.
    std::string why;
    // An empty `why` means there is nothing to report, so that case returns no servers without a
    // log line.
    const auto text = DesktopHost::read_small_file(file, DesktopHost::kMaxLinksBytes, why);
    if (!text) {
        if (!why.empty())
            app.log().warn("banners: " + quote(file.string()) + " not read (" + why + ")");
        return out;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is no object and so
    // falls into the branch below.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        app.log().warn("banners: " + quote(file.string()) +
                       " is not a JSON object; no banner server");
        return out;
    }
    // Turns one JSON value into a usable address, or logs why not and returns "". Trailing slashes
    // are cut because banner_base adds its own.
    auto take = [&](const nlohmann::json& v, const std::string& where) -> std::string {
        if (!v.is_string()) {
            app.log().warn("banners: " + quote(file.string()) + ": " + where + " is not a text");
            return {};
        }
        std::string url = v.get<std::string>();
        while (!url.empty() && url.back() == '/') url.pop_back();
        if (!is_web_address(url) || !openable_banner_link(url)) {
            app.log().warn("banners: " + quote(file.string()) + ": " + where +
                           " is not an http or https address; left out");
            return {};
        }
        return url;
    };
    if (auto it = doc.find("banner_server"); it != doc.end())
        out.server = take(*it, "\"banner_server\"");
    if (auto it = doc.find("banner_servers"); it != doc.end()) {
        if (!it->is_array()) {
            app.log().warn("banners: " + quote(file.string()) +
                           ": \"banner_servers\" is not a list");
        } else {
            // One bad entry is skipped and the rest are kept. The number in the log counts from 0.
            for (size_t i = 0; i < it->size(); ++i) {
                std::string url = take((*it)[i], "\"banner_servers\" entry " + std::to_string(i));
                if (!url.empty()) out.servers.push_back(std::move(url));
            }
        }
    }
    return out;
}

bool openable_banner_link(const std::string& url) {
    if (!is_web_address(url) || url.size() > 2000) return false;
    for (unsigned char c : url) {
        // Refuses blanks, control characters and every non-ASCII byte, so an international address
        // must arrive already encoded. Characters such as & ? % and # pass, which keeps query
        // strings usable.
        if (c <= 0x20 || c >= 0x7f) return false;
        switch (c) {
            case '"':
            case '\'':
            case '`':
            case '\\':
            case '$':
            case ';':
            case '|':
            case '<':
            case '>':
            case '{':
            case '}':
            case '^':
                return false;
            default:
                break;
        }
    }
    return true;
}

std::vector<std::string> split_links(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        // At the last entry `bar` is npos, and substr cuts the huge length down to the end of the
        // text. "a||b" gives "a", "" and "b", and an empty text gives one empty entry, so the
        // result is never empty.
        out.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    // A text of blanks only must leave here, as substr would throw on npos. Past this point the
    // second search always finds something.
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace gr
