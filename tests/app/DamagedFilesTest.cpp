// SPDX-License-Identifier: MIT
// Every data file, damaged in every way we know of: the game reads defaults, never crashes
// or hangs, and whatever the player had survives, in the file or kept aside beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game1/model/Game1LevelsStateStorage.h"
#include "game1/model/Game1Practice.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game3/model/Game3LevelDataService.h"
#include "game3/model/Game3SettingsService.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"

namespace fs = std::filesystem;

namespace {

// One data file with its damaged texts and two ways into the model that reads it. The test damages
// the file, expects readsDefaults to be true, saves, and expects it to be false. So save must
// store something that readsDefaults can tell from a default, or the second check fails although
// the save worked.
struct DataFile {
    const char* name;
    std::string valid;       // as the app writes it
    std::string wrongTypes;  // right shape, values of the wrong kind
    std::string hugeNumbers;
    std::function<bool()> readsDefaults;  // reads through the model; true when it got the defaults
    std::function<void()> save;           // one save through the model
};

// To add a data file, add an entry here; the test runs every kind of damage on it. The prefs entry
// reloads before it reads, so the value comes from the file and not from memory, and its fallback
// of 7 differs from the 0 that save writes.
std::vector<DataFile> AllDataFiles() {
    using namespace orv;
    return {
        {"prefs.xml", "<?xml version=\"1.0\"?><prefs><int key=\"SoundEffects\">0</int></prefs>",
         "<prefs><int key=\"SoundEffects\">off</int></prefs>",
         "<prefs><int key=\"SoundEffects\">99999999999999999999</int></prefs>",
         [] { Prefs::Reload(); return Prefs::GetInt("SoundEffects", 7) == 7; },
         [] { Prefs::SetInt("SoundEffects", 0); Prefs::Save(); }},
        {"tasks_states.dat", "<?xml version=\"1.0\"?><data><Task><Name>T1</Name><IsDone>true</IsDone></Task></data>",
         "<data><Task><Name>T1</Name><IsDone>maybe</IsDone></Task></data>",
         "<data><Task><Name>T1</Name><IsDone>99999999999999999999</IsDone></Task></data>",
         [] { return !game1::Game1LevelsStateStorage().GetIsDone("T1"); },
         [] { game1::Game1LevelsStateStorage().SaveIsDone("T1"); }},
        {"tressly_practice.xml", "<?xml version=\"1.0\"?><practice><SolvedEasy>3</SolvedEasy></practice>",
         "<practice><SolvedEasy>many</SolvedEasy></practice>",
         "<practice><SolvedEasy>99999999999999999999</SolvedEasy></practice>",
         [] { return game1::Game1PracticeProgress::Load().solved[0] == 0; },
         [] { game1::Game1PracticeProgress::Record(game1::Game1Difficulty::Easy, std::nullopt); }},
        {"game2_levels_states.dat",
         "<?xml version=\"1.0\"?><data><level name=\"easy_level_01\"><bestTime>834500000</bestTime>"
         "<isDone>true</isDone></level></data>",
         "<data><level name=\"easy_level_01\"><bestTime>fast</bestTime><isDone>maybe</isDone></level></data>",
         "<data><level name=\"easy_level_01\"><bestTime>99999999999999999999</bestTime><isDone>true</isDone></level></data>",
         [] { return game2::Game2LevelsSaveddataService().GetSavedData().empty(); },
         [] {
             game2::Game2LevelsSaveddata d;
             // Any level would do, since readsDefaults only asks whether the list is empty.
             d.Name = "easy_level_02";
             d.BestTime.ticks = 10'000'000;
             d.IsDone = true;
             game2::Game2LevelsSaveddataService().SaveData(d);
         }},
        {"game3_levels_states.dat",
         "<?xml version=\"1.0\"?><data><level levelNr=\"2\" isOpen=\"true\" bestResult=\"3\" /></data>",
         "<data><level levelNr=\"two\" isOpen=\"maybe\" bestResult=\"3\" /></data>",
         "<data><level levelNr=\"2\" isOpen=\"true\" bestResult=\"99999999999999999999\" /></data>",
         [] { return !game3::Game3LevelDataService().GetLevels()[1].IsOpen; },
         [] { game3::Game3LevelDataService().SaveLevelDataIsOpen(2); }},
        {"game3_settings.dat",
         "<?xml version=\"1.0\"?><data><ShowStepTimeFactorType>2</ShowStepTimeFactorType>"
         "<DisplayArrowType>1</DisplayArrowType></data>",
         "<data><ShowStepTimeFactorType>slow</ShowStepTimeFactorType><DisplayArrowType>x</DisplayArrowType></data>",
         "<data><ShowStepTimeFactorType>99999999999999999999</ShowStepTimeFactorType>"
         "<DisplayArrowType>1</DisplayArrowType></data>",
         [] {
             game3::Game3SettingsService s;
             auto got = s.LoadGameSettings(), medium = s.GetMediumSettings();
             // Medium settings stand for the defaults, and both fields must match them.
             return got.ShowStepTimeFactorType == medium.ShowStepTimeFactorType &&
                    got.DisplayArrowType == medium.DisplayArrowType;
         },
         [] {
             game3::Game3SettingsService s;
             // Hard settings have to differ from the medium ones in at least one of the two
             // compared fields, or the saved file would look like defaults.
             s.Save(s.GetHardSettings());
         }},
    };
}

// The order is that of the names in KindName, and the number also goes into directory names. A new
// kind needs a name at the same place and an entry in the lists the tests loop over.
enum class Kind { Truncated, Empty, Garbage, WrongRoot, WrongTypes, HugeNumbers, Huge, Directory, Fifo, Symlink, Unreadable, Doctype };
const char* KindName(Kind k) {
    static const char* names[] = {"truncated", "empty", "garbage", "wrong root", "wrong types", "huge numbers",
                                  "50 MB", "directory", "FIFO", "symlink", "unreadable", "DOCTYPE"};
    // The index is not checked, so a kind without a name would read past the array.
    return names[static_cast<int>(k)];
}

class DamagedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orv-damaged-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
        // buffer; root is copied from it afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        orv::Log::SetQuiet(true);
    }
    void TearDown() override {
        orv::Files::SetDataDir(root.string());
        // Everything the tests create lies under root. remove_all deletes a symlink itself and
        // does not follow it.
        fs::remove_all(root);
    }

    // Gives each case an empty data directory of its own, so no file or kept original from the
    // case before can be counted. Prefs are reloaded last, once the new directory is set; earlier
    // they would read the old one.
    fs::path Fresh(const std::string& label) {
        fs::path d = root / label;
        fs::create_directories(d);
        orv::Files::ResetForTests();
        orv::Files::SetDataDir(d.string());
        orv::Prefs::Reload();
        return d;
    }
    // Reads bytes unchanged, so the comparisons with the original are exact. A file that cannot be
    // opened gives an empty string.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Entries beside the file that keep a damaged original.
    static std::vector<fs::path> Aside(const fs::path& dir, const std::string& name) {
        // rfind from position 0 matches only at the start of the name: prefs.xml.corrupt-1 counts,
        // old-prefs.xml.corrupt-1 does not.
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }
    fs::path root;
};

}  // namespace

TEST_F(DamagedFilesTest, EveryDataFileSurvivesEveryDamage) {
    for (const DataFile& f : AllDataFiles()) {
        for (Kind k : {Kind::Truncated, Kind::Empty, Kind::Garbage, Kind::WrongRoot, Kind::WrongTypes,
                       Kind::HugeNumbers, Kind::Huge, Kind::Directory, Kind::Fifo, Kind::Symlink, Kind::Unreadable,
                       Kind::Doctype}) {
            SCOPED_TRACE(std::string(f.name) + ", " + KindName(k));
            const fs::path dir = Fresh(std::string(f.name) + "-" + std::to_string(static_cast<int>(k)));
            const fs::path file = dir / f.name;
            // The link's target lies in root, beside the case's directory, so the searches of dir
            // do not meet it.
            const fs::path outside = root / (std::string("target-of-") + f.name + std::to_string(static_cast<int>(k)));
            std::string original;  // the bytes of a regular damaged file
            switch (k) {
                // Half the bytes, cut inside the markup: of the 67 in prefs.xml 33 stay, ending
                // within the int tag.
                case Kind::Truncated: original = f.valid.substr(0, f.valid.size() / 2); break;
                case Kind::Empty: original = ""; break;
                // The length is given because the text starts with a zero byte, where a plain C
                // string would end and leave this case empty.
                case Kind::Garbage: original = std::string("\0\xff<<>>&;not xml", 16); break;
                case Kind::WrongRoot: original = "<other><thing>1</thing></other>"; break;
                case Kind::WrongTypes: original = f.wrongTypes; break;
                case Kind::HugeNumbers: original = f.hugeNumbers; break;
                case Kind::Unreadable: original = f.valid; break;
                // Entities a reader with a DTD would expand; read as text they would be lost.
                case Kind::Doctype: original = "<!DOCTYPE r [<!ENTITY t \"T1\">]>" + f.wrongTypes; break;
                default: break;
            }
            if (k == Kind::Huge) {
                std::ofstream big(file);
                big << f.valid;
                // Seeking past the end and writing one byte makes a file of 52,428,801 bytes
                // without writing the gap, which reads as zeros. It starts with valid content, so
                // its size is what is wrong with it.
                big.seekp(50 << 20);
                big << ' ';
            } else if (k == Kind::Directory) {
                fs::create_directory(file);
            } else if (k == Kind::Fifo) {
                // Opening a FIFO to read normally blocks until a writer comes, so a reader that
                // does not check the file type first would hang here.
                ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            } else if (k == Kind::Symlink) {
                // The temporary stream closes at the end of the statement, so the target is
                // complete before the link is made.
                std::ofstream(outside) << f.valid;
                fs::create_symlink(outside, file);
            } else {
                std::ofstream(file, std::ios::binary) << original;
            }

            bool defaults = false;
            if (k == Kind::Unreadable) {
                // As root every file is readable; the read then runs as "nobody".
                fs::permissions(file, fs::perms::none);
                const bool asRoot = ::geteuid() == 0;
                // Only the effective user changes, which lets the process go back to 0 right after
                // the read. The save, the checks and the clean-up need the old rights again.
                if (asRoot) { ASSERT_EQ(::seteuid(65534), 0); }
                defaults = f.readsDefaults();
                if (asRoot) { ASSERT_EQ(::seteuid(0), 0); }
            } else {
                defaults = f.readsDefaults();
            }
            EXPECT_TRUE(defaults);

            try {
                // The read comes before the save, as the save replaces the damage it should meet.
                // A SaveError is accepted for the unreadable file but not demanded.
                f.save();
            } catch (const orv::SaveError&) {
                EXPECT_EQ(k, Kind::Unreadable) << "only a file we may not read stops a save";
            }

            if (k == Kind::Unreadable) {
                // The rights are given back first, or Read would return an empty string. The
                // remaining checks are skipped because this file is to stay, not to be replaced.
                fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
                EXPECT_EQ(Read(file), original) << "a file we may not read is left as it is";
                EXPECT_TRUE(Aside(dir, f.name).empty());
                continue;
            }
            // After the save the file is ours and readable again.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            EXPECT_FALSE(f.readsDefaults()) << "the save did not reach the file";
            const auto aside = Aside(dir, f.name);
            // These four are checked by being moved aside exactly once, and the first three by
            // still being what they were. The huge file's content is not compared.
            if (k == Kind::Directory || k == Kind::Fifo || k == Kind::Symlink || k == Kind::Huge) {
                ASSERT_EQ(aside.size(), 1u);
                if (k == Kind::Directory) {
                    EXPECT_TRUE(fs::is_directory(aside[0]));
                }
                if (k == Kind::Fifo) {
                    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(aside[0])));
                }
                if (k == Kind::Symlink) {
                    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(aside[0])));
                }
                if (k == Kind::Symlink) {
                    EXPECT_EQ(Read(outside), f.valid) << "the link's target is untouched";
                }
            } else {
                bool kept = false;
                // One kept file with the same bytes is enough, whatever else lies beside it. This
                // holds for the empty file too: it must be kept as an empty one.
                for (const fs::path& a : aside) kept = kept || Read(a) == original;
                EXPECT_TRUE(kept) << "the original is kept beside the rewritten file";
            }
            // No temporary file may be left over once the save is done.
            for (auto& e : fs::directory_iterator(dir))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
    }
}

// The same idea for the log, which is only appended to and has no defaults to read: after the
// damage a new line must still reach a regular file of limited size.
TEST_F(DamagedFilesTest, TheLogSurvivesEveryDamage) {
    for (Kind k : {Kind::Garbage, Kind::Huge, Kind::Directory, Kind::Fifo, Kind::Symlink}) {
        SCOPED_TRACE(KindName(k));
        const fs::path dir = Fresh(std::string("log-") + std::to_string(static_cast<int>(k)));
        const fs::path log = dir / "orvalis.log";
        const fs::path outside = root / ("log-target-" + std::to_string(static_cast<int>(k)));
        if (k == Kind::Garbage) std::ofstream(log) << std::string("\0\xff", 2);
        if (k == Kind::Huge) {
            std::ofstream big(log);
            big.seekp(50 << 20);
            big << ' ';
        }
        if (k == Kind::Directory) fs::create_directory(log);
        if (k == Kind::Fifo) {
            ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
        }
        if (k == Kind::Symlink) {
            std::ofstream(outside) << "keep";
            fs::create_symlink(outside, log);
        }
        // The damage is in place before the log is pointed at it, so opening and writing both have
        // to cope with it.
        orv::Log::SetFile(log.string());
        orv::Log::Info("a line after the damage");
        orv::Log::SetFile("");
        // An ASSERT, because Read on a FIFO left in place would block and hang the test.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(log)));
        EXPECT_NE(Read(log).find("a line after the damage"), std::string::npos);
        // The 50 MB must not stay in the log that is written to.
        EXPECT_LE(fs::file_size(log), orv::Log::kMaxFileSize);
        if (k == Kind::Symlink) {
            EXPECT_EQ(Read(outside), "keep");
        }
        if (k == Kind::Huge) {
            // A log that is too large is moved to the .1 file and not to a .corrupt- name.
            EXPECT_TRUE(fs::exists(dir / "orvalis.log.1"));
        }
        if (k == Kind::Directory || k == Kind::Fifo || k == Kind::Symlink) {
            // What is not a regular file goes aside under a .corrupt- name, once. For garbage
            // nothing is asked here, since a log may simply go on after it.
            EXPECT_EQ(Aside(dir, "orvalis.log").size(), 1u);
        }
    }
}
