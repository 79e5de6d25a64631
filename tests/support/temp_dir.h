#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace gr::test {

// A fresh folder under the system's temporary folder, named after the running test (and a
// part name, when a test needs several) and the process, so that test runs of several checkouts
// on one machine never share a folder; removed with everything in it when it goes.
struct TempDir {
    std::filesystem::path path;

    explicit TempDir(const std::string& part = {}) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "gr-test-";
        if (info) name += std::string(info->test_suite_name()) + "-" + info->name();
        if (!part.empty()) name += "-" + part;
        name += "-" + std::to_string(::getpid());
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes a file below the folder, making its folders.
    void write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories((path / rel).parent_path());
        std::ofstream(path / rel, std::ios::binary) << bytes;
    }
};

}  // namespace gr::test
