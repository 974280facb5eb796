// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {
// Checks what Log sends to the terminal and to its file: which levels appear where, how the file
// is capped and rotated, and how control characters and long lines are treated. SetUp points Log
// at a file in a new folder. The target and the flags are static, so TearDown sets them again
// before it deletes the folder. Each test calls SetFile("") before it examines the log file, so
// that Log has let go of it by then.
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
    // Not being quiet is not enough for debug and info lines; they need SetVerbose as well.
    EXPECT_EQ(quiet, "warning: a warning\nerror: an error\n");
    Log::SetVerbose(true);
    const std::string verbose = Terminal();
    EXPECT_EQ(verbose, "debug: Answer Index: 3\ninfo: Scene MainScene loaded\nwarning: a warning\nerror: an error\n");
    Log::SetFile("");
    const std::string file = Read(dir / "orvalis.log");
    // The file pads level names to five characters. The test searches for each line instead of
    // comparing the whole file, so other text around it does not matter.
    for (const char* line : {"DEBUG Answer Index: 3", "INFO  Scene MainScene loaded", "WARN  a warning", "ERROR an error"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

TEST_F(LogTest, TheFileIsCappedKeepingOneOlderFile) {
    Log::SetQuiet(true);
    const std::string line(1000, 'x');
    // At least 2.5 MB of text, enough to make the log rotate.
    for (int i = 0; i < 2500; ++i) Log::Info(line);
    Log::Info("last");
    Log::SetFile("");
    EXPECT_LE(fs::file_size(dir / "orvalis.log"), Log::kMaxFileSize);
    EXPECT_LE(fs::file_size(dir / "orvalis.log.1"), Log::kMaxFileSize);
    // The older file must be more than half full, which shows that rotation waits until the file
    // is well used.
    EXPECT_GT(fs::file_size(dir / "orvalis.log.1"), Log::kMaxFileSize / 2);
    EXPECT_NE(Read(dir / "orvalis.log").find("last"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "orvalis.log.2"));
}

// Text from a file (a settings key, a task name) cannot forge a line or drive the terminal.
TEST_F(LogTest, ControlCharactersAndNewlinesAreShownEscapedAndLongLinesCut) {
    ::testing::internal::CaptureStderr();
    // The literal is split before "31m" because a hex escape takes all the hex digits that follow:
    // \x9b31 would be read as one number. The bytes c2 9b are the control character U+009B, which
    // is escaped, while the letters of "Größe" pass unchanged.
    Log::Error("key \"\x1b]0;owned\x07\x1b[2J\" then\nERROR forged line\r\t\xc2\x9b" "31m and Größe");
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "error: key \"\\x1b]0;owned\\x07\\x1b[2J\" then\\nERROR forged line\\r\\t\\u009b31m and Größe\n");
    Log::SetQuiet(true);
    Log::Info(std::string(4000, 'a') + std::string(2000, 'b'));
    Log::Info(std::string(4093, 'c') + "ö" + std::string(100, 'd'));
    Log::SetFile("");
    std::istringstream file(Read(dir / "orvalis.log"));
    int lines = 0;
    for (std::string line; std::getline(file, line);) {
        ++lines;
        // The extra 64 bytes leave room for what Log adds around the text, such as the level and
        // the note about the cut.
        EXPECT_LE(line.size(), Log::kMaxLineBytes + 64);
        EXPECT_EQ(line.find("forged line\n"), std::string::npos);
    }
    // Three calls must give three lines; a raw newline in the error would have made a fourth.
    EXPECT_EQ(lines, 3);
    EXPECT_NE(Read(dir / "orvalis.log").find("bytes cut)"), std::string::npos);
}

// A folder where the older log should go: one failed rename, said once, and the file stays capped.
TEST_F(LogTest, AFailedRotationIsTriedOnceAndTheFileStopsGrowing) {
    fs::create_directory(dir / "orvalis.log.1");
    // With a file inside, the folder cannot be removed by a plain remove to make way for the
    // rename.
    std::ofstream(dir / "orvalis.log.1" / "x") << "x";
    Log::SetFile("");
    Log::SetFile((dir / "orvalis.log").string());
    Log::SetQuiet(true);
    // Drops earlier messages so that the count below covers this test alone.
    Log::ClearRecent();
    const std::string line(1000, 'x');
    for (int i = 0; i < 3000; ++i) Log::Info(line);
    Log::SetFile("");
    // About 3 MB was logged, so the lines past the cap are not added to the file.
    EXPECT_LE(fs::file_size(dir / "orvalis.log"), Log::kMaxFileSize);
    int said = 0;
    for (const std::string& l : Log::Recent()) said += l.find("cannot be rotated") != std::string::npos;
    EXPECT_EQ(said, 1);
}
