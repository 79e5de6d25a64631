/*
 * Builds small sound and broken assets in temporary folders, then compares what the asset checker
 * and the asset loaders say about them. The checker tests follow one path: write files into a
 * TempDir, list the folder in asset_roots, build an App from that config, call check_assets and
 * search the returned problems by parts of their place and reason. Helpers assemble the PNG and
 * WAVE bytes by hand, so that a case can break one chosen thing. The other tests ask the App's
 * asset store directly and look at the placeholder, the log, the samples and the read error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/asset_check.h"
#include "platform/core/assets.h"
#include "platform/core/sprite.h"
#include "support/temp_dir.h"
#include "test_support.h"

namespace gr::test {
namespace {

namespace fs = std::filesystem;

// Gives a 44-byte header for mono 16-bit PCM and no samples. The caller appends those, and may
// append fewer than data_len claims to get a truncated file. The RIFF size does not count its own
// first 8 bytes, hence 36 + data_len.
std::string wav_header(uint32_t data_len) {
    // WAVE numbers are little-endian, so the low byte goes first: 4000 (0x0FA0) becomes A0 0F 00
    // 00.
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + u32(36 + data_len) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(44100) +
           u32(88200) + u16(2) + u16(16) + "data" + u32(data_len);
}

TEST(AssetCheck, BadPicturesSoundsArtAndPrefabsAreReportedWithFileAndReason) {
    TempDir built("built"), art("art"), src("src");
    built.write("pics/broken.png", "this is no picture");
    built.write("sounds/cut.wav", wav_header(4000) + std::string(100, '\0'));  // truncated
    // The file above promises 4000 bytes and holds 100; this one promises 4 and holds 4, so it
    // must stay out of the report.
    built.write("sounds/fine.wav", wav_header(4) + std::string(4, '\0'));
    art.write("pics/nomade.svg",
              "<svg xmlns='http://www.w3.org/2000/svg'><rect");  // no picture made
    // The JSON is well formed; the fault is that neither root holds a picture named pics/absent.
    src.write("rig.json", R"({"format":"gunroom-prefab","version":1,"root":{"name":"R",
        "components":[{"type":"SpriteRenderer","sprite":"pics/absent"}]}})");
    src.write("recipe.json", R"({"layers": []})");  // another tool's file: not ours to judge
    AppConfig cfg = headless_config();
    cfg.asset_roots = {src.path, built.path};
    App app(std::move(cfg));
    const auto problems = check_assets(app, art.path, built.path);
    // Both texts are searched for within the same problem. An empty `what` is found in any text,
    // so has("fine.wav", "") asks whether the file is reported at all.
    auto has = [&](const std::string& where, const std::string& what) {
        for (const auto& p : problems)
            if (p.where.find(where) != std::string::npos && p.what.find(what) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("broken.png", "PNG"));
    EXPECT_TRUE(has("cut.wav", "truncated"));
    EXPECT_TRUE(has("nomade.svg", "no picture was made"));
    std::string all;
    for (const auto& p : problems) all += p.where + ": " + p.what + "\n";
    EXPECT_TRUE(has("rig.json: R: SpriteRenderer.sprite", "missing picture 'pics/absent'")) << all;
    EXPECT_FALSE(has("fine.wav", ""));
    EXPECT_FALSE(has("recipe.json", ""));
    // One each for broken.png, cut.wav, nomade.svg and rig.json. The exact count catches stray
    // reports that the searches above would not notice.
    EXPECT_EQ(problems.size(), 4u);
}

// A small PNG written here: 4x4 RGBA, the image data in one stored (uncompressed) deflate
// block, every checksum right unless a case breaks one.
uint32_t crc(const std::string& s) {
    // CRC-32 in its bit-reversed form, as PNG requires: start from all ones, shift right through
    // each byte, and invert at the end.
    uint32_t c = 0xFFFFFFFFu;
    // The bytes must be unsigned: a signed char such as 0x89 would widen to 0xFFFFFF89 and spoil
    // the upper bits of c.
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}
// PNG numbers are big-endian, the reverse of the WAVE helpers: 4 becomes 00 00 00 04.
std::string be32(uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// The length counts the body alone, while the checksum covers type and body. A chunk is therefore
// 12 bytes longer than its body, which the offsets in the tests below rely on.
std::string chunk(const std::string& type, const std::string& body) {
    return be32(static_cast<uint32_t>(body.size())) + type + body + be32(crc(type + body));
}
std::string ihdr(uint32_t w, uint32_t h) {
    // After the size come 8 bits per channel, colour type 6 (RGBA), and zeros for compression,
    // filter and interlace. The body is 13 bytes, the whole chunk 25.
    return chunk("IHDR", be32(w) + be32(h) + std::string{8, 6, 0, 0, 0});
}
// The pixel rows are 4x4 whatever claim_w and claim_h say, so a different claim makes a header
// that disagrees with its data. A non-empty idat_override replaces the whole zlib stream but still
// gets a correct chunk checksum.
std::string png(const std::string& idat_override = {}, uint32_t claim_w = 4, uint32_t claim_h = 4) {
    std::string raw;
    // Each row is a filter byte of 0 (no filter) and 4 pixels of 4 bytes, so raw is 4 * 17 = 68
    // bytes.
    for (int y = 0; y < 4; ++y) raw += '\0' + std::string(16, '\x7f');
    // Adler-32 of the uncompressed bytes, which closes a zlib stream; a must start at 1, and both
    // sums are kept below 65521.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const uint16_t n = static_cast<uint16_t>(raw.size());
    // Two bytes of zlib header, then 0x01 for a final stored block, then the length and its
    // complement, low byte first. For n = 68 that is 44 00 BB FF. With the 68 raw bytes and the
    // Adler sum the stream is 79 bytes long.
    std::string z = std::string{0x78, 0x01, 0x01} + char(n) + char(n >> 8) + char(~n) +
                    char(static_cast<uint16_t>(~n) >> 8) + raw + be32((b << 16) | a);
    return "\x89PNG\r\n\x1a\n" + ihdr(claim_w, claim_h) +
           chunk("IDAT", idat_override.empty() ? z : idat_override) + chunk("IEND", "");
}

// Every picture is read whole: a cut file, damaged image data, a header that lies about the
// size or claims a huge one are each reported; a sound one passes.
TEST(AssetCheck, PicturesAreDecodedWhole) {
    const std::string good = png();
    std::string flipped = good;
    // The image data chunk starts at 33, its body at 41 and the rows at 48, so byte 60 is a pixel
    // byte of the first row. The lengths stay intact.
    flipped[60] = static_cast<char>(flipped[60] ^ 0x55);  // inside the image data; checksum stale
    std::string renamed = good;
    // 8 bytes of signature, 25 of header chunk, 4 of length and 3 letters lead to the T of IDAT.
    // The newline also tests that the message escapes what it quotes from the file.
    renamed[8 + 25 + 7] = '\n';  // the image data chunk's type becomes "IDA\n"
    struct Case {
        const char* name;
        std::string bytes;
        const char* what;  // nullptr: no problem
    };
    // Some cases depend on which fault is named. garbage_data has a correct chunk checksum, so the
    // decoding itself must fail. huge_claim lacks image data just as no_data does, yet must be
    // reported for its size: 16384 * 16384 * 4 bytes is 1 GiB.
    const Case cases[] = {
        {"good", good, nullptr},
        {"cut", good.substr(0, 60), "cut short"},
        {"no_end", good.substr(0, good.size() - 12), "no end chunk"},
        {"flipped", flipped, "checksum"},
        {"renamed", renamed, "checksum of a 'IDA\\n' chunk"},
        {"garbage_data", png(std::string(70, '\xff')), "does not decode"},
        {"lying_size", png({}, 100, 100), "does not decode"},
        {"huge_claim", "\x89PNG\r\n\x1a\n" + ihdr(16384, 16384) + chunk("IEND", ""),
         "more than a picture"},
        {"no_data", "\x89PNG\r\n\x1a\n" + ihdr(4, 4) + chunk("IEND", ""), "no image data"},
    };
    TempDir src("src");
    for (const auto& c : cases) src.write(std::string("pics/") + c.name + ".png", c.bytes);
    AppConfig cfg = headless_config();
    cfg.asset_roots = {src.path};
    App app(std::move(cfg));
    const auto problems = check_assets(app);
    for (const auto& c : cases) {
        int hits = 0;
        std::string said;
        for (const auto& p : problems)
            if (p.where.find(std::string("/") + c.name + ".png") != std::string::npos) {
                ++hits;
                said = p.what;
            }
        if (!c.what) {
            EXPECT_EQ(hits, 0) << c.name << ": " << said;
        } else {
            // One damaged file gives one problem, even where a fault has several consequences.
            EXPECT_EQ(hits, 1) << c.name;
            EXPECT_NE(said.find(c.what), std::string::npos) << c.name << ": " << said;
            EXPECT_EQ(said.find('\n'), std::string::npos) << c.name << ": " << said;
        }
    }
}

// A trim file must fit the picture beside it, a shrunk one by its factor; the sprite keeps the
// canvas size either way, so a picture stored smaller covers the same ground.
TEST(AssetCheck, TrimFilesFitThePictureShrunkOrNot) {
    struct Case {
        const char* name;
        const char* trim;  // beside a 4x4 picture
        const char* what;  // nullptr: no problem
        int canvas;        // the sprite's width when fine
    };
    // The area is x, y, width, height, and its size divided by the factor must give the 4x4
    // picture: 8 / 2 and 16 / 4 fit, 12 / 2 = 6 does not. Without a factor the area must itself be
    // 4x4.
    const Case cases[] = {
        {"plain", "canvas 8 8 area 4 4 4 4\n", nullptr, 8},
        {"halved", "canvas 8 8 area 0 0 8 8 shrink 2\n", nullptr, 8},
        {"quartered", "canvas 20 16 area 0 0 16 16 shrink 4", nullptr, 20},
        {"unshrunk_says_1", "canvas 4 4 area 0 0 4 4 shrink 1", nullptr, 4},
        {"needs_shrink", "canvas 8 8 area 0 0 8 8", "is not the picture's size", 0},
        {"wrong_factor", "canvas 12 12 area 0 0 12 12 shrink 2", "shrunk 2 times", 0},
        {"zero", "canvas 8 8 area 0 0 8 8 shrink 0", "shrink S", 0},
        {"huge", "canvas 8 8 area 0 0 8 8 shrink 99", "shrink S", 0},
        {"no_factor", "canvas 8 8 area 0 0 8 8 shrink", "shrink S", 0},
        {"other_word", "canvas 8 8 area 0 0 8 8 scale 2", "shrink S", 0},
    };
    TempDir src("src");
    for (const auto& c : cases) {
        src.write(std::string("pics/") + c.name + ".png", png());
        src.write(std::string("pics/") + c.name + ".trim", c.trim);
    }
    AppConfig cfg = headless_config();
    cfg.asset_roots = {src.path};
    App app(std::move(cfg));
    const auto problems = check_assets(app);
    for (const auto& c : cases) {
        std::string said;
        for (const auto& p : problems)
            if (p.where.find(std::string("/") + c.name + ".trim") != std::string::npos)
                said = p.what;
        const auto sprite = app.assets().sprite(std::string("pics/") + c.name);
        if (!c.what) {
            EXPECT_EQ(said, "") << c.name;
            // A bad trim file costs the whole sprite: it comes back marked missing, though its PNG
            // is sound. A good one reports the canvas width, so "quartered" is 20 wide from a
            // picture 4 wide.
            EXPECT_FALSE(sprite->missing) << c.name;
            EXPECT_EQ(sprite->width, c.canvas) << c.name;
        } else {
            EXPECT_NE(said.find(c.what), std::string::npos) << c.name << ": " << said;
            EXPECT_TRUE(sprite->missing) << c.name;
        }
    }
}

// What the check itself could get wrong: a folder that is not there, a file reached through
// two roots, a language file that is not UTF-8, a controller state naming a clip nobody lists.
TEST(AssetCheck, FoldersTextsAndClipNamesAreChecked) {
    TempDir src("src");
    src.write("rigs/r.json", R"({"format":"gunroom-prefab","version":1,"root":{"name":"R",
        "components":[{"type":"AnimController","controller":"#c","clips":["#idle"]}]},
        "clips":{"idle":{"length":1}},
        "controllers":{"c":{"states":[{"name":"Idle","clip":"#idle"},
                                      {"name":"Gone","clip":"#nothing"}]}}})");
    src.write("Languages/local_xx.txt", "msgid \"A\"\nmsgstr \"a\"\n\nmsgid \"B\xff\"\n");
    src.write("Languages/local_ok.txt", "msgid \"A\"\nmsgstr \"\xc3\xa4\"\n\n");
    AppConfig cfg = headless_config();
    // rigs is a root and also lies inside the second root, so r.json can be reached twice.
    cfg.asset_roots = {src.path / "rigs", src.path, src.path / "not-there"};
    App app(std::move(cfg));
    const auto problems = check_assets(app);
    // Counts matches instead of answering yes or no, so that a file reported once per root would
    // show up as 2.
    auto count = [&](const std::string& where, const std::string& what) {
        int n = 0;
        for (const auto& p : problems)
            n += p.where.find(where) != std::string::npos && p.what.find(what) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("not-there", "does not exist"), 1);
    std::string all;
    for (const auto& p : problems) all += p.where + ": " + p.what + "\n";
    EXPECT_EQ(count("r.json: R", "names clip '#nothing'"), 1) << all;
    EXPECT_EQ(count("local_xx.txt: line 4", "not valid UTF-8 (byte 0xff at column 9)"), 1);
    EXPECT_EQ(count("local_ok.txt", ""), 0);
    EXPECT_EQ(problems.size(), 3u) << all;
}

TEST(AssetCheck, AMissingPictureDrawsAPlaceholderAndIsLoggedOnce) {
    App app(headless_config());
    auto a = app.assets().sprite("nowhere/picture");
    auto b = app.assets().sprite("nowhere/picture");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->missing);
    // The second request returns the same placeholder object, and the log must not gain a second
    // line for it.
    EXPECT_EQ(a, b);
    int lines = 0;
    for (const auto& l : app.log().lines()) lines += l.find("nowhere/picture") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// A WAVE file with any format, an extra chunk before its data and the data's bytes as given.
std::string wav_file(uint16_t format, uint16_t channels, uint16_t bits, const std::string& data) {
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The padding byte is not counted in the size of 3. A reader that fails to skip it looks for
    // the data chunk one byte too early.
    const std::string list = "LIST" + u32(3) + "abc" + std::string(1, '\0');  // odd: padded
    const std::string fmt = "fmt " + u32(16) + u16(format) + u16(channels) + u32(22050) +
                            u32(22050u * channels * bits / 8) + u16(channels * bits / 8) +
                            u16(bits);
    const std::string body =
        "WAVE" + fmt + list + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

TEST(Sounds, SamplesAreReadOnFirstUseAsTheFileHoldsThem) {
    auto bytes = [](std::initializer_list<int> b) {
        std::string s;
        for (int v : b) s.push_back(static_cast<char>(v));
        return s;
    };
    const float half = 0.5f, minus_one = -1.0f;
    std::string floats(8, '\0');
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &minus_one, 4);
    struct Case {
        const char* name;
        uint16_t format, channels, bits;
        std::string data;
        std::vector<int16_t> want;
    } cases[] = {
        {"pcm8", 1, 1, 8, bytes({0x80, 0xFF, 0x00}), {0, 127 << 8, -32768}},
        {"pcm16_stereo",
         1,
         2,
         16,
         bytes({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}),
         {1, -1, -32768, 32767}},
        {"pcm24", 1, 1, 24, bytes({0x00, 0x34, 0x12, 0x00, 0x00, 0xF0}), {0x1234, -4096}},
        {"float32", 3, 1, 32, floats, {16383, -32767}},
    };
    TempDir dir;
    for (const Case& c : cases)
        dir.write(std::string("s/") + c.name + ".wav",
                  wav_file(c.format, c.channels, c.bits, c.data));
    AppConfig cfg = headless_config();
    cfg.asset_roots = {dir.path};
    App app(std::move(cfg));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = app.assets().sound(std::string("s/") + c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, c.channels);
        // Counts samples over all channels, so the stereo case has 4 samples but lasts 2 / 22050
        // seconds.
        EXPECT_EQ(clip->sample_count(), c.want.size());
        EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(c.want.size()) / c.channels / 22050);
        EXPECT_EQ(clip->samples(), c.want);
        EXPECT_EQ(clip->read_error(), "");
        // The whole file at once reads the same.
        auto eager = read_wav(dir.path / "s" / (std::string(c.name) + ".wav"));
        ASSERT_TRUE(eager.clip) << eager.error;
        EXPECT_EQ(eager.clip->samples(), c.want);
    }
}

TEST(Sounds, AFileThatShrinksBeforeItsSoundPlaysGivesNoSamplesAndSaysWhy) {
    TempDir dir;
    const std::string full = wav_file(1, 1, 16, std::string(400, '\x11'));
    dir.write("s/shot.wav", full);
    dir.write("s/bad.wav", "RIFF....WAVEjunk");
    AppConfig cfg = headless_config();
    cfg.asset_roots = {dir.path};
    App app(std::move(cfg));
    auto clip = app.assets().sound("s/shot");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sample_count(), 200u);
    // The rewrite has to come after the sound is named and before the first samples() call, which
    // is what reads the data. The header still promises 400 bytes, but 300 remain.
    dir.write("s/shot.wav", full.substr(0, full.size() - 100));
    EXPECT_TRUE(clip->samples().empty());
    // read_error is looked at after samples(), since that call is the one that meets the short
    // file.
    EXPECT_NE(clip->read_error().find("shot.wav"), std::string::npos) << clip->read_error();
    EXPECT_NE(clip->read_error().find("shorter"), std::string::npos) << clip->read_error();
    // A header that is wrong is reported when the sound is named, as before.
    EXPECT_FALSE(app.assets().sound("s/bad"));
    bool logged = false;
    for (const auto& l : app.log().lines()) logged |= l.find("bad.wav") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace gr::test
