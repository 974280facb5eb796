// SPDX-License-Identifier: MIT
#include "tests/game3/Game3ScreenTest.h"
#include "tests/support/TextReview.h"
#include "game3/model/Game3SettingsService.h"

namespace orv::game3::test {
namespace {

// Pictures of the game-3 screens for review, in every language (they land in the build
// folder, test-output/game3); `make screenshots` runs them, the test suite does not.
class Game3Screenshots : public Game3ScreenTest {
protected:
    void Shot(const std::string& name) { EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath(name + "_" + lang + ".png"))) << name; }
    std::string lang;
};

TEST_F(Game3Screenshots, AllScreensInAllLanguages) {
    for (const char* l : {"en", "de", "ru"}) {
        lang = l;
        Run(lang);
        orv::game3::Game3LevelDataService files;
        files.SaveLevelDataBestResult(1, 4);
        d->LoadScene("Game3SceneLevels");
        d->Frames(2);
        Shot("levels");
        d->Click("ButtonHowToPlay");
        Shot("rules");
        d->Click("GOControllerGameRules/ButtonClose");
        d->Click("ButtonSettings");
        Shot("settings");
        d->Click("GOControllerSettings/ButtonClose");
        TapObject(Levels()->ButtonOfLevel(4)->gameObject());
        Shot("open_by_advert");
        d->Click("GOControllerOpenLevelByAd/ButtonClose");
        d->Click("PanelUp/ButtonSupport");
        Shot("support");
        d->Click("GOControllerSupport/ButtonClose");

        // Level 1: the board before Start, a move as text, the unlock panel.
        OpenLevel(1);
        Shot("game_2x2_start");
        SolveTasks(2);
        d->Click("ButtonStartGame");
        d->Wait(0.5);
        Shot("game_move_text");
        d->Click("ButtonSteps");
        d->Frames(1);
        while (Game()->StateIsPlaying()) {
            d->Click("ButtonSteps");
            d->Frames(1);
        }
        Shot("game_answer");
        TapCell(End().X - 1, End().Y - 1);
        d->Frames(2);
        Shot("game_right");
        d->Wait(2.6);
        SolveTasks(4);
        WaitForEndPanelLock();
        Shot("end_level");

        // Level 2 with a saved best of 1 and arrows: a move as an arrow, a wrong tap, a new best.
        d->Click("ButtonEndGameNextLevel");
        d->Frames(1);
        orv::game3::Game3SettingsService().Save(orv::game3::Game3SettingsService().GetEasySettings());
        files.SaveLevelDataBestResult(2, 1);
        d->Click("PanelUp/ButtonReload");
        d->Frames(1);
        SolveTasks(3);
        d->Click("ButtonStartGame");
        d->Wait(0.6);
        Shot("game_move_arrow");
        while (Game()->StateIsPlaying()) {
            d->Click("ButtonSteps");
            d->Frames(1);
        }
        orv::game3::Point w = WrongCell();
        TapCell(w.X - 1, w.Y - 1);
        d->Frames(2);
        Shot("game_wrong");
        d->Wait(2.6);
        WaitForEndPanelLock();
        Shot("end_best");
        d->Click("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain");
        d->Frames(1);
        FailTask();
        WaitForEndPanelLock();
        Shot("end_error");

        // The largest board, with a long path.
        files.SaveLevelDataIsOpen(6);
        orv::game3::Game3SettingsService().Save(orv::game3::Game3SettingsService().GetMediumSettings());
        OpenLevel(6);
        Shot("game_7x7_start");
        SolveTasks(5);
        PlayMovesSkipping();
        orv::game3::Point w7 = WrongCell();
        TapCell(w7.X - 1, w7.Y - 1);
        d->Frames(2);
        Shot("game_7x7_wrong");
    }
}

}  // namespace
}  // namespace orv::game3::test
