// SPDX-License-Identifier: MIT
#include "tests/game2/Game2ScreenTest.h"
#include "tests/support/TextReview.h"

#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game2/model/Game2LevelsService.h"
#include "shell/GameContext.h"

namespace orv::game2::test {

using namespace orv;

namespace {

// Plays scripted passes through the game-2 screens and saves a picture at each stop. Start begins
// a pass in a given language, after which the driver clicks buttons by name and waits between
// steps so that the screen can move on. The main pass goes from the level list through a won and a
// lost game; shorter English passes then cover the overrun clock and further levels. Answers are
// mostly given by clicking the same button twice, with the right index read from the current play
// screen.
void Confirm(SceneDriver& d, int i) {
    d.Click("ButtonAnswer" + std::to_string(i));
    d.Click("ButtonAnswer" + std::to_string(i));
}
// Picks button 0 unless that is the right one, and then button 1, so a question needs at least two
// answers.
int Wrong() { return PlayScreen()->RightAnswerIndex() == 0 ? 1 : 0; }
// Opens a level directly, past the level list and its advert panel. Levels count from 1 and the
// number is not checked against the list. CurrentLevel has to be set before the scene is loaded.
void Play(SceneDriver& d, int level) {
    auto levels = Game2LevelsService().GetLevels(GameContext::Instance().Game2Context());
    GameContext::Instance().Game2Context().CurrentLevel = levels[level - 1];
    d.LoadScene("Game2SceneGame");
    d.Frames(2);
}

}  // namespace

class Game2Screens : public Game2ScreenTest {};

// Pictures of the game-2 screens for review, in every language (they land in the build
// folder); `make screenshots` runs them, the test suite does not.
TEST_F(Game2Screens, ScreenshotsInAllLanguages) {
    for (const char* lang : {"en", "de", "ru"}) {
        // A std::string is needed for the file names, since two C strings cannot be joined with +.
        const std::string l = lang;
        Start(lang);
        Game2LevelsSaveddataService().SaveData({"easy_level_01", TimeSpan::FromSeconds(83.45), true});
        d->LoadScene("Game2SceneLevels");
        d->Frames(2);
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("levels_" + l + ".png")));
        d->Click("ButtonHowToPlay");
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("rules_" + l + ".png")));
        d->Click("GOControllerGameRules/ButtonClose");
        d->Click("ButtonLevel5");
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("openbyad_" + l + ".png")));
        d->Click("GOControllerOpenLevelByAd/ButtonClose");
        d->Click("ButtonLevel2");
        d->Frames(2);
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("play_" + l + ".png")));
        Confirm(*d, Wrong());
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("play_wrong_" + l + ".png")));
        d->Wait(1.0);
        d->Click("ButtonSolution");
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("play_solution_" + l + ".png")));
        // After ButtonSolution a single click is sent, not the two of Confirm.
        d->Click("ButtonAnswer" + std::to_string(PlayScreen()->RightAnswerIndex()));
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("play_right_" + l + ".png")));
        d->Wait(1.0);
        // Starts at 2 because the first question was answered above; five more make six.
        for (int q = 2; q <= 6; ++q) {
            // The index is read anew in each round, as it belongs to the question on screen.
            Confirm(*d, PlayScreen()->RightAnswerIndex());
            d->Wait(1.0);
        }
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("won_" + l + ".png")));
        d->Wait(2.0);
        // The advert that follows the won game is closed before the next level is opened.
        d->Click("AdvertClose");

        Play(*d, 7);
        for (int e = 0; e < 3; ++e) {
            Confirm(*d, Wrong());
            d->Wait(1.0);
        }
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("lost_" + l + ".png")));
    }
    // The clock past the best time, and every schema once (English only).
    {
        Start("en");
        Game2LevelsSaveddataService().SaveData({"easy_level_01", TimeSpan::FromSeconds(3.0), true});
        Play(*d, 1);
        // Waits 0.6 seconds beyond the saved best time of 3.0.
        d->Wait(3.6);
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("play_timeover.png")));
    }
    for (int level : {2, 3, 4, 6, 7, 8, 9, 10, 13}) {
        Start("en");
        Play(*d, level);
        if (level == 6)  // the third schema of the level
            for (int q = 1; q <= 6; ++q) {
                Confirm(*d, PlayScreen()->RightAnswerIndex());
                d->Wait(1.0);
            }
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("play_level" + std::to_string(level) + ".png")));
    }
}

}  // namespace orv::game2::test
