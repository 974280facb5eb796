// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/services/Files.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {
// Exercises how Files writes, reads, sets aside and locks data files, using a real folder on disk.
// SetUp makes a new temporary folder for each test, resets the static state of Files and points it
// there; TearDown deletes the folder. The tests build awkward situations by hand, such as links,
// pipes, file modes and size limits, then call Files. Names, Read and KeptCopies look at the disk
// with the standard library alone, so the results are judged independently of the code under test.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and dir may be
        // taken from it only after the call.
        std::string tmpl = (fs::temp_directory_path() / "orv-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Files::ResetForTests();
        ASSERT_TRUE(Files::SetDataDir(dir.string()));
        Log::SetQuiet(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Sorted, because directory_iterator gives no fixed order. Tests compare the whole list, so a
    // leftover file fails them as surely as a missing one.
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
    // A file that cannot be opened reads as "", so expecting some content also proves that the
    // file is there.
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
    // The second write has to replace an existing file, which the first one did not.
    Files::WriteAtomic(path, "two");
    EXPECT_EQ(Read(path), "two");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.dat"});
}

// Three ways to fail: the target is a folder, the parent is a plain file, and the parent does not
// exist.
TEST_F(FilesTest, AFailedSaveThrowsSaveErrorNamingTheFileAndRemovesItsTemporaryFile) {
    fs::create_directory(dir / "taken");  // a folder where the file should be
    std::ofstream(dir / "plain") << "x";  // a file where the folder should be
    struct Case { std::string path; };
    for (const Case& c : {Case{(dir / "taken").string()}, Case{(dir / "plain" / "a.dat").string()},
                          Case{(dir / "missing" / "a.dat").string()}}) {
        SCOPED_TRACE(c.path);
        try {
            Files::WriteAtomic(c.path, "content");
            // Without this line a call that does not throw would pass unnoticed.
            ADD_FAILURE() << "no SaveError";
        } catch (const SaveError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
            EXPECT_FALSE(e.Reason().empty());
        }
        // The list has no "missing" entry either: WriteAtomic does not create the parent folder it
        // lacks.
        EXPECT_EQ(Names(), (std::vector<std::string>{"plain", "taken"}));
    }
}

TEST_F(FilesTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep";
    // Both names are plausible for a temporary file. A writer that simply opened one of them would
    // follow the link and overwrite victim.
    for (const char* name : {"a.dat.tmp", "a.dat.tmp-000000"}) fs::create_symlink(victim, dir / name);
    Files::WriteAtomic((dir / "a.dat").string(), "new");
    EXPECT_EQ(Read(victim), "keep");
    EXPECT_EQ(Read(dir / "a.dat"), "new");
}

TEST_F(FilesTest, DataFilesAreReadOnlyWhenTheyAreSmallRegularFiles) {
    std::ofstream(dir / "ok") << "<data/>";
    fs::create_directory(dir / "folder");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "ok", dir / "link");
    {
        std::ofstream big(dir / "big");
        // Seeking to 52'428'800 and writing one byte gives a file of 52'428'801 bytes. The gap is
        // a hole on most file systems, so this costs little time or space.
        big.seekp(50 << 20);
        big << 'x';
    }
    using S = FileRead::Status;
    struct Case { const char* name; S status; };
    // Only an absent file counts as Missing. A link is Damaged even though its target "ok" reads
    // well by its own name.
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
    // Only the effective user changes. The real user stays root, which is what allows the switch
    // back right after the read, before any expectation or TearDown runs.
    if (root) { ASSERT_EQ(::seteuid(65534), 0); }
    FileRead r = Files::ReadDataFile(p.string());
    if (root) { ASSERT_EQ(::seteuid(0), 0); }
    EXPECT_EQ(r.status, FileRead::Status::Denied) << r.reason;
    // The failed read itself marks the path; no other call is needed before IsProtected answers
    // true.
    EXPECT_TRUE(Files::IsProtected(p.string()));
    EXPECT_THROW(Files::WriteAtomic(p.string(), "other"), SaveError);
    // Gives the owner access again, since Read below would otherwise get "" when the test does not
    // run as root.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(p), "mine");
}

TEST_F(FilesTest, TheDataFolderIsCreatedPrivateAndAFileInItsPlaceIsRefused) {
    // Neither "sub" nor "data" exists yet, so SetDataDir has to create both levels.
    const fs::path fresh = dir / "sub" / "data";
    ASSERT_TRUE(Files::SetDataDir(fresh.string()));
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(Files::CheckWritable(fresh.string()));
    std::ofstream(dir / "file") << "x";
    std::string why;
    EXPECT_FALSE(Files::SetDataDir((dir / "file").string(), &why));
    EXPECT_NE(why.find("not a folder"), std::string::npos);
}

namespace {
// Returns full paths, so that they can be compared directly with what CopyAside and MoveAside
// return.
std::vector<std::string> KeptCopies(const fs::path& dir, const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

// One copy per distinct content, at most five per file (the oldest go), whether the file is
// copied (it stays in use) or moved (it is damaged).
TEST_F(FilesTest, CopiesAsideAreKeptOncePerContentAndAtMostFivePerFile) {
    const std::string path = (dir / "a.dat").string();
    for (bool move : {false, true}) {
        SCOPED_TRACE(move ? "moved aside" : "copied aside");
        // Clears the copies of the first round, so the counts for moving start from zero.
        for (const auto& f : KeptCopies(dir, "a.dat")) fs::remove(f);
        // Writes the content anew each time, because MoveAside takes the file away, and returns
        // the path of the kept copy.
        auto keep = [&](const std::string& content) {
            std::ofstream(path, std::ios::trunc) << content;
            return move ? Files::MoveAside(path) : Files::CopyAside(path);
        };
        const std::string first = keep("one");
        EXPECT_EQ(Read(first), "one");
        // For content already kept, the call returns the path of the existing copy instead of
        // making another.
        EXPECT_EQ(keep("one"), first) << "the same content is not kept twice";
        EXPECT_EQ(KeptCopies(dir, "a.dat").size(), 1u);
        if (move) {
            EXPECT_FALSE(fs::exists(path)) << "a damaged file is out of the way either way";
        }
        std::string last;
        // With "one" this makes eight distinct contents. At five copies, "one", "content 0" and
        // "content 1" have gone and "content 2" to "content 6" remain.
        for (int i = 0; i < 7; ++i) last = keep("content " + std::to_string(i));
        std::vector<std::string> kept = KeptCopies(dir, "a.dat");
        ASSERT_EQ(kept.size(), static_cast<std::size_t>(Files::kMaxKeptCopies));
        EXPECT_EQ(std::count(kept.begin(), kept.end(), first), 0) << "the oldest copy went first";
        EXPECT_EQ(std::count(kept.begin(), kept.end(), last), 1);
    }
}

// A copy that cannot be written (the disk too full for it) stops the save that would drop
// the content: the file stays as it was.
TEST_F(FilesTest, ACopyThatCannotBeKeptThrowsAndLeavesTheFile) {
    const std::string path = (dir / "prefs.xml").string();
    std::ofstream(path) << std::string(24000, 'x');
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Files may now grow to 4096 bytes, so copying 24000 fails partway. As SIGXFSZ is ignored, the
    // write returns an error instead of the signal ending the process. Only the soft limit is
    // lowered, so it can be raised again without privileges.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(Files::CopyAside(path), SaveError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(Read(path).size(), 24000u);
    EXPECT_TRUE(KeptCopies(dir, "prefs.xml").empty());
    // CopyAside leaves the lock file behind, so it belongs in the list.
    EXPECT_EQ(Names(), (std::vector<std::string>{Files::kLockFile, "prefs.xml"})) << "no temporary file stays";
}

// A file the player made read-only is left as it is; one that may be replaced keeps its mode.
TEST_F(FilesTest, ReplacingAFileKeepsItsModeAndAReadOnlyFileIsLeftAlone) {
    const fs::path p = dir / "prefs.xml";
    std::ofstream(p) << "old";
    ::chmod(p.c_str(), 0644);
    // A new file moved into place would bring its own mode, so the old 0644 has to be carried over
    // to it.
    Files::WriteAtomic(p.string(), "new");
    EXPECT_EQ(Read(p), "new");
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, static_cast<fs::perms>(0644));
    ::chmod(p.c_str(), 0444);
    // Renaming over a file needs write permission on the folder, not on the file, so the system
    // alone would not stop this save.
    EXPECT_THROW(Files::WriteAtomic(p.string(), "newer"), SaveError);
    EXPECT_EQ(Read(p), "new");
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, static_cast<fs::perms>(0444));
    EXPECT_EQ(Names(), std::vector<std::string>{"prefs.xml"});
}

TEST_F(FilesTest, WhilePausedNoSaveTouchesTheFolder) {
    Files::SetSavingPaused(true);
    EXPECT_THROW(Files::WriteAtomic((dir / "a.dat").string(), "x"), SaveError);
    // The pause is static state, so it is lifted before the checks that follow.
    Files::SetSavingPaused(false);
    EXPECT_TRUE(Names().empty());
    Files::WriteAtomic((dir / "a.dat").string(), "x");
    EXPECT_EQ(Read(dir / "a.dat"), "x");
}

// The lock is held by one copy at a time: another process waits until it is let go.
TEST_F(FilesTest, TheDataLockKeepsASecondCopyWaitingAndIsReentrant) {
    // One pipe tells the child when to start, the other carries its answer back.
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    // Held by pointer so that the test can release it at a chosen moment, before the scope ends.
    auto lock = std::make_unique<Files::DataLock>();
    ASSERT_TRUE(lock->Acquired());
    {
        // When inner goes away it must not release the outer lock; the poll below would then see
        // the child's answer early.
        Files::DataLock inner;  // the same process again: no wait
        EXPECT_TRUE(inner.Acquired());
    }
    // The child starts with a copy of the parent's memory, taken while the lock is held, and still
    // must not treat that lock as its own.
    const pid_t pid = ::fork();
    if (pid == 0) {
        char c = 0;
        // _exit ends the child at once, so it never returns into the test runner or reaches
        // TearDown, which would delete the folder under the parent.
        if (::read(toChild[0], &c, 1) != 1) ::_exit(2);
        Files::DataLock l;  // waits for the parent
        c = l.Acquired() ? 'y' : 'n';
        ::_exit(::write(fromChild[1], &c, 1) == 1 ? 0 : 3);
    }
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    pollfd pfd {fromChild[0], POLLIN, 0};
    // A result of 0 means the 200 ms ran out with no answer from the child.
    EXPECT_EQ(::poll(&pfd, 1, 200), 0) << "the other copy got the lock while this one held it";
    lock.reset();
    char c = 0;
    // Blocks until the child has its lock and reports, so no sleep is needed here.
    EXPECT_EQ(::read(fromChild[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
}

// Both variables are passed as arguments, so the process environment stays untouched. An unset or
// empty first value falls back to the home folder silently; a relative one, or one naming a plain
// file, falls back with a note. Without an absolute home the result is empty.
TEST_F(FilesTest, TheUserDataFolderFollowsTheXdgRules) {
    std::ofstream(dir / "afile") << "x";
    const std::string file = (dir / "afile").string();
    struct Case { const char* xdg; const char* home; std::string folder; bool noted; };
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/orvalis", false},
        {nullptr, "/home/u", "/home/u/.local/share/orvalis", false},
        {"", "/home/u", "/home/u/.local/share/orvalis", false},
        {"rel/data", "/home/u", "/home/u/.local/share/orvalis", true},
        {file.c_str(), "/home/u", "/home/u/.local/share/orvalis", true},
        {"/", "/home/u", "/orvalis", false},
        {nullptr, nullptr, "", false},
        {"", "relative-home", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        std::string note;
        EXPECT_EQ(Files::UserDataDir(c.xdg, c.home, &note), c.folder);
        EXPECT_EQ(!note.empty(), c.noted) << note;
    }
}
