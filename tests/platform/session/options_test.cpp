// The command line and the data folder: every bad or contradictory option is refused with one
// line naming it; nothing is guessed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/session/options.h"
#include "support/temp_dir.h"

namespace gr {
namespace {

namespace fs = std::filesystem;

// The arguments come by value so that a test can pass a braced list, without the program's own
// name. An empty result means refused, with the reason in err.
std::optional<Options> parse(std::vector<std::string> args, std::string& err) {
    return parse_options(args, err);
}

TEST(Options, BadOrContradictoryOptionsAreRefusedWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Several values sit just past a limit: 18446744073709551616 is 2^64, one more than a 64-bit
    // seed holds, and 1e400 is beyond the range of a double. --data and --record are tried with an
    // empty value and with none at all, and must give the same message both ways.
    const Case cases[] = {
        {{"--seed", "-1"}, "bad seed '-1'"},
        {{"--seed", "18446744073709551616"}, "bad seed '18446744073709551616'"},
        {{"--seed", ""}, "bad seed ''"},
        {{"--seed", " 5"}, "bad seed ' 5'"},
        {{"--size", "100x100junk"}, "bad size '100x100junk'"},
        {{"--size", "x100"}, "bad size"},
        {{"--size", "8x8"}, "bad size"},
        {{"--script", "s.txt"}, "--script runs only with --headless"},
        {{"--headless"}, "--headless needs --script"},
        {{"--headless", "--script", "-", "--quit-after", "5"}, "--quit-after is for the window"},
        {{"--quit-after", "1e400"}, "bad --quit-after"},
        {{"--quit-after", "nan"}, "bad --quit-after"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--data"}, "--data needs a folder"},
        {{"--scene", ""}, "--scene needs a scene name, not an empty name"},
        {{"--script", ""}, "--script needs a file"},
        {{"--screenshot-on-exit", ""}, "--screenshot-on-exit needs a PNG path, not an empty"},
        {{"--bogus\x1b[2J"}, "unknown option '--bogus\\x1b[2J'"},
        {{"--camera", "webcam"}, "bad --camera 'webcam' (synthetic or v4l2)"},
        {{"--camera"}, "--camera needs synthetic or v4l2"},
        {{"--record", ""}, "--record needs a file to write the session to"},
        {{"--record"}, "--record needs a file to write the session to"},
    };
    for (const auto& c : cases) {
        std::string err;
        // The first argument labels a failure, so a case needs at least one.
        EXPECT_FALSE(parse(c.args, err)) << c.args[0];
        // The expected text may be just a part of the message, so 'bad size' leaves the rest of
        // the wording free.
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
    std::string err;
    // This seed is 2^64 - 1, the largest that fits, one below the value refused above.
    auto o = parse({"--headless", "--script", "-", "--seed", "18446744073709551615", "--size",
                    "640x480", "--data", "d"},
                   err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(*o->seed, 18446744073709551615ull);
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 480);
    o = parse({"--quit-after", "2.5", "--seed", "0"}, err);
    ASSERT_TRUE(o) << err;
    // 2.5 has an exact binary form, so comparing doubles for equality holds.
    EXPECT_EQ(o->quit_after, 2.5);
    EXPECT_EQ(*o->seed, 0u);
    EXPECT_TRUE(o->camera.empty()) << "the window's own choice of camera";
    o = parse({"--camera", "synthetic", "--record", "play.session"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->camera, "synthetic");
    EXPECT_EQ(o->record, "play.session");
}

struct Env {
    std::map<std::string, std::string> vars;
    // The lambda keeps a pointer to this Env and returns pointers into its strings, so the Env
    // must outlive the calls. The temporaries below last until the end of the full expression,
    // which covers default_data_dir. A missing name gives nullptr, as getenv does.
    std::function<const char*(const char*)> fn() const {
        return [this](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
};

TEST(Options, DataFolderIsTheUsersOwnAndNeverAShareablePlace) {
    const test::TempDir dir;
    const fs::path& tmp = dir.path;
    // The name ends in the user id, such as gunroom-1000 for user 1000.
    const fs::path own = tmp / ("gunroom-" + std::to_string(::getuid()));
    std::string err;
    // XDG first, when it is absolute; a relative one is ignored, then HOME.
    EXPECT_EQ(default_data_dir(err, Env{{{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}}.fn(), tmp),
              fs::path("/x/gunroom"));
    EXPECT_EQ(default_data_dir(err, Env{{{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}}.fn(), tmp),
              fs::path("/h/.local/share/gunroom"));
    // Neither: a private folder made for this user.
    const Env none;
    EXPECT_EQ(default_data_dir(err, none.fn(), tmp), own) << err;
    struct stat st {};
    // lstat does not follow links, so a link here could not pass for the folder.
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    // The mask drops the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The folder made by the call before is still there, so this also checks that it is accepted
    // again.
    EXPECT_EQ(default_data_dir(err, Env{{{"HOME", "relative"}}}.fn(), tmp), own) << "again";
    // Planted by someone: open to others, or a link elsewhere.
    fs::permissions(own, fs::perms::all);
    err.clear();
    EXPECT_TRUE(default_data_dir(err, none.fn(), tmp).empty());
    EXPECT_NE(err.find("others may write or read it"), std::string::npos) << err;
    // The link takes the same name, and creating it would throw while the folder exists.
    fs::remove_all(own);
    fs::create_directories(tmp / "elsewhere");
    // The target is a real folder, so a check that followed the link would see nothing wrong with
    // its type.
    fs::create_directory_symlink(tmp / "elsewhere", own);
    err.clear();
    EXPECT_TRUE(default_data_dir(err, none.fn(), tmp).empty());
    EXPECT_NE(err.find("not a folder"), std::string::npos) << err;
}

}  // namespace
}  // namespace gr
