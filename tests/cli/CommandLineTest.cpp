// SPDX-License-Identifier: MIT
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
// Each test has a temporary folder of its own, holding an empty data folder and a regular file
// called plain. Start runs the binary in a separate process through the shell, so tests see only
// its exit code, its output and the files it leaves. Runs within one test share the folder, which
// the restart test at the end depends on.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orv-cli-XXXXXX").string();
        // mkdtemp writes the real name over the six X characters, so it needs a buffer it may
        // change, and tmpl holds the folder's path afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directory(dir / "data");
        // Stands in wherever a case needs a path that exists but is not a folder.
        std::ofstream(dir / "plain") << "x";
    }
    // remove_all deletes symbolic links without following them, so the link that a test below
    // points back at this very folder does no harm.
    void TearDown() override { fs::remove_all(dir); }

    struct Run { int code; std::string output; };
    // args are written with {dir} for the test's folder; script, when given, goes to stdin.
    Run Start(std::string args, const std::string& script = "") {
        // Searches from the start after each replacement, so every {dir} is filled in. It ends
        // because the temporary path does not contain {dir} itself.
        for (size_t p; (p = args.find("{dir}")) != std::string::npos;) args.replace(p, 5, dir.string());
        // The shell splits args, so '' in a case reaches the app as an empty argument, and a path
        // with spaces needs its own quotes. The two SDL variables let the app run without a screen
        // or a sound device.
        std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" ORVALIS_BINARY "' " + args;
        if (!script.empty()) {
            // The script goes through a file and not through the command line, so quotes, line
            // breaks and even a null byte arrive unchanged. Without a script the app inherits the
            // test's own stdin.
            std::ofstream(dir / "stdin.orv") << script;
            cmd += " < '" + (dir / "stdin.orv").string() + "'";
        }
        // popen reads only stdout, so stderr is joined to it; otherwise the messages that the
        // cases look for would be lost.
        cmd += " 2>&1";
        // -1 is no exit code a process can have, so a popen that fails cannot pass for any
        // expected result.
        Run r{-1, ""};
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        // Reads up to the end of the output before pclose, so an app that prints more than the
        // pipe holds is not cut off.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
        int status = ::pclose(p);
        // An end by a signal becomes 128 plus its number, for example 128 + 11 = 139 for SIGSEGV,
        // so a crash cannot be taken for the codes 0, 1 or 2.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return r;
    }
    fs::path dir;
};
}  // namespace

TEST_F(CommandLineTest, BadOptionsAreRefusedWithAMessageAndCode2) {
    struct Case { const char* args; const char* says; };
    // 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit number holds,
    // and must not wrap round to 0. In "--lang --headless" the second option must not be swallowed
    // as the language. plain/sub cannot be created because its parent is a file.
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
             Case{"--headless --data-dir ''", "--data-dir needs a folder, not an empty value"},
             Case{"--headless --ads ''", "--ads needs a mode, not an empty value"},
             Case{"--script - --output-dir ''", "--output-dir needs a folder, not an empty value"},
             Case{"--script - --output-dir {dir}/plain", "is not a folder"},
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
        // stdout and stderr are counted together, so one extra line on either of them fails the
        // case.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_NE(r.output.find("see orvalis --help"), std::string::npos) << r.output;
    }
    Run help = Start("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos) << "--help still shows every option";
}

TEST_F(CommandLineTest, ScriptsEndWithTheExactCodeOfTheirOutcome) {
    struct Case { const char* script; int code; const char* says; };
    // Code 0 is a pass, 1 a failed expectation, 2 a script that cannot be read. nan, inf and 0x10
    // are listed because the C library's own number parsing accepts them, and 1e9 because a proper
    // number can still be out of range.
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
        // All cases share one data folder, so no script here may count on finding it empty.
        Run r = Start("--headless --data-dir {dir}/data --script -", c.script);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

// A headless run draws at the size asked for (the review pictures at phone size).
TEST_F(CommandLineTest, HeadlessScreenshotsHaveTheGivenSize) {
    const fs::path shot = dir / "phone.png";
    Run r = Start("--headless --size 360x640 --data-dir {dir}/data --output-dir {dir} --script -",
                  "scene MainScene\nscreenshot phone.png\n");
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream png(shot, std::ios::binary);
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height. The zeros make a missing or short file fail the size
    // checks.
    unsigned char h[24] = {};
    png.read(reinterpret_cast<char*>(h), sizeof h);
    // PNG stores numbers with the highest byte first: 360 is 0, 0, 1, 104, which gives 1 * 256 +
    // 104.
    auto word = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    EXPECT_EQ(word(16), 360);  // the IHDR chunk's width and height
    EXPECT_EQ(word(20), 640);
}

TEST_F(CommandLineTest, AFileFromTheSuiteThatFailsOnPurposeEndsWithCode1) {
    // A failed expectation in a script file must reach the exit code, or a failing script of the
    // suite would go unnoticed.
    Run r = Start("--headless --data-dir {dir}/data --script '" ORVALIS_SCRIPTS_DIR "/fails_on_purpose.orv'");
    EXPECT_EQ(r.code, 1) << r.output;
}

// A shared script stays in its place: pictures only below the output folder, never over a
// link or into the data folder, files named only in the data folder. A refused line is
// malformed (code 2) and nothing of the script runs, so nothing is written at all.
TEST_F(CommandLineTest, AScriptWritesOnlyBelowItsOutputFolder) {
    const fs::path out = dir / "out";
    fs::create_directories(out / "sub");
    std::ofstream(dir / "victim") << "keep";
    // Writing a picture through this link would overwrite victim, which lies outside the output
    // folder. linkdir does the same for a folder on the way to the file.
    fs::create_symlink(dir / "victim", out / "link.png");
    fs::create_symlink(dir, out / "linkdir");
    std::ofstream(dir / "data" / "tasks_states.dat") << "<data/>";
    struct Case { std::string script; const char* args; int code; };
    const std::string first = "screenshot first.png\n";  // would be written if anything ran
    // Each script starts with a valid screenshot, so first.png would give away a script that ran
    // up to its bad line. The one with a null byte passes its length, 19, because a string built
    // from the bare literal would stop after the x.
    const Case cases[] = {
        {first + "screenshot " + (dir / "abs.png").string() + "\n", "", 2},
        {first + "screenshot ../up.png\n", "", 2},
        {first + "screenshot sub/../../up.png\n", "", 2},
        {first + "screenshot ./here.png\n", "", 2},
        {first + "screenshot new/a/b.png\n", "", 2},
        {first + "screenshot link.png\n", "", 2},
        {first + "screenshot linkdir/victim\n", "", 2},
        {first + std::string("screenshot x\0y.png\n", 19), "", 2},
        {first + "screenshot tasks_states.dat\n", "--output-dir {dir}/data", 2},
        {first + "screenshot data/tasks_states.dat\n", "--output-dir {dir}", 2},
        {first + "expect file /etc/passwd exists\n", "", 2},
        {first + "expect file ../victim exists\n", "", 2},
        {first + "expect file data/tasks_states.dat exists\n", "--output-dir {dir}", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A case without args of its own writes to out; the others put the output folder on or
        // around the data folder.
        const std::string args = std::string("--headless --data-dir {dir}/data ") +
                                 (*c.args ? c.args : "--output-dir {dir}/out") + " --script -";
        Run r = Start(args, "scene MainScene\n" + c.script);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find("malformed"), std::string::npos) << r.output;
        // Looks in three places because the output folder differs between cases: out, the test's
        // folder or its data folder.
        EXPECT_FALSE(fs::exists(out / "first.png") || fs::exists(dir / "first.png") || fs::exists(dir / "data" / "first.png"));
        // The refused path new/a/b.png must not leave folders behind either.
        EXPECT_FALSE(fs::exists(out / "new"));
        EXPECT_FALSE(fs::exists(dir / "up.png") || fs::exists(dir / "abs.png"));
    }
    // Read once after all the cases, so damage done by any one of them shows here.
    std::ifstream victim(dir / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep");
    std::ifstream tasks(dir / "data" / "tasks_states.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(tasks), {}), "<data/>");

    // What is allowed: a name below the folder, into a folder that is there; a data file by name.
    Run ok = Start("--headless --data-dir {dir}/data --output-dir {dir}/out --script -",
                   "scene MainScene\nscreenshot sub/ok.png\nscreenshot ok.png\nexpect file tasks_states.dat exists\n");
    EXPECT_EQ(ok.code, 0) << ok.output;
    EXPECT_TRUE(fs::is_regular_file(out / "sub" / "ok.png"));
    EXPECT_TRUE(fs::is_regular_file(out / "ok.png"));
}

// Two runs on one data folder: a practice figure solved in the first is still counted in the second.
TEST_F(CommandLineTest, APracticeSolveIsKeptForTheNextRun) {
    Run first = Start("--headless --data-dir {dir}/data --script '" ORVALIS_SCRIPTS_DIR "/runs/practice_solve.orv'");
    // Stops here if the first run fails, since the second would then have no solved figure to
    // find.
    ASSERT_EQ(first.code, 0) << first.output;
    Run second = Start("--headless --data-dir {dir}/data --script '" ORVALIS_SCRIPTS_DIR "/runs/practice_after_restart.orv'");
    EXPECT_EQ(second.code, 0) << second.output;
}
