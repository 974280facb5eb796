// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"
#include "shell/settings/SettingsModel.h"
#include "tests/support/TempDir.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Checks that SettingsModel reads its values from Prefs with defaults, caches them, and writes
// changes through to the store. The model and Prefs are shared by the whole process, so Restart()
// drops the state of both to imitate a new run. What a test finds after Restart() has therefore
// come from the file.
class SettingsModelTest : public test::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        Restart();
    }
    // What a new run of the app sees.
    void Restart() {
        Prefs::Reload();
        SettingsModel::Instance().ResetRun();
    }
    void Store(const std::string& key, int v) {
        // Save() has to come before Restart(), whose reload would otherwise lose the value that is
        // only in memory.
        Prefs::SetInt(key, v);
        Prefs::Save();
        Restart();
    }
    SettingsModel& m() { return SettingsModel::Instance(); }
};

TEST_F(SettingsModelTest, DefaultsOnFirstRun) {
    EXPECT_EQ(m().PlayMusicInt(), 1);
    EXPECT_TRUE(m().SoundEffects());
    EXPECT_FALSE(Prefs::HasKey("PlayMusicInt"));  // reading stores nothing
}

TEST_F(SettingsModelTest, StoredSoundEffectsOtherThanOneReadAsOff) {
    // Just 1 means on. The values 5, -1 and 2 are nonzero and still read as off, so a plain truth
    // test would not do.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {5, false}, {-1, false}, {2, false}};
    for (auto [stored, on] : cases) {
        Store("SoundEffects", stored);
        EXPECT_EQ(m().SoundEffects(), on) << stored;
    }
}

TEST_F(SettingsModelTest, WritesAreStoredAtOnceAndSurviveARestart) {
    m().SetPlayMusicInt(2);
    m().SetSoundEffects(false);
    EXPECT_EQ(m().PlayMusicInt(), 2);
    EXPECT_FALSE(m().SoundEffects());
    Restart();
    EXPECT_EQ(m().PlayMusicInt(), 2);
    EXPECT_FALSE(m().SoundEffects());
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt("SoundEffects", -1), 0);
    m().SetSoundEffects(true);
    Restart();
    EXPECT_EQ(Prefs::GetInt("SoundEffects", -1), 1);
}

TEST_F(SettingsModelTest, ReadsAreCachedUntilTheNextWrite) {
    EXPECT_EQ(m().PlayMusicInt(), 1);
    EXPECT_TRUE(m().SoundEffects());
    Prefs::SetInt("PlayMusicInt", 0);  // behind the model's back
    Prefs::SetInt("SoundEffects", 0);
    EXPECT_EQ(m().PlayMusicInt(), 1);
    EXPECT_TRUE(m().SoundEffects());
    // This write also replaces the 0 put into Prefs above, so the next read gives true, while the
    // music value stays at the cached 1.
    m().SetSoundEffects(true);  // a write empties only its own cache
    EXPECT_TRUE(m().SoundEffects());
    EXPECT_EQ(m().PlayMusicInt(), 1);
    m().SetPlayMusicInt(2);
    EXPECT_EQ(m().PlayMusicInt(), 2);
}

TEST_F(SettingsModelTest, UnreadableStoreIsMovedAsideAndDefaultsApply) {
    fs::create_directories(dir);
    {
        // The inner block closes the file, so its text is on disk before Restart() reads it.
        std::ofstream f(dir / "prefs.xml");
        f << "<prefs><int key=\"PlayMusicInt\">2</int";  // cut off
    }
    Restart();
    EXPECT_EQ(m().PlayMusicInt(), 1);
    EXPECT_TRUE(m().SoundEffects());
    bool aside = false;
    // The name goes on after this prefix, so the search compares just the start.
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.xml.corrupt-", 0) == 0) aside = true;
    EXPECT_TRUE(aside);
    // The next write makes a good file again.
    m().SetPlayMusicInt(0);
    Restart();
    EXPECT_EQ(m().PlayMusicInt(), 0);
}

}  // namespace
}  // namespace orv
