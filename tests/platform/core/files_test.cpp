// The engine's file calls (both builds read through them): the asset index's walk and whole-file
// reads with a cap.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/core/files.h"
#include "support/temp_dir.h"

namespace gr::test {
namespace {

namespace fs = std::filesystem;

// What the asset index sees: the files below a folder, links to files among them, but never a
// folder reached through a link (a link to a parent would walk for ever) and never twice.
TEST(Files, WalkFindsEveryFileOnceAndEntersNoLinkedFolder) {
    TempDir d;
    d.write("a.json", "{}");
    d.write("sub/b.png", "x");
    d.write("sub/deeper/c.wav", "y");
    fs::create_symlink(d.path / "sub", d.path / "loop");
    fs::create_symlink(d.path, d.path / "sub/up");
    fs::create_symlink(d.path / "a.json", d.path / "sub/alias.json");
    fs::create_symlink(d.path / "gone", d.path / "dangling.json");
    std::multiset<std::string> seen;
    files::walk(d.path, [&](const fs::path& p) { seen.insert(p.lexically_relative(d.path)); });
    EXPECT_EQ(seen, (std::multiset<std::string>{"a.json", "sub/b.png", "sub/deeper/c.wav",
                                                "sub/alias.json"}));
    bool called = false;
    files::walk(d.path / "none", [&](const fs::path&) { called = true; });
    EXPECT_FALSE(called);
}

TEST(Files, ReadTakesWholeFilesWithinTheirCapAndNothingElse) {
    TempDir d;
    d.write("small", "hello");
    d.write("big", std::string(100000, 'z'));
    EXPECT_EQ(files::read(d.path / "small").value_or(""), "hello");
    bool too_large = false;
    EXPECT_EQ(files::read(d.path / "big", 100000, &too_large)->size(), 100000u);
    EXPECT_FALSE(too_large);
    EXPECT_FALSE(files::read(d.path / "big", 99999, &too_large));
    EXPECT_TRUE(too_large);
    EXPECT_FALSE(files::read(d.path, 100, &too_large)) << "a folder is not a file";
    EXPECT_FALSE(too_large);
    EXPECT_FALSE(files::read(d.path / "none"));
    EXPECT_EQ(files::size(d.path / "big").value_or(0), 100000u);
    EXPECT_FALSE(files::size(d.path));
    EXPECT_TRUE(files::is_directory(d.path) && !files::is_regular(d.path));
    EXPECT_TRUE(files::remove(d.path / "none")) << "a file that is not there is gone";
    EXPECT_TRUE(files::rename(d.path / "small", d.path / "moved"));
    EXPECT_TRUE(files::exists(d.path / "moved") && !files::exists(d.path / "small"));
}

}  // namespace
}  // namespace gr::test
