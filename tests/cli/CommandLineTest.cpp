#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// The app binary run as a user would, checking the exact exit code and what it says.
namespace {
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orv-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directory(dir / "data");
        std::ofstream(dir / "plain") << "x";
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run { int code; std::string output; };
    // args are written with {dir} for the test's folder; script, when given, goes to stdin.
    Run Start(std::string args, const std::string& script = "") {
        for (size_t p; (p = args.find("{dir}")) != std::string::npos;) args.replace(p, 5, dir.string());
        std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" ORVALIS_BINARY "' " + args;
        if (!script.empty()) {
            std::ofstream(dir / "stdin.orv") << script;
            cmd += " < '" + (dir / "stdin.orv").string() + "'";
        }
        cmd += " 2>&1";
        Run r{-1, ""};
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
        int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return r;
    }
    fs::path dir;
};
}  // namespace

TEST_F(CommandLineTest, BadOptionsAreRefusedWithAMessageAndCode2) {
    struct Case { const char* args; const char* says; };
    for (const Case& c : {
             Case{"--headless --seed ''", "--seed needs a whole number"},
             Case{"--headless --seed -1", "--seed needs a whole number"},
             Case{"--headless --seed 18446744073709551616", "--seed needs a whole number"},
             Case{"--headless --seed 12x", "--seed needs a whole number"},
             Case{"--script {dir}", "is not a script file"},
             Case{"--script {dir}/none.orv", "is not a script file"},
             Case{"--headless --lang xx", "--lang takes en, de or ru"},
             Case{"--lang --headless", "--lang needs a language code"},
             Case{"--headless --data-dir {dir}/plain", "cannot be used"},
             Case{"--headless --data-dir {dir}/plain/sub", "cannot be used"},
             Case{"--headless --frobnicate", "unknown option"},
             Case{"--headless --size 360", "--size needs WIDTHxHEIGHT"},
             Case{"--headless --size 360x", "--size needs WIDTHxHEIGHT"},
             Case{"--headless --size 10x640", "--size needs WIDTHxHEIGHT"},
             Case{"--headless --size 360x640x1", "--size needs WIDTHxHEIGHT"},
         }) {
        SCOPED_TRACE(c.args);
        Run r = Start(c.args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

// A mistyped option gets one line that points at --help, not the whole usage.
TEST_F(CommandLineTest, AMistakeIsOneLineThatPointsAtHelp) {
    for (const char* args : {"--frobnicate", "--headless --lang", "-x", "--data-dir --headless"}) {
        SCOPED_TRACE(args);
        Run r = Start(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_NE(r.output.find("see orvalis --help"), std::string::npos) << r.output;
    }
    Run help = Start("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos) << "--help still shows every option";
}

TEST_F(CommandLineTest, ScriptsEndWithTheExactCodeOfTheirOutcome) {
    struct Case { const char* script; int code; const char* says; };
    for (const Case& c : {
             Case{"scene MainScene\nexpect scene MainScene\nwait 0.5\nframes 3\nseed 7\n", 0, "script passed"},
             Case{"scene MainScene\nexpect text PanelUp/TextGameTitle \"Not the title\"\n", 1, "expect text"},
             Case{"expect scene NoSuchScene\n", 1, "expect scene"},
             Case{"wait nan\n", 2, "malformed"},
             Case{"wait inf\n", 2, "malformed"},
             Case{"wait 0x10\n", 2, "malformed"},
             Case{"wait 1e9\n", 2, "malformed"},
             Case{"wait -1\n", 2, "malformed"},
             Case{"frames 1e30\n", 2, "malformed"},
             Case{"frames 2.5\n", 2, "malformed"},
             Case{"frames -1\n", 2, "malformed"},
             Case{"seed 1e30\n", 2, "malformed"},
             Case{"seed -1\n", 2, "malformed"},
             Case{"expect music nan\n", 2, "malformed"},
             Case{"expect adverts 1e30\n", 2, "malformed"},
             Case{"tap nan 10\n", 2, "malformed"},
             Case{"wheel 1e300\n", 2, "malformed"},
             // Malformed anywhere: nothing runs, so no expectation fails first.
             Case{"expect scene NoSuchScene\nframes x\n", 2, "line 2"},
         }) {
        SCOPED_TRACE(c.script);
        Run r = Start("--headless --data-dir {dir}/data --script -", c.script);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

// A headless run draws at the size asked for (the review pictures at phone size).
TEST_F(CommandLineTest, HeadlessScreenshotsHaveTheGivenSize) {
    const fs::path shot = dir / "phone.png";
    Run r = Start("--headless --size 360x640 --data-dir {dir}/data --script -",
                  "scene MainScene\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream png(shot, std::ios::binary);
    unsigned char h[24] = {};
    png.read(reinterpret_cast<char*>(h), sizeof h);
    auto word = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    EXPECT_EQ(word(16), 360);  // the IHDR chunk's width and height
    EXPECT_EQ(word(20), 640);
}

TEST_F(CommandLineTest, AFileFromTheSuiteThatFailsOnPurposeEndsWithCode1) {
    Run r = Start("--headless --data-dir {dir}/data --script '" ORVALIS_SCRIPTS_DIR "/fails_on_purpose.orv'");
    EXPECT_EQ(r.code, 1) << r.output;
}
