// SPDX-License-Identifier: MIT
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

#include <pugixml.hpp>

#include "AppTest.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game3/model/Game3LevelDataService.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "shell/settings/SettingsModel.h"

namespace orv::test {
namespace {

// Runs `save` in another process on the same data folder, as a second copy of the app
// would: it starts by reading the files afresh. True when it ended well.
bool InAnotherCopy(const std::function<void()>& save) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        try {
            orv::Prefs::Reload();
            orv::SettingsModel::Instance().ResetRun();
            save();
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pugi::xml_document Load(const std::string& name) {
    pugi::xml_document doc;
    doc.load_file(orv::Files::DataPath(name).c_str());
    return doc;
}

class TwoCopies : public AppTest {
protected:
    void SetUp() override { Run("en", "empty", KeptDataDir()); }
};

// The other copy saves while this one is on a screen that read the files when it started;
// this copy's own save then keeps what the other saved.
TEST_F(TwoCopies, ASaveKeepsWhatTheOtherCopySavedSinceThisOneRead) {
    // Zumbit: this copy is on level 1 with no best; the other scores 2; this one then 1.
    OpenZumbitLevel(1);
    ASSERT_TRUE(InAnotherCopy([] { orv::game3::Game3LevelDataService().SaveLevelDataBestResultIfBetter(1, 2); }));
    ZumbitSolve(1);
    d->Click("PanelUp/ButtonClose");
    d->Frames(1);
    EXPECT_EQ(orv::game3::Game3LevelDataService().GetLevels()[0].BestResult, 2) << "the better stored best stays";

    // Settings: the other copy turns the sounds off; this one changes the music.
    const int music = orv::SettingsModel::Instance().PlayMusicInt();
    ASSERT_TRUE(InAnotherCopy([] { orv::SettingsModel::Instance().SetSoundEffects(false); }));
    orv::SettingsModel::Instance().SetPlayMusicInt(music == 2 ? 1 : 2);
    orv::Prefs::Reload();
    EXPECT_EQ(orv::Prefs::GetInt("SoundEffects", 1), 0) << "a key the other copy changed survives";
    EXPECT_EQ(orv::Prefs::GetInt("PlayMusicInt", 1), music == 2 ? 1 : 2);

    // Tressly and Pellow: records saved by the other copy between this one's reads and saves.
    orv::game1::Game1LevelsStateStorage tressly;
    EXPECT_FALSE(tressly.GetIsDone("Tressly_01"));
    ASSERT_TRUE(InAnotherCopy([] { orv::game1::Game1LevelsStateStorage().SaveIsDone("Tressly_02"); }));
    tressly.SaveIsDone("Tressly_01");
    orv::game1::Game1LevelsStateStorage fresh;
    EXPECT_TRUE(fresh.GetIsDone("Tressly_01"));
    EXPECT_TRUE(fresh.GetIsDone("Tressly_02"));

    ASSERT_TRUE(InAnotherCopy([] {
        orv::game2::Game2LevelsSaveddataService().SaveData({"easy_level_01", orv::TimeSpan{500}, true});
    }));
    orv::game2::Game2LevelsSaveddataService().SaveData({"easy_level_01", orv::TimeSpan{900}, true});
    auto saved = orv::game2::Game2LevelsSaveddataService().GetSavedData();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].BestTime.ticks, 500) << "the faster time the other copy stored stays";
}

// Two copies saving at the same moment, over and over: every record of both is kept.
TEST_F(TwoCopies, SavingAtOnceLosesNoRecord) {
    constexpr int kSaves = 60;
    auto copy = [](const std::string& who, int bestBase) {
        return [who, bestBase] {
            for (int i = 0; i < kSaves; ++i) {
                const std::string name = who + std::to_string(i);
                orv::game1::Game1LevelsStateStorage().SaveIsDone(name);
                orv::game2::Game2LevelsSaveddataService().SaveData({name, orv::TimeSpan{1000 + i}, true});
                orv::Prefs::SetInt(name, i);
                orv::Prefs::Save();
                orv::game3::Game3LevelDataService().SaveLevelDataBestResultIfBetter(1 + i % 6, bestBase + i);
            }
        };
    };
    const pid_t a = ::fork();
    if (a == 0) {
        try { copy("a", 0)(); } catch (...) { ::_exit(1); }
        ::_exit(0);
    }
    const bool bOk = InAnotherCopy(copy("b", 100));
    int status = 0;
    ASSERT_EQ(::waitpid(a, &status, 0), a);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(bOk);

    std::set<std::string> tasks, levels;
    // The documents must outlive the loops: a temporary in a range-for's init dies before the body runs.
    const pugi::xml_document taskDoc = Load("tasks_states.dat");
    const pugi::xml_document levelDoc = Load("game2_levels_states.dat");
    for (pugi::xml_node t : taskDoc.document_element().children("Task"))
        tasks.insert(t.child_value("Name"));
    for (pugi::xml_node l : levelDoc.document_element().children("level"))
        levels.insert(l.attribute("name").value());
    orv::Prefs::Reload();
    int keys = 0;
    for (const char* who : {"a", "b"})
        for (int i = 0; i < kSaves; ++i) {
            const std::string name = who + std::to_string(i);
            EXPECT_TRUE(tasks.count(name)) << name;
            EXPECT_TRUE(levels.count(name)) << name;
            keys += orv::Prefs::GetInt(name, -1) == i;
        }
    EXPECT_EQ(tasks.size(), 2u * kSaves);
    EXPECT_EQ(levels.size(), 2u * kSaves);
    EXPECT_EQ(keys, 2 * kSaves);
    // The best of each level is the higher copy's last score on it.
    auto best = orv::game3::Game3LevelDataService().GetLevels();
    for (int level = 1; level <= 6; ++level) {
        int expected = 0;
        for (int i = 0; i < kSaves; ++i)
            if (1 + i % 6 == level) expected = 100 + i;
        EXPECT_EQ(best[level - 1].BestResult, expected) << "level " << level;
    }
}

}  // namespace
}  // namespace orv::test
