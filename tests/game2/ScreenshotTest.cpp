#include "Game2ScreenTest.h"

#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsService.h"
#include "shell/GameContext.h"

namespace Game2::test {

using namespace orv;

// Pictures of the game-2 screens for review, in every language (they land in the build
// folder); the test checks only that they could be drawn.
TEST(Game2Screens, ScreenshotsInAllLanguages) {
    for (const char* lang : {"en", "de", "ru"}) {
        const std::string l = lang;
        auto d = StartApp(lang);
        d->LoadScene("Game2SceneLevels");
        d->Frames(2);
        EXPECT_TRUE(d->Screenshot(OutputPath("levels_" + l + ".png")));
        d->Click("ButtonHowToPlay");
        EXPECT_TRUE(d->Screenshot(OutputPath("rules_" + l + ".png")));
        d->Click("GOControllerGameRules/ButtonClose");
        d->Click("ButtonLevel5");
        EXPECT_TRUE(d->Screenshot(OutputPath("openbyad_" + l + ".png")));
        d->Click("GOControllerOpenLevelByAd/ButtonClose");
        d->Click("ButtonLevel1");
        d->Frames(2);
        EXPECT_TRUE(d->Screenshot(OutputPath("play_easy_" + l + ".png")));
        auto* c = PlayScreen();
        ASSERT_NE(c, nullptr);
        d->Click("ButtonAnswer" + std::to_string(c->RightAnswerIndex() == 0 ? 1 : 0));
        d->Click("ButtonAnswer" + std::to_string(c->RightAnswerIndex() == 0 ? 1 : 0));
        EXPECT_TRUE(d->Screenshot(OutputPath("play_wrong_" + l + ".png")));
    }
    // Every schema once, for a look at the pictures (English only).
    for (int level : {3, 6, 7, 8, 9, 10, 13}) {
        auto d = StartApp("en");
        auto levels = Game2LevelsService().GetLevels(GameContext::Instance().Game2Context());
        GameContext::Instance().Game2Context().CurrentLevel = levels[level - 1];
        d->LoadScene("Game2SceneGame");
        d->Frames(2);
        EXPECT_TRUE(d->Screenshot(OutputPath("play_level" + std::to_string(level) + ".png")));
    }
}

}  // namespace Game2::test
