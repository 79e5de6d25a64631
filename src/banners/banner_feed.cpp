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
    const auto text = DesktopHost::read_small_file(file, DesktopHost::kMaxLinksBytes, why);
    if (!text) {
        if (!why.empty())
            app.log().warn("banners: " + quote(file.string()) + " not read (" + why + ")");
        return out;
    }
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        app.log().warn("banners: " + quote(file.string()) +
                       " is not a JSON object; no banner server");
        return out;
    }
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
            for (size_t i = 0; i < it->size(); ++i) {
                std::string url = take((*it)[i], "\"banner_servers\" entry " + std::to_string(i));
                if (!url.empty()) out.servers.push_back(std::move(url));
            }
        }
    }
    return out;
}

namespace {

uint32_t be32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

std::optional<BannerPicture> decode_banner_png(const std::string& bytes, std::string& error) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // Signature, IHDR (8 + 13 + 4) and IEND (12) at the least.
    if (bytes.size() < 8 + 25 + 12 || bytes.compare(0, 8, kSignature, 8) != 0) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    if (be32(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0) {
        error = "a PNG without its header chunk";
        return std::nullopt;
    }
    const uint32_t w = be32(bytes, 16), h = be32(bytes, 20);
    if (w == 0 || h == 0 || w > kMaxBannerSide || h > kMaxBannerSide ||
        static_cast<int64_t>(w) * h > kMaxBannerPixels) {
        error = "a PNG that claims " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels (at most " + std::to_string(kMaxBannerSide) + " a side and " +
                std::to_string(kMaxBannerPixels) + " in all)";
        return std::nullopt;
    }
    // A picture cut short lacks its closing chunk.
    if (bytes.compare(bytes.size() - 8, 4, "IEND") != 0) {
        error = "a PNG cut short (no end chunk)";
        return std::nullopt;
    }
    BannerPicture p;
    std::string why;
    if (!decode_png(bytes, p.width, p.height, p.rgba, why)) {
        error = "a PNG that does not decode: " + why;
        return std::nullopt;
    }
    if (p.width != static_cast<int>(w) || p.height != static_cast<int>(h)) {
        error = "a PNG that does not decode to its claimed size";
        return std::nullopt;
    }
    return p;
}

int64_t write_banner_png(const BannerPicture& p, const fs::path& file, std::string& error) {
    if (p.width <= 0 || p.height <= 0 ||
        p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) {
        error = "an empty picture";
        return -1;
    }
    const std::string png = encode_png(p.width, p.height, p.rgba);
    if (png.empty()) {
        error = "the picture cannot be encoded";
        return -1;
    }
    fs::path part = file;
    part += ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    const bool written = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    const bool closed = f && std::fclose(f) == 0;
    if (!written || !closed) {
        error = "cannot write " + part.string() + ": " + std::strerror(errno);
        files::remove(part);
        return -1;
    }
    if (!files::rename(part, file)) {
        error = "cannot rename " + part.string() + ": " + std::strerror(errno);
        files::remove(part);
        return -1;
    }
    return static_cast<int64_t>(png.size());
}

bool openable_banner_link(const std::string& url) {
    if (!is_web_address(url) || url.size() > 2000) return false;
    for (unsigned char c : url) {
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
        out.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace gr
