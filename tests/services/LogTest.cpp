/*
 * Drives the logger with one line per level or with thousands of long lines, then compares what
 * reached stderr with what reached a file in a temporary folder. The log settings are static, so
 * SetUp and TearDown between them put the file, quiet and verbose switches back around each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orv-log-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Log::SetFile((dir / "orvalis.log").string());
        Log::SetQuiet(false);
    }
    void TearDown() override {
        // The log lets go of its file before the folder holding it is deleted.
        Log::SetFile("");
        Log::SetQuiet(true);
        Log::SetVerbose(false);
        fs::remove_all(dir);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // What the terminal shows for one line of each level.
    static std::string Terminal() {
        ::testing::internal::CaptureStderr();
        Log::Debug("Answer Index: 3");
        Log::Info("Scene MainScene loaded");
        Log::Warning("a warning");
        Log::Error("an error");
        return ::testing::internal::GetCapturedStderr();
    }
    fs::path dir;
};
}  // namespace

TEST_F(LogTest, TheTerminalShowsWarningsAndErrorsAndTheFileEveryLine) {
    const std::string quiet = Terminal();
    // Without verbose, debug and info lines stay off the terminal; the same four calls print four
    // lines once verbose is on.
    EXPECT_EQ(quiet, "warning: a warning\nerror: an error\n");
    Log::SetVerbose(true);
    const std::string verbose = Terminal();
    EXPECT_EQ(verbose, "debug: Answer Index: 3\ninfo: Scene MainScene loaded\nwarning: a warning\nerror: an error\n");
    Log::SetFile("");
    const std::string file = Read(dir / "orvalis.log");
    for (const char* line : {"DEBUG Answer Index: 3", "INFO  Scene MainScene loaded", "WARN  a warning", "ERROR an error"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

TEST_F(LogTest, TheFileIsCappedKeepingOneOlderFile) {
    Log::SetQuiet(true);
    const std::string line(1000, 'x');
    // The loop writes at least 2,500,000 characters, enough to make the log move its full file to
    // the .1 name.
    for (int i = 0; i < 2500; ++i) Log::Info(line);
    Log::Info("last");
    Log::SetFile("");
    EXPECT_LE(fs::file_size(dir / "orvalis.log"), Log::kMaxFileSize);
    EXPECT_LE(fs::file_size(dir / "orvalis.log.1"), Log::kMaxFileSize);
    // An older file over half the cap shows that the switch waits until the file is well filled.
    EXPECT_GT(fs::file_size(dir / "orvalis.log.1"), Log::kMaxFileSize / 2);
    EXPECT_NE(Read(dir / "orvalis.log").find("last"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "orvalis.log.2"));
}
