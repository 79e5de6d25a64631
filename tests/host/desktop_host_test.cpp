#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/desktop_host.h"
#include "platform/core/app.h"

namespace gr {
namespace {

namespace fs = std::filesystem;

TEST(DesktopHost, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {{"https://gunroom.example/rate", true},
                          {"http://example.org/a?b=c", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://x.example/\"; rm -rf ~", false},
                          {"https://x.example/a b", false},
                          {"", false}};
    for (const auto& c : cases) EXPECT_EQ(DesktopHost::openable(c.url), c.ok) << c.url;
}

TEST(DesktopHost, LinksFileEntriesThatAreNotWebAddressesKeepTheDefaults) {
    const fs::path dir = fs::temp_directory_path() / "gr-desktop-host";
    fs::create_directories(dir);
    std::ofstream(dir / "links.json") << R"({"Rate": "https://ok.example/rate",
        "Share": "file:///etc/shadow", "Unknown": "https://x.example"})";
    App app;
    DesktopHost::Options o;
    o.data_dir = dir;
    o.links_file = dir / "links.json";
    o.dialogs = false;
    DesktopHost h(app, o);
    EXPECT_EQ(h.links().at("Rate"), "https://ok.example/rate");
    EXPECT_EQ(h.links().at("Share").rfind("https://", 0), 0u);
    EXPECT_EQ(h.links().count("Unknown"), 0u);
    EXPECT_TRUE(app.log().contains("'Share' is not a web address"));
    // Analytics go to a local log; a link that is no web address is refused as a failure.
    h.invoke("callFlurry_single", {"Oruzje_klik:Ranch Revolver"});
    std::ifstream in(dir / "analytics.log");
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("Oruzje_klik:Ranch Revolver"), std::string::npos);
    EXPECT_THROW(h.invoke("OpenURL", {"file:///etc/passwd"}), std::runtime_error);
    EXPECT_EQ(h.invoke("HasCameraaPremission", {}).has_value(), true);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gr
