/*
 * Gives the localisation tests a world of their own: asset files on disk, an App configuration
 * that reads them, and control over the locale variables. A test writes into an AssetDir, passes
 * its root to loc_config and makes an App from the result; files written after that need a rescan.
 * AssetDir and ScopedLocale undo their work in their destructors, so they are declared before the
 * App that depends on them.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/localisation/TextManager.h"
#include "platform/core/app.h"

namespace gr::test {

namespace fs = std::filesystem;

// A folder of asset files written by the test.
struct AssetDir {
    fs::path root;
    // The folder is named after the running test, so different tests do not share one, and
    // leftovers of an interrupted run are removed first. Outside a test current_test_info() is
    // null, so this can only be built while one runs.
    AssetDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               (std::string("gr-loc-") + info->test_suite_name() + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~AssetDir() { fs::remove_all(root); }
    AssetDir(const AssetDir&) = delete;
    AssetDir& operator=(const AssetDir&) = delete;

    void write(const std::string& rel, const std::string& bytes) const {
        fs::create_directories((root / rel).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the caller goes on.
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    // A short 16-bit mono PCM wave file.
    void write_wav(const std::string& rel, int samples = 64) const {
        auto u32 = [](uint32_t v) {
            return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                               static_cast<char>((v >> 16) & 0xff),
                               static_cast<char>((v >> 24) & 0xff)};
        };
        auto u16 = [](uint16_t v) {
            return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
        };
        // 64 samples make 128 data bytes and a RIFF size of 164, which counts what follows the
        // first 8 bytes.
        const uint32_t data = static_cast<uint32_t>(samples) * 2;
        std::string w = "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                        u32(22050) + u32(44100) + u16(2) + u16(16) + "data" + u32(data);
        w.append(data, '\0');
        write(rel, w);
    }
};

inline AppConfig loc_config(const std::vector<fs::path>& roots) {
    AppConfig c;
    c.asset_roots = roots;
    c.modules.push_back(register_localisation_classes);
    return c;
}

// Sets or clears the locale variables for one test and puts the old values back.
class ScopedLocale {
  public:
    ScopedLocale(std::optional<std::string> lc_all, std::optional<std::string> lc_messages,
                 std::optional<std::string> lang) {
        set("LC_ALL", std::move(lc_all));
        set("LC_MESSAGES", std::move(lc_messages));
        set("LANG", std::move(lang));
    }
    ~ScopedLocale() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            // A variable that was unset before is unset again, not left empty.
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

  private:
    void set(const std::string& name, std::optional<std::string> v) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (v)
            ::setenv(name.c_str(), v->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace gr::test
