/*
 * Exercises the file layer against a real temporary folder, made afresh for each test and removed
 * afterwards. Tests put files, folders, links or a FIFO in place, call Files, and read the folder
 * back with plain standard streams, so file contents are not judged by the code under test. Files
 * is used through static calls, so SetUp resets it before naming the new data folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/services/Files.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the XXXXXX in this buffer, so tmpl holds the real
        // path only after the call.
        std::string tmpl = (fs::temp_directory_path() / "orv-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Files::ResetForTests();
        ASSERT_TRUE(Files::SetDataDir(dir.string()));
        Log::SetQuiet(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so names are sorted to compare with literal
        // lists.
        std::sort(n.begin(), n.end());
        return n;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};
}  // namespace

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
    const std::string path = (dir / "a.dat").string();
    Files::WriteAtomic(path, "one");
    Files::WriteAtomic(path, "two");
    EXPECT_EQ(Read(path), "two");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.dat"});
}

TEST_F(FilesTest, AFailedSaveThrowsSaveErrorNamingTheFileAndRemovesItsTemporaryFile) {
    fs::create_directory(dir / "taken");  // a folder where the file should be
    std::ofstream(dir / "plain") << "x";  // a file where the folder should be
    struct Case { std::string path; };
    // The rows fail in different ways: the target is a folder, its parent is a plain file, and its
    // parent does not exist.
    for (const Case& c : {Case{(dir / "taken").string()}, Case{(dir / "plain" / "a.dat").string()},
                          Case{(dir / "missing" / "a.dat").string()}}) {
        SCOPED_TRACE(c.path);
        try {
            Files::WriteAtomic(c.path, "content");
            ADD_FAILURE() << "no SaveError";
        } catch (const SaveError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
            EXPECT_FALSE(e.Reason().empty());
        }
        // The exact list also shows that the missing folder was not created on the way.
        EXPECT_EQ(Names(), (std::vector<std::string>{"plain", "taken"}));
    }
}

TEST_F(FilesTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep";
    for (const char* name : {"a.dat.tmp", "a.dat.tmp-000000"}) fs::create_symlink(victim, dir / name);
    Files::WriteAtomic((dir / "a.dat").string(), "new");
    EXPECT_EQ(Read(victim), "keep");
    EXPECT_EQ(Read(dir / "a.dat"), "new");
}

TEST_F(FilesTest, DataFilesAreReadOnlyWhenTheyAreSmallRegularFiles) {
    std::ofstream(dir / "ok") << "<data/>";
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "ok", dir / "link");
    {
        std::ofstream big(dir / "big");
        // Seeking before writing one byte gives a size of 52,428,801 bytes without filling 50 MiB
        // by hand.
        big.seekp(50 << 20);
        big << 'x';
    }
    using S = FileRead::Status;
    struct Case { const char* name; S status; };
    // The link points at the readable ok file, so its refusal comes from being a link, not from
    // its target.
    for (const Case& c : {Case{"ok", S::Ok}, Case{"none", S::Missing}, Case{"folder", S::Damaged},
                          Case{"fifo", S::Damaged}, Case{"link", S::Damaged}, Case{"big", S::Damaged}}) {
        SCOPED_TRACE(c.name);
        FileRead r = Files::ReadDataFile((dir / c.name).string());
        EXPECT_EQ(r.status, c.status) << r.reason;
        if (c.status == S::Ok) {
            EXPECT_EQ(r.text, "<data/>");
        }
    }
}

// As root (CI) every file is readable: the read then runs as "nobody" for a moment.
TEST_F(FilesTest, AFileThatMayNotBeReadIsProtectedFromSaves) {
    const fs::path p = dir / "locked.dat";
    std::ofstream(p) << "mine";
    fs::permissions(p, fs::perms::none);
    const bool root = ::geteuid() == 0;
    if (root) { ASSERT_EQ(::seteuid(65534), 0); }
    FileRead r = Files::ReadDataFile(p.string());
    // Rights are restored before the result is checked, so a failed expectation cannot leave later
    // tests running as another user.
    if (root) { ASSERT_EQ(::seteuid(0), 0); }
    EXPECT_EQ(r.status, FileRead::Status::Denied) << r.reason;
    EXPECT_TRUE(Files::IsProtected(p.string()));
    // Root rights are back here, so under root this throw comes from the protection noted by the
    // denied read, not from file permissions.
    EXPECT_THROW(Files::WriteAtomic(p.string(), "other"), SaveError);
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(p), "mine");
}

TEST_F(FilesTest, TheDataFolderIsCreatedPrivateAndAFileInItsPlaceIsRefused) {
    const fs::path fresh = dir / "sub" / "data";
    ASSERT_TRUE(Files::SetDataDir(fresh.string()));
    // The mask drops the set-id and sticky bits; what remains must be exactly 0700.
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(Files::CheckWritable(fresh.string()));
    std::ofstream(dir / "file") << "x";
    std::string why;
    EXPECT_FALSE(Files::SetDataDir((dir / "file").string(), &why));
    EXPECT_NE(why.find("not a folder"), std::string::npos);
}
