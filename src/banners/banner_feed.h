#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace gr {

class App;
class Object;

// A banner server's file names start with the server's address and the application's package,
// picture size and market: URL "/" PACKAGE "." SIZE "." MARKET.
std::string banner_base(const std::string& url, const std::string& package, const std::string& size,
                        const std::string& market);
// Shows or hides every banner object that still exists.
void set_banners_active(const std::vector<Ref<Object>>& banners, bool on);

// Where the banners come from: "banner_server" (the feed of the cached slide show) and
// "banner_servers" (the downloaders' list, one drawn per start) in links.json of the data
// folder. Anything that is not an http(s) address is left out with a log line.
struct BannerServers {
    std::string server;
    std::vector<std::string> servers;
};
BannerServers read_banner_servers(App& app);

// A decoded picture, RGBA.
struct BannerPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The largest picture a server may send: larger claims are refused before anything is decoded,
// so a small file that unpacks to gigabytes costs nothing.
inline constexpr int kMaxBannerSide = 4096;
inline constexpr int64_t kMaxBannerPixels = 4096 * 2048;

// The box a banner is decoded into: a larger picture is scaled down to fit it (its shape kept)
// as its rows arrive, never enlarged. The slots are 180 x 45 reference pixels; four times that
// is enough for a 4K screen, and at most 720 x 180 x 4 bytes (about half a MB) a picture.
struct BannerFit {
    int width = 4 * 180, height = 4 * 45;
};

// A whole, valid PNG of a bounded size, decoded (any PNG format, 8-bit RGBA out) and scaled to
// `fit` by the mean of the pixels each output pixel covers; otherwise nullopt and the reason.
// Whatever the picture's size, decoding holds about a row of it and the scaled picture.
std::optional<BannerPicture> decode_banner_png(const std::string& bytes, std::string& error,
                                               const BannerFit& fit = {});
// The picture as PNG bytes, or nullopt with the reason.
std::optional<std::string> encode_banner_png(const BannerPicture& p, std::string& error);
// Writes the picture as a PNG to `file`, through a temporary of a fresh name beside it that is
// created new (never through a link planted there) and renamed over the file
// (write_file_replacing). The size of the file, or -1 with the reason.
int64_t write_banner_png(const BannerPicture& p, const std::filesystem::path& file,
                         std::string& error);

// A link a banner may open: http or https, a host, and no character a shell or a browser's
// command line would read as anything but part of the address.
bool openable_banner_link(const std::string& url);

// The link list split at "|" (every entry kept, as the slide show counts them).
std::vector<std::string> split_links(const std::string& text);
std::string trim(const std::string& s);

}  // namespace gr
