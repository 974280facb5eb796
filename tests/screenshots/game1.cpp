// SPDX-License-Identifier: MIT
#include "tests/game1/Game1ScreenTest.h"
#include "tests/support/TextReview.h"

namespace orv::game1::test {
namespace {

// Pictures of the game-1 screens for review, in every language (they land in the build
// folder, test-output/game1); `make screenshots` runs them, the test suite does not.
class Game1Screenshots : public Game1ScreenTest {
protected:
    void Shot(const std::string& name) { EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath(name + "_" + lang + ".png"))) << name; }
    std::string lang;
};

TEST_F(Game1Screenshots, AllScreensInAllLanguages) {
    for (const char* l : {"en", "de", "ru"}) {
        lang = l;
        Run(lang);
        d->LoadScene("Game1SceneLevels");
        d->Frames(2);
        Shot("levels");
        d->Click("ButtonHowToPlay");
        Shot("rules");
        d->Click("GOControllerGameRules/ButtonClose");
        TapTask(3);
        Shot("open_by_advert");
        d->Click("GOControllerOpenLevelByAd/ButtonClose");

        TapTask(1);
        d->Frames(2);
        Shot("game_start");
        // Once the touched points have pulsed, as the figure rests in front of the player.
        TapPoints({"A7", "B5"});
        d->Wait(0.6);
        Shot("game_one_segment");
        TapPoint("C3");
        d->Wait(0.6);
        Shot("game_solved");
        d->Click("ButtonViewY");
        d->Wait(1.5);
        Shot("game_view_y");
        d->Click("ButtonErase");
        Shot("restart_panel");
        d->Click("GOControllerRestartGame/ButtonClose");
        d->Click("ButtonSolution");
        Shot("solution_panel");
        d->Click("GOControllerShowSolution/ButtonShowByAd");
        d->Wait(0.6);
        Shot("game_solution_shown");
    }
}

}  // namespace
}  // namespace orv::game1::test
