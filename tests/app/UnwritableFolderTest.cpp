// SPDX-License-Identifier: MIT
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "AppTest.h"
#include "game1/Game1Scenes.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "game1/screens/Game1LevelsController.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game3/model/Game3LevelDataService.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Os.h"
#include "platform/ui/UISystem.h"
#include "shell/settings/SettingsModel.h"
#include "shell/ui/SaveNotice.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// How the data folder refuses writes.
enum class Refusal {
    FileForFolder,   // the data folder's path names a regular file
    DiskFull,        // the folder has progress, but no file may grow (as on a full disk)
    ReadOnlyFolder,  // the folder has progress and no write permission
};

// The switch has no default, so a compiler with switch warnings on points at an enumerator that is
// missing here. The return after it serves only values outside the enum.
const char* NameOf(Refusal r) {
    switch (r) {
        case Refusal::FileForFolder: return "a file in place of the folder";
        case Refusal::DiskFull: return "a full disk";
        case Refusal::ReadOnlyFolder: return "a read-only folder";
    }
    return "?";
}

// The flow test plays its 13 flows once for each entry: 39 runs for an ordinary user, 26 for root,
// where a read-only folder would take the writes and no flow would see a failure.
std::vector<Refusal> Refusals() {
    std::vector<Refusal> r{Refusal::FileForFolder, Refusal::DiskFull};
    // Permissions do not bind the superuser.
    if (::geteuid() != 0) r.push_back(Refusal::ReadOnlyFolder);
    return r;
}

// Two snapshots compare equal only if the same names hold the same text, so one comparison finds a
// file that was added, lost or changed. It looks one level deep. A path that does not exist throws
// from the directory iterator.
std::map<std::string, std::string> Snapshot(const fs::path& p) {
    std::map<std::string, std::string> files;
    // With FileForFolder the path is itself a file and cannot be iterated, so the map gets one
    // entry under that file's own name.
    if (fs::is_regular_file(p)) {
        files[p.filename().string()] = orv::Files::ReadText(p.string()).value_or("<unreadable>");
        return files;
    }
    for (auto& e : fs::directory_iterator(p)) {
        const std::string name = e.path().filename().string();
        // A prefix test: rfind from position 0 can match only at the start, so a name like
        // orvalis.log.1 is skipped as well. Changes in the log must not count as damage.
        if (name.rfind("orvalis.log", 0) == 0) continue;
        // A file that can no longer be read gets a marker in place of its text, so it shows up as
        // a difference and does not cut the snapshot short.
        files[name] = orv::Files::ReadText(e.path().string()).value_or("<unreadable>");
    }
    return files;
}

// RunRefusing starts the app and makes its folder refuse, the test plays its screens, Restore
// lifts the refusal, and Snapshot(place) is held against before. The limit and the permission
// outlive the app object, so whatever sets one must also set its flag for Restore.
class UnwritableFolder : public AppTest {
protected:
    // Restore comes first because the file size limit holds for the whole process: after a test
    // that stopped early it would make the writes of later tests fail too.
    void TearDown() override {
        Restore();
        AppTest::TearDown();
    }

    // A run whose data folder refuses every save; the folder (or file) is `place`.
    void RunRefusing(Refusal r) {
        // A folder left read-only by the run before could not be emptied by remove_all, so the old
        // refusal is lifted first.
        Restore();
        fs::path base = KeptDataDir();
        fs::remove_all(base);
        fs::create_directories(base);
        if (r == Refusal::FileForFolder) {
            // The app gets the path of an existing file as its data folder, so no progress can be
            // planted, and the file's own text is what must survive.
            place = base / "not-a-folder";
            std::ofstream(place) << "the player's own file";
            Run("en", "empty", place.string());
        } else {
            place = base / "data";
            // The app starts and the progress is planted while the folder still takes writes. The
            // refusal is switched on only afterwards, or there would be nothing on disk to damage.
            Run("en", "empty", place.string());
            // Progress of every game that the flows below do not touch.
            orv::game1::Game1LevelsStateStorage().SaveIsDone("Tressly_02");
            orv::game2::Game2LevelsSaveddata won;
            won.Name = "easy_level_03";
            won.BestTime = orv::TimeSpan{123456789};
            won.IsDone = true;
            orv::game2::Game2LevelsSaveddataService().SaveData(won);
            orv::game3::Game3LevelDataService().SaveLevelDataBestResult(3, 4);
            if (r == Refusal::ReadOnlyFolder) {
                // Without write permission on the folder no entry can be created, renamed or
                // deleted. Read and execute stay, since Snapshot has to list the folder and open
                // its files.
                fs::permissions(place, fs::perms::owner_read | fs::perms::owner_exec);
                readOnly = true;
            } else {
                ::signal(SIGXFSZ, SIG_IGN);
                ::getrlimit(RLIMIT_FSIZE, &saved);
                // A write past the limit raises SIGXFSZ, which would end the process by default.
                // With the signal ignored the write fails with an error that the app can handle.
                // The copy leaves saved as it was, for Restore.
                rlimit none = saved;
                // Only the soft limit drops to 0. The hard limit stays, which lets a process
                // without privileges raise the soft one again. An empty file can still be created,
                // so one left behind would show in the snapshot.
                none.rlim_cur = 0;
                ::setrlimit(RLIMIT_FSIZE, &none);
                limited = true;
            }
        }
        // Taken after the planting, so the baseline includes the planted progress.
        before = Snapshot(place);
        // Lines from the start of the app and from the planting are dropped, so the test reads
        // only what the flow itself logs.
        orv::Log::ClearRecent();
    }

    // May be called any number of times: each flag guards its own undo and is cleared with it.
    // RunRefusing, the tests and TearDown all rely on this.
    void Restore() {
        if (limited) ::setrlimit(RLIMIT_FSIZE, &saved);
        limited = false;
        if (readOnly) fs::permissions(place, fs::perms::owner_all);
        readOnly = false;
    }

    // Looks at root objects only and leaves out those already marked destroyed, so a notice that
    // is on its way out is not counted as a second one.
    int SaveNoticeRoots() const {
        int n = 0;
        for (orv::GameObject* r : d->app().engine().Roots())
            if (r->name() == "GOSaveNotice" && !r->destroyed()) ++n;
        return n;
    }

    fs::path place;
    std::map<std::string, std::string> before;
    bool limited = false;
    bool readOnly = false;
    // The limits from before the change. They mean something only while limited is true, as
    // getrlimit fills them just before that flag is set.
    rlimit saved{};
};

// Every way a screen saves, with the folder refusing: the screen still moves on, the
// failure is one log line naming the file, the player is told, and nothing on disk changes.
TEST_F(UnwritableFolder, EverySaveFlowMovesOnAndDamagesNothing) {
    // file is the name that an error line in the log must contain. play runs after RunRefusing, so
    // it starts with the refusal already in force.
    struct Flow {
        const char* name;
        const char* file;
        std::function<void()> play;
    };
    // Captures the fixture and not the app driver, so each call asks the d of that moment, not the
    // one from before the first run.
    auto scene = [this] { return d->Scene(); };
    const Flow flows[] = {
        {"Tressly: Close after a solve", "tasks_states.dat",
         [&] {
             SolveTresslyTask1();
             d->Click("PanelUp/ButtonClose");
             d->Frames(1);
             EXPECT_EQ(scene(), "Game1SceneLevels");
             // The run goes on as if it had been saved: the next task is open.
             auto* list = orv::GameObject::FindObjectOfType<orv::game1::Game1LevelsController>(true);
             // An ASSERT inside a flow leaves only its lambda. The checks of log, notice and disk
             // in the loop below still run for that flow.
             ASSERT_NE(list, nullptr);
             EXPECT_NE(list->Describe().find("DO"), std::string::npos) << list->Describe();
         }},
        {"Tressly: Escape after a solve", "tasks_states.dat",
         [&] {
             SolveTresslyTask1();
             d->Key("Escape");
             d->Frames(1);
             EXPECT_EQ(scene(), "Game1SceneLevels");
         }},
        {"Tressly: the window closed after a solve", "tasks_states.dat",
         [&] {
             SolveTresslyTask1();
             // No button is pressed here, so the save has to be tried by the quit itself, and its
             // failure must not keep the app open.
             d->app().RequestQuit();
             d->Frames(1);
             EXPECT_TRUE(orv::Os::QuitRequested());
         }},
        {"Tressly practice: Close after a solve", "tressly_practice.xml",
         [&] {
             // Practice figure 0 (BBBB-BBBB): A6 A9 B9 B6 C2.
             ASSERT_TRUE(orv::game1::ChoosePracticeFigure("BBBB-BBBB"));
             d->LoadScene("Game1SceneGame");
             d->Wait(0.5);
             for (const char* p : {"A6", "A9", "B9", "B6", "C2"}) {
                 d->Click(std::string("GOCube/") + p);
                 d->Wait(0.5);
             }
             d->Click("PanelUp/ButtonClose");
             d->Frames(1);
             EXPECT_EQ(scene(), "Game1SceneLevels");
         }},
        {"Pellow: a won level", "game2_levels_states.dat",
         [&] {
             PlayPellowToTheLastAnswer();
             d->Wait(1.0);
             EXPECT_TRUE(d->Visible("PanelEndGameOverlay"));
             EXPECT_TRUE(d->Visible("ImageEndGameStateWon"));
             // A failed save must not leave the screen locked: 1.0 + 2.1 = 3.1 seconds after the
             // last answer the lock has to be gone.
             d->Wait(2.1);
             EXPECT_FALSE(d->Visible("PanelLockOverlay"));
         }},
        {"Pellow: the window closed in the last answer's lock", "game2_levels_states.dat",
         [&] {
             PlayPellowToTheLastAnswer();
             // Nothing is waited for between the answer and the quit, so the win has to be saved
             // without the end panel ever being reached.
             d->app().RequestQuit();
             d->Frames(1);
             EXPECT_TRUE(orv::Os::QuitRequested());
         }},
        {"Zumbit: Close after a scored task", "game3_levels_states.dat",
         [&] {
             OpenZumbitLevel(1);
             ZumbitSolve(1);
             d->Click("PanelUp/ButtonClose");
             d->Frames(1);
             EXPECT_EQ(scene(), "Game3SceneLevels");
         }},
        {"Zumbit: Reload after a scored task", "game3_levels_states.dat",
         [&] {
             OpenZumbitLevel(1);
             ZumbitSolve(2);
             d->Click("PanelUp/ButtonReload");
             d->Frames(1);
             ASSERT_EQ(scene(), "Game3SceneGame");
             EXPECT_EQ(Zumbit()->CurrentTaskNr(), 1);
         }},
        {"Zumbit: the next level unlocked, then Next Level", "game3_levels_states.dat",
         [&] {
             OpenZumbitLevel(1);
             ZumbitSolve(6);
             ZumbitAnswer(true);
             d->Wait(2.6);
             EXPECT_TRUE(d->Visible("PanelEndGameOverlay"));
             EXPECT_TRUE(d->Visible("ImageEndGameStateLevel"));
             // The panel is checked after 2.6 seconds and the lock after 4.7. The click on the
             // next level comes last because the lock must be gone by then.
             d->Wait(2.1);
             EXPECT_FALSE(d->Visible("PanelLockOverlay"));
             d->Click("ButtonEndGameNextLevel");
             d->Frames(1);
             ASSERT_EQ(scene(), "Game3SceneGame");
             // Level 2 opens although its unlock never reached the disk, so the run has to go by
             // what it holds in memory.
             EXPECT_EQ(Zumbit()->CurrentLevelData().LevelNr, 2);
         }},
        {"Zumbit: a new best ended by a mistake", "game3_levels_states.dat",
         [&] {
             OpenZumbitLevel(1);
             ZumbitSolve(1);
             ZumbitAnswer(false);
             d->Wait(2.6);
             EXPECT_TRUE(d->Visible("PanelEndGameOverlay"));
             EXPECT_TRUE(d->Visible("ImageEndGameStateWon"));
         }},
        {"Zumbit: the window closed mid-game", "game3_levels_states.dat",
         [&] {
             OpenZumbitLevel(1);
             ZumbitSolve(1);
             d->app().RequestQuit();
             d->Frames(1);
             EXPECT_TRUE(orv::Os::QuitRequested());
         }},
        {"Menu: the music setting changed", "prefs.xml",
         [&] {
             d->LoadScene("MainScene");
             d->Click("ButtonSettings");
             // Read before the click, so the check works whichever way the setting is switched.
             const int was = orv::SettingsModel::Instance().PlayMusicInt();
             d->Click("GOControllerSettings/ButtonMusic");
             EXPECT_NE(orv::SettingsModel::Instance().PlayMusicInt(), was);  // holds for the run
             EXPECT_TRUE(d->Visible("GOControllerSettings/PanelBackground"));
         }},
        {"Zumbit: settings saved", "game3_settings.dat",
         [&] {
             d->LoadScene("Game3SceneLevels");
             d->Click("ButtonSettings");
             d->Click("ButtonEasy");
             d->Click("ButtonOK");
             EXPECT_FALSE(d->Visible("GOControllerSettings/PanelBackground"));
         }},
    };
    for (Refusal r : Refusals()) {
        for (const Flow& f : flows) {
            SCOPED_TRACE(testing::Message() << f.name << ", with " << NameOf(r));
            RunRefusing(r);
            f.play();
            // Only lines starting with "E " are looked at. Each of them must be a save failure, so
            // any other error fails the flow, and those that name the expected file are counted.
            int named = 0;
            for (const std::string& line : orv::Log::Recent()) {
                if (line.rfind("E ", 0) != 0) continue;
                EXPECT_NE(line.find("Progress could not be saved"), std::string::npos) << "an error escaped: " << line;
                if (line.find(f.file) != std::string::npos) ++named;
            }
            // At least one and not exactly one, which leaves room for a flow that tries to save
            // the same file more than once.
            EXPECT_GE(named, 1) << "no log line names " << f.file;
            EXPECT_TRUE(orv::SaveNotice::Told());
            // Told() shows that the player was informed. The notice itself may have faded during a
            // flow with long waits, so this only rules out a second one.
            EXPECT_LE(SaveNoticeRoots(), 1);
            Restore();
            // Equality also rules out new entries, such as a half-written file beside the real
            // one.
            EXPECT_EQ(Snapshot(place), before);
        }
    }
}

// The notice: in the player's language, over every screen, never in the way of a tap,
// told once per run, gone after a few seconds.
TEST_F(UnwritableFolder, TheNoticeIsToldOncePerRunAndFades) {
    struct Case {
        const char* lang;
        const char* text;
    };
    // A file where the data folder should be: the reason is said in the player's language.
    const Case cases[] = {
        {"en", "Progress could not be saved: the data folder cannot be used"},
        {"de", "Der Fortschritt konnte nicht gespeichert werden: der Datenordner ist nicht nutzbar"},
        {"ru", "Не удалось сохранить прогресс: папка данных недоступна"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // This test sets no limit and no folder permission, so Restore has nothing to undo. The
        // file is written anew for each language.
        fs::path file = fs::path(KeptDataDir()) / "not-a-folder";
        std::ofstream(file) << "x";
        Run(c.lang, "empty", file.string());
        d->LoadScene("MainScene");
        // An unusable folder alone brings no notice at the start; it takes a failed save.
        EXPECT_EQ(d->Find("GOSaveNotice"), nullptr);
        SolveTresslyTask1();
        d->Click("PanelUp/ButtonClose");
        d->Frames(1);
        ASSERT_EQ(d->Scene(), "Game1SceneLevels");
        ASSERT_TRUE(d->Visible("TextSaveNotice"));
        const std::string text = d->TextOf("TextSaveNotice");
        EXPECT_EQ(text, c.text);

        // A tap where the notice lies reaches what is below it.
        orv::GameObject* notice = d->Require("PanelSaveNotice");
        auto* ui = d->app().engine().GetSystem<orv::UISystem>();
        orv::Graphic* hit = ui->HitTest(d->CenterOf(notice));
        // Hitting nothing passes as well. The check goes up to the root object, so the notice's
        // text counts as much as its panel.
        EXPECT_TRUE(!hit || !hit->gameObject()->IsDescendantOf(d->Require("GOSaveNotice")));

        // A second failure in the run: logged, not told again.
        SolveTresslyTask1();
        d->Click("PanelUp/ButtonClose");
        d->Frames(1);
        // Exactly one: the first notice is still up and the second failure has added none. This
        // holds only while the second solve takes less time than a notice lasts.
        EXPECT_EQ(SaveNoticeRoots(), 1);
        // The full lifetime is counted from here although the notice has been up for a while, so
        // the wait is long enough in any case.
        d->Wait(orv::SaveNotice::kShownSeconds + orv::SaveNotice::kFadeSeconds + 0.2);
        EXPECT_EQ(d->Find("GOSaveNotice"), nullptr);
        EXPECT_EQ(d->Scene(), "Game1SceneLevels");
    }
}

// A file the save would shorten, on a disk too full for its copy aside, or made read-only by
// the player: the save stops, the file stays byte for byte, and the player is told.
TEST_F(UnwritableFolder, AFileThatCannotBeKeptAsideOrIsReadOnlyIsLeftAsItIs) {
    std::string block;
    // Each note is 36 characters plus its number, which makes 600 * 36 + 1690 digits = 23290
    // bytes, far above the 4096 byte limit set below.
    for (int i = 0; i < 600; ++i) block += "<note>the player's own words " + std::to_string(i) + "</note>";
    const std::string odd = "<?xml version=\"1.0\"?><prefs><int key=\"PlayMusicInt\">1</int>" + block + "</prefs>";
    // This variable hides the fixture's member of the same name, which stays false. Restore
    // therefore lifts only the size limit here, and the file's permission is put back at the end
    // of the loop.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "no room for the copy");
        const fs::path dir = fs::path(KeptDataDir()) / (readOnly ? "ro" : "full");
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.xml") << (readOnly ? "<prefs><int key=\"PlayMusicInt\">1</int></prefs>" : odd);
        // Only the file is read-only and its folder stays writable. Renaming a new file over it
        // would therefore succeed, and the checks of content and permission below would show it.
        if (readOnly) fs::permissions(dir / "prefs.xml", fs::perms::owner_read | fs::perms::group_read);
        const std::string before = orv::Files::ReadText((dir / "prefs.xml").string()).value_or("");
        Run("en", "empty", dir.string());
        d->LoadScene("MainScene");
        if (!readOnly) {
            // Room for a small file, not for the copy of this one.
            ::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            // A small file still fits into 4096 bytes, so it is the copy of the long one that
            // fails and not every write.
            small.rlim_cur = 4096;
            ::setrlimit(RLIMIT_FSIZE, &small);
            limited = true;
        }
        d->Click("ButtonSettings");
        d->Click("GOControllerSettings/ButtonMusic");
        d->Frames(1);
        Restore();
        EXPECT_TRUE(d->Visible("TextSaveNotice"));
        EXPECT_EQ(orv::Files::ReadText((dir / "prefs.xml").string()).value_or(""), before);
        // The write bit must be as it was set up, so a replaced file or a changed permission is
        // noticed even if the text is the same.
        EXPECT_EQ(fs::status(dir / "prefs.xml").permissions() & fs::perms::owner_write,
                  readOnly ? fs::perms::none : fs::perms::owner_write);
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        // The app is gone before the file becomes writable again, so a late save cannot reach it.
        d.reset();
        fs::permissions(dir / "prefs.xml", fs::perms::owner_all);
    }
}

}  // namespace
}  // namespace orv::test
