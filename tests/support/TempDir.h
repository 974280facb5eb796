// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/services/Files.h"
#include "platform/core/Log.h"

namespace orv::test {

// A new empty folder of the test's own (unique across runs in parallel), removed with the object.
class TempDir {
public:
    explicit TempDir(const std::string& tag = "test") {
        std::string tmpl = (std::filesystem::temp_directory_path() / ("orv-" + tag + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder " + tmpl);
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A test whose data folder is a fresh TempDir, with a quiet log and no recent lines.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Files::SetDataDir(dir.string()));
        Log::SetQuiet(true);
        Log::ClearRecent();
    }

    TempDir temp_{"data"};
    const std::filesystem::path dir = temp_.path();
};

}  // namespace orv::test
