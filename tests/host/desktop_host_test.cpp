/*
 * Checks how a DesktopHost decides which addresses it will open and where its links come from.
 * Constructing the host reads the links file named in its options and reports trouble to the App's
 * log, so the tests write the file first, then build the host and look at links() and the log. One
 * test goes on to call invoke on the same host, covering its local analytics log and a refused
 * OpenURL.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>

#include <fstream>
#include <functional>
#include <memory>

#include "host/desktop_host.h"
#include "platform/core/app.h"
#include "support/temp_dir.h"

namespace gr {
namespace {

namespace fs = std::filesystem;

TEST(DesktopHost, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme alone does not decide: the two https addresses holding a space or a quote are
    // refused too, while a query such as a?b=c passes.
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
    const test::TempDir tmp;
    const fs::path& dir = tmp.path;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // host is built.
    std::ofstream(dir / "links.json") << R"({"Rate": "https://ok.example/rate",
        "Share": "file:///etc/shadow", "Unknown": "https://x.example"})";
    App app;
    DesktopHost::Options o;
    o.data_dir = dir;
    o.links_file = dir / "links.json";
    o.dialogs = false;
    DesktopHost h(app, o);
    EXPECT_EQ(h.links().at("Rate"), "https://ok.example/rate");
    // rfind with position 0 matches only at the start, so this proves a web address took the place
    // of the file: entry without naming the default.
    EXPECT_EQ(h.links().at("Share").rfind("https://", 0), 0u);
    // Its address is valid; the entry is dropped for its name.
    EXPECT_EQ(h.links().count("Unknown"), 0u);
    EXPECT_TRUE(app.log().contains("'Share' is not a web address"));
    // Analytics go to a local log; a link that is no web address is refused as a failure.
    h.invoke("callFlurry_single", {"Oruzje_klik:Ranch Revolver"});
    // Read while the host is still alive, so invoke must have written the line out before it
    // returned.
    std::ifstream in(dir / "analytics.log");
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("Oruzje_klik:Ranch Revolver"), std::string::npos);
    const HostReply refused = h.invoke("OpenURL", {"file:///etc/passwd"});
    EXPECT_TRUE(refused.failed());
    EXPECT_NE(refused.error.find("not a web address"), std::string::npos) << refused.error;
    // Only the presence of an answer is checked, not which one.
    EXPECT_EQ(h.invoke("HasCameraaPremission", {}).value.has_value(), true);
}

// links.json that is no regular file of a sensible size is refused with one line, and start
// goes on with the default links: no exception, no wait on a FIFO, no reading 100 MB.
TEST(DesktopHost, LinksFileThatIsNoSmallRegularFileIsRefused) {
    const test::TempDir tmp;
    const fs::path& dir = tmp.path;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, "not a regular file"},
        {"loop",
         [](const fs::path& p) {
             // The two links name each other, loop.json to loop.json.b and back, so resolving
             // either never ends at a file.
             fs::create_symlink(p.filename().string() + ".b", p);
             fs::create_symlink(p.filename(), p.string() + ".b");
         },
         "symbolic links"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"huge",
         [](const fs::path& p) {
             // Well-formed JSON with over 100000 bytes, so size is the only ground for refusal.
             std::ofstream out(p);
             out << "{\"Rate\": \"https://big.example/" << std::string(100000, 'a') << "\"}";
         },
         "larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / (std::string(c.name) + ".json");
        c.make(file);
        App app;
        DesktopHost::Options o;
        o.links_file = file;
        o.dialogs = false;
        // Declared outside the macro so that the host outlives the no-throw check.
        std::unique_ptr<DesktopHost> h;
        ASSERT_NO_THROW(h = std::make_unique<DesktopHost>(app, o)) << c.name;
        EXPECT_EQ(h->links().at("Rate"), "https://gunroom.example/rate") << c.name;
        EXPECT_TRUE(app.log().contains(c.why)) << c.name << ": " << app.log().lines().back();
        EXPECT_TRUE(app.log().contains("using the default links")) << c.name;
    }
    // A missing file is no problem at all.
    App app;
    DesktopHost::Options o;
    o.links_file = dir / "absent.json";
    DesktopHost h(app, o);
    EXPECT_TRUE(app.log().lines().empty());
}

}  // namespace
}  // namespace gr
