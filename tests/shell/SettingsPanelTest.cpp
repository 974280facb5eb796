// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ShellTest.h"
#include "platform/services/Files.h"
#include "platform/services/Os.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Graphic.h"
#include "shell/AppSettings.h"
#include "shell/audio/GlobalManager.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using Sounds = std::vector<std::string>;

// Runs of the app that share one data folder, so that settings survive a restart.
class SettingsPanelTest : public ShellAppTest {
protected:
    // A new run of the app, showing the settings panel.
    void Run(const std::string& lang = "en") {
        // Passing the same folder to each run is what carries the stored settings over.
        Start(lang, dir_);
        d->LoadScene("MainScene");
        d->Wait(1.0);
        d->Click("ButtonSettings");
        d->Wait(0.5);
        // Throws away the sounds made on the way to the panel, so that a test sees just those of
        // its own presses.
        d->TakeSounds();
    }
    // Seen from outside before the next run.
    void StoreBeforeRun(const std::string& key, int value) {
        // The running app is ended before its store is changed. The reload then takes in what the
        // kept folder holds, so that Save() writes the new value together with the other settings.
        d.reset();
        Files::SetDataDir(dir_);
        Prefs::Reload();
        Prefs::SetInt(key, value);
        Prefs::Save();
    }
    std::string MusicPicture() {
        // The sprite's name tells which picture is shown. An image without a sprite gives an empty
        // name, so the test fails on the comparison instead of following a null pointer.
        auto* img = d->Require("GOControllerSettings/ButtonMusic/Image")->GetComponent<Image>();
        return img->sprite ? img->sprite->name() : "";
    }
    std::string SoundsPicture() {
        auto* img = d->Require("GOControllerSettings/ButtonSounds/Image")->GetComponent<Image>();
        return img->sprite ? img->sprite->name() : "";
    }
    void Press(const char* path) {
        d->Click(path);
        d->Wait(0.5);  // no quick triple tap
    }
    // gtest builds a new fixture object for each test, so this is set once per test and shared by
    // the runs inside it.
    const std::string dir_ = KeptDataDir();
};

constexpr const char* kMute = "sprites/shell/icon_music_mute.svg";
constexpr const char* kTrack1 = "sprites/shell/icon_music_1.svg";
constexpr const char* kTrack2 = "sprites/shell/icon_music_2.svg";
constexpr const char* kSoundOn = "sprites/shell/icon_sound_on.svg";
constexpr const char* kSoundOff = "sprites/shell/icon_sound_off.svg";

TEST_F(SettingsPanelTest, FirstRunPlaysTrackOneWithEffectsOn) {
    Run();
    EXPECT_EQ(d->Music(), 1);
    EXPECT_EQ(MusicPicture(), kTrack1);
    EXPECT_EQ(SoundsPicture(), kSoundOn);
    // One start in total: loading the menu and opening the panel do not start the track a second
    // time.
    EXPECT_EQ(d->app().audio().musicStarts, 1);
}

TEST_F(SettingsPanelTest, MusicButtonCyclesTracksAndEveryStepSurvivesARestart) {
    struct Step { int stored; int playing; const char* picture; };
    // The first run starts on track 1, so the presses lead to 2, then 0 for silence, then back to
    // 1.
    const Step steps[] = {{2, 2, kTrack2}, {0, 0, kMute}, {1, 1, kTrack1}};
    Run();
    for (const Step& s : steps) {
        Press("GOControllerSettings/ButtonMusic");
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
        // The fallback of -1 is none of the valid choices, so a key that was not written fails
        // here.
        EXPECT_EQ(Prefs::GetInt("PlayMusicInt", -1), s.stored);
        EXPECT_EQ(d->Music(), s.playing);
        EXPECT_EQ(MusicPicture(), s.picture);
        // The next run starts with the stored choice.
        Run();
        EXPECT_EQ(d->Music(), s.playing);
        EXPECT_EQ(MusicPicture(), s.picture);
    }
}

TEST_F(SettingsPanelTest, EachTrackStartsFromItsBeginningOnItsOwnSource) {
    Run();
    // Starts are compared with this count, as the run has already started track 1 by now. Silence
    // adds none, so the three presses add two.
    int starts = d->app().audio().musicStarts;
    Press("GOControllerSettings/ButtonMusic");  // track 2
    EXPECT_EQ(d->app().audio().musicStarts, starts + 1);
    Press("GOControllerSettings/ButtonMusic");  // silence
    EXPECT_EQ(d->app().audio().musicStarts, starts + 1);
    EXPECT_EQ(d->Music(), 0);
    Press("GOControllerSettings/ButtonMusic");  // track 1
    EXPECT_EQ(d->app().audio().musicStarts, starts + 2);
    EXPECT_EQ(d->Music(), 1);
}

TEST_F(SettingsPanelTest, SwitchingEffectsOffClicksThenSilenceAndOnIsSilent) {
    Run();
    Press("GOControllerSettings/ButtonSounds");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});  // heard: effects were still on
    EXPECT_EQ(Prefs::GetInt("SoundEffects", -1), 0);
    EXPECT_EQ(SoundsPicture(), kSoundOff);
    // With effects off, these three presses must leave no sound. The panel is closed before the
    // menu button behind it is pressed.
    Press("GOControllerSettings/ButtonMusic");
    Press("GOControllerSettings/ButtonClose");
    Press("ButtonMoreGames");
    EXPECT_EQ(d->TakeSounds(), Sounds{});
    Run();  // stays off in the next run
    EXPECT_EQ(SoundsPicture(), kSoundOff);
    // Off clicks and on is silent: both fit a click that is played under the old setting, before
    // it flips.
    Press("GOControllerSettings/ButtonSounds");
    EXPECT_EQ(d->TakeSounds(), Sounds{});  // switching on is silent
    EXPECT_EQ(Prefs::GetInt("SoundEffects", -1), 1);
    EXPECT_EQ(SoundsPicture(), kSoundOn);
    Press("GOControllerSettings/ButtonClose");
    // The close button is heard again, which shows that the stored 1 also took effect in the
    // running app.
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
}

TEST_F(SettingsPanelTest, StoredSoundEffectsOfFiveReadsAsOff) {
    StoreBeforeRun("SoundEffects", 5);
    Run();
    EXPECT_EQ(SoundsPicture(), kSoundOff);
    Press("GOControllerSettings/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{});
    // The toggle starts from off, so the first press switches on.
    Press("ButtonSettings");
    Press("GOControllerSettings/ButtonSounds");
    // The toggle writes 1, not a value worked out from the stored 5.
    EXPECT_EQ(Prefs::GetInt("SoundEffects", -1), 1);
}

TEST_F(SettingsPanelTest, StoredMusicOutsideTheRangePlaysSilenceAndMovesOnToTrackOne) {
    // One value above and one below the range 0 to 2. Both count as silence, so the next step is
    // 1, as it would be from 0.
    for (int bad : {7, -2}) {
        SCOPED_TRACE(bad);
        // Also replaces the 1 that the pass before this one left in the store.
        StoreBeforeRun("PlayMusicInt", bad);
        Run();
        EXPECT_EQ(d->Music(), 0);
        EXPECT_EQ(MusicPicture(), kMute);
        Press("GOControllerSettings/ButtonMusic");
        EXPECT_EQ(Prefs::GetInt("PlayMusicInt", -1), 1);
        EXPECT_EQ(d->Music(), 1);
        EXPECT_EQ(MusicPicture(), kTrack1);
    }
}

TEST_F(SettingsPanelTest, UnreadableSettingsFileIsMovedAsideAndDefaultsApply) {
    {
        // Written before the first run and closed by the inner block, so the app meets the damaged
        // file at its start.
        std::ofstream f(fs::path(dir_) / "prefs.xml");
        f << "\x01\x02 not a settings file";
    }
    Run();
    EXPECT_EQ(d->Music(), 1);
    EXPECT_EQ(SoundsPicture(), kSoundOn);
    bool aside = false;
    for (auto& e : fs::directory_iterator(dir_))
        aside = aside || e.path().filename().string().rfind("prefs.xml.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
}

TEST_F(SettingsPanelTest, TextsInEachLanguage) {
    struct Case { const char* lang; const char* credit; const char* music; const char* sounds; const char* web; };
    const Case cases[] = {
        {"en", "Music and sounds from Orvalis Soundgen, our own synthesizer", "Music", "Sounds", "Visit Webpage"},
        {"de", "Musik und Sounds von Orvalis Soundgen, unserem eigenen Synthesizer", "Musik", "Sounds", "Webseite"},
        {"ru", "Музыка и звуки от Orvalis Soundgen, нашего собственного синтезатора", "Музыка", "Звуки", "Веб-страница"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Each language needs a run of its own, because the device language is read once per run.
        Run(c.lang);
        EXPECT_EQ(d->TextOf("GOControllerSettings/TextZapsplat"), c.credit) << "names the synthesizer, not a path";
        EXPECT_EQ(d->TextOf("GOControllerSettings/ButtonMusic"), c.music);
        EXPECT_EQ(d->TextOf("GOControllerSettings/ButtonSounds"), c.sounds);
        EXPECT_EQ(d->TextOf("GOControllerSettings/ButtonWebPage"), c.web);
    }
}

TEST_F(SettingsPanelTest, WebPageButtonOpensTheMakersPage) {
    Run();
    Press("GOControllerSettings/ButtonWebPage");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    // ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(Os::OpenedUrls().size(), 1u);
    EXPECT_EQ(Os::OpenedUrls()[0], "file://" + Files::AssetPath(AppSettings::kMakerWebPage));
    EXPECT_TRUE(d->Visible("GOControllerSettings/PanelBackground"));  // the app keeps running
    // The credit line opens the page about what it names.
    EXPECT_EQ(d->TextOf("GOControllerSettings/TextZapsplat").rfind("Music and sounds from Orvalis Soundgen", 0), 0u);
    Press("GOControllerSettings/TextZapsplat");
    // The list grows over the run, so the second page is at index 1.
    ASSERT_EQ(Os::OpenedUrls().size(), 2u);
    EXPECT_EQ(Os::OpenedUrls()[1], "file://" + Files::AssetPath(AppSettings::kSoundCreditsPage));
}

TEST_F(SettingsPanelTest, ReturningToTheMenuNeitherRestartsNorDoublesTheMusic) {
    Run();
    Press("GOControllerSettings/ButtonMusic");  // track 2
    // Taken after the change to track 2, so that start is already counted and any further one
    // would be a restart.
    int starts = d->app().audio().musicStarts;
    for (const char* game : {"ButtonGame1", "ButtonGame2", "ButtonGame3"}) {
        // Each pass begins with the panel open and closes it to reach the game buttons. The press
        // on ButtonSettings at the end opens it again for the next pass.
        Press("GOControllerSettings/ButtonClose");
        Press(game);
        // Gives the scene change a few frames to finish before the music is checked.
        d->Frames(2);
        EXPECT_EQ(d->Music(), 2);
        Press("PanelUp/ButtonClose");
        d->Frames(2);
        ASSERT_EQ(d->Scene(), "MainScene");
        EXPECT_EQ(d->Music(), 2);
        EXPECT_EQ(d->app().audio().musicStarts, starts);
        // One music object for the run; the copy the menu brought again removed itself.
        EXPECT_EQ(GameObject::FindObjectsOfType<GlobalManager>(true).size(), 1u);
        int named = 0;
        // Counting by name as well would catch a copy that lost its component but stayed in the
        // scene.
        for (GameObject* r : SceneRoots()) named += r->name() == "GOGlobalManager";
        EXPECT_EQ(named, 1);
        Press("ButtonSettings");
    }
}

TEST_F(SettingsPanelTest, AScreenOpenedFirstStillPlaysSounds) {
    // Start() is used in place of Run(), which would go through the menu first. Here the game
    // scene has to bring up music and sounds by itself.
    Start("en", dir_);
    d->LoadScene("Game2SceneGame");
    d->Frames(2);
    EXPECT_EQ(d->Music(), 1);
    d->Click("PanelUp/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_EQ(d->Scene(), "Game2SceneLevels");
    // Still one start after the change to the levels scene.
    EXPECT_EQ(d->app().audio().musicStarts, 1);
}

}  // namespace
}  // namespace orv::test
