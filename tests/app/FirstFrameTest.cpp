// SPDX-License-Identifier: MIT
#include <vector>

#include "AppTest.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "game1/model/Game1Context.h"
#include "game3/model/Game3Context.h"
#include "game3/model/Game3LevelDataService.h"
#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "shell/GameContext.h"
#include "game2/screens/Game2LevelsController.h"
#include "game3/screens/Game3LevelsController.h"

namespace orv::test {
namespace {

// What a player has chosen before each play screen opens.
void ChooseFor(const std::string& scene) {
    auto& gc = orv::GameContext::Instance();
    if (scene == "Game1SceneGame") gc.Game1Context().CurrentTask = gc.Game1Context().LoadAllTasks().at(0).Task;
    if (scene == "Game2SceneGame") gc.Game2Context().CurrentLevel = orv::game2::Game2LevelsService().GetLevels(gc.Game2Context()).back();
    if (scene == "Game3SceneGame") gc.Game3Context().LevelData = orv::game3::Game3LevelDataService().GetLevels().at(0);
}

class FirstFrameTest : public AppTest, public ::testing::WithParamInterface<const char*> {};

// The first frame drawn of a newly loaded scene must already be the screen the player
// then sees, not its layout before the screens
// started (dialogs over a dimmed screen, empty texts).
TEST_P(FirstFrameTest, FirstDrawnFrameOfALoadedSceneIsTheSettledScreen) {
    const std::string scene = GetParam();
    Run();
    d->LoadScene("MainScene");
    auto& app = d->app();
    app.engine().renderEnabled = true;
    app.Step(0.0f);
    ChooseFor(scene);
    app.engine().LoadScene(scene);
    // No game time passes: nothing may move between the two pictures. A screen with new
    // pictures may take a few frames to make them before its first one is drawn.
    app.Step(0.0f);
    ASSERT_EQ(d->Scene(), scene);
    for (int i = 0; i < 40 && !app.engine().presentNeeded(); ++i) app.Step(0.0f);
    ASSERT_TRUE(app.engine().presentNeeded());
    std::vector<uint8_t> first = app.renderer().ReadPixels();
    for (int i = 0; i < 3; ++i) app.Step(0.0f);
    app.engine().RenderNow();
    std::vector<uint8_t> settled = app.renderer().ReadPixels();
    ASSERT_EQ(first.size(), settled.size());
    const int w = app.renderer().OutputWidth();
    size_t differing = 0;
    int x0 = w, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (size_t i = 0; i < first.size(); i += 4)
        if (first[i] != settled[i] || first[i + 1] != settled[i + 1] || first[i + 2] != settled[i + 2]) {
            ++differing;
            int x = static_cast<int>(i / 4 % w), y = static_cast<int>(i / 4 / w);
            x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y);
        }
    EXPECT_EQ(differing, 0u) << scene << ": pixels that change after the first frame, within x " << x0 << ".." << x1
                             << ", y " << y0 << ".." << y1;
    app.engine().renderEnabled = false;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, FirstFrameTest,
                         ::testing::Values("MainScene", "Game1SceneLevels", "Game1SceneGame", "Game2SceneLevels",
                                           "Game2SceneGame", "Game3SceneLevels", "Game3SceneGame"),
                         [](const auto& info) { return std::string(info.param); });

class OpenPreparedTest : public AppTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// A player who rests on a screen a moment finds the next one ready when tapping: its
// first frame (a play screen's question or board, a list's buttons) has nothing left to
// rasterise.
TEST_P(OpenPreparedTest, ScreenOpensWithEveryPictureMadeWhileThePreviousOneRested) {
    const auto [list, game] = GetParam();
    Run();
    ChooseFor(game);  // as when the level was played before
    d->LoadScene(list);
    auto& app = d->app();
    app.engine().renderEnabled = true;
    for (int i = 0; i < 120; ++i) app.Step();
    const uint64_t before = SpritesMade();
    app.engine().LoadScene(game);
    app.Step();
    ASSERT_EQ(d->Scene(), game);
    EXPECT_EQ(SpritesMade() - before, 0u) << game;
    app.engine().renderEnabled = false;
}

INSTANTIATE_TEST_SUITE_P(PellowAndZumbit, OpenPreparedTest,
                         ::testing::Values(std::pair{"Game2SceneLevels", "Game2SceneGame"},
                                           std::pair{"Game3SceneLevels", "Game3SceneGame"},
                                           std::pair{"MainScene", "Game2SceneLevels"},
                                           std::pair{"MainScene", "Game3SceneLevels"}),
                         [](const auto& info) { return std::string(info.param.second); });

class LookAheadOnPressTest : public AppTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// The list rested with another level chosen before (its play screen made ahead); the
// player presses the first level and holds a moment: by the release its play screen's
// pictures are made, so the screen opens with nothing left to rasterise.
TEST_P(LookAheadOnPressTest, ALevelPressedHasItsPlayScreenMadeByTheRelease) {
    const auto [list, game] = GetParam();
    Run();
    auto& gc = GameContext::Instance();
    if (std::string(game) == "Game2SceneGame") gc.Game2Context().CurrentLevel = game2::Game2LevelsService().GetLevels(gc.Game2Context()).back();
    else gc.Game3Context().LevelData = game3::Game3LevelDataService().GetLevels().back();
    d->LoadScene(list);
    auto& app = d->app();
    app.engine().renderEnabled = true;
    for (int i = 0; i < 120; ++i) app.Step();
    // The first open level's button.
    Button* first = nullptr;
    if (auto* c = GameObject::FindObjectOfType<game2::Game2LevelsController>())
        for (auto& level : c->Levels)
            if (!first && level->IsOpen) first = c->LevelToButtonDict.at(level.get());
    if (auto* c = GameObject::FindObjectOfType<game3::Game3LevelsController>())
        for (auto& level : c->Levels)
            if (!first && level.IsOpen) first = c->ButtonOfLevel(level.LevelNr);
    ASSERT_TRUE(first);
    if (auto* ui = app.engine().GetSystem<UISystem>()) ui->Layout();
    const glm::vec2 at = first->rectTransform()->WorldCenter();
    app.PointerDown(at);
    for (int i = 0; i < 30; ++i) app.Step();
    const uint64_t before = SpritesMade();
    app.PointerUp(at);
    app.Step();
    app.Step();
    ASSERT_EQ(d->Scene(), game);
    EXPECT_EQ(SpritesMade() - before, 0u) << game;
    app.engine().renderEnabled = false;
}

INSTANTIATE_TEST_SUITE_P(PellowAndZumbit, LookAheadOnPressTest,
                         ::testing::Values(std::pair{"Game2SceneLevels", "Game2SceneGame"},
                                           std::pair{"Game3SceneLevels", "Game3SceneGame"}),
                         [](const auto& info) { return std::string(info.param.second); });

class PartialRedrawTest : public AppTest {};

// Pellow's running clock changes a few pixels a frame: only their region is drawn
// again, and the screen then equals a whole redraw.
TEST_F(PartialRedrawTest, AClockTickRedrawsOnlyItsRegionAndMatchesAFullRedraw) {
    Run();
    ChooseFor("Game2SceneGame");
    d->LoadScene("Game2SceneGame");
    d->Wait(3.0);  // past the screen's opening moves
    auto& app = d->app();
    app.engine().renderEnabled = true;
    app.engine().RenderNow();
    const int w = app.renderer().OutputWidth();
    for (int tick = 0; tick < 3; ++tick) {
        d->Wait(0.05);  // the clock's hundredths move
        ASSERT_TRUE(app.engine().presentNeeded());
        const auto& region = app.engine().lastRedrawRegion();
        ASSERT_TRUE(region.has_value()) << "the whole screen was drawn again";
        EXPECT_GT(region->w * region->h, 0);
        EXPECT_LT(region->w * region->h, w * app.renderer().OutputHeight() / 10) << region->x << "," << region->y << " " << region->w << "x" << region->h;
        std::vector<uint8_t> partial = app.renderer().ReadPixels();
        app.engine().RenderNow();
        EXPECT_EQ(app.renderer().ReadPixels(), partial);
    }
    app.engine().renderEnabled = false;
}

// Pellow's answers below the view are left out until they scroll in: each frame of a
// scroll down the whole list and back, and of its coasting, equals a whole redraw.
TEST_F(PartialRedrawTest, PellowsAnswersScrollInAsAWholeRedrawDrawsThem) {
    Run();
    ChooseFor("Game2SceneGame");
    d->LoadScene("Game2SceneGame");
    d->Wait(3.0);
    auto& app = d->app();
    app.engine().renderEnabled = true;
    app.engine().RenderNow();
    auto same = [&](const std::string& when) {
        std::vector<uint8_t> seen = app.renderer().ReadPixels();
        orv::GameObject::NoteHierarchyChange();  // nothing of it is kept from before
        app.engine().RenderNow();
        EXPECT_TRUE(seen == app.renderer().ReadPixels()) << when;
    };
    auto* list = orv::GameObject::FindObjectOfType<orv::ScrollRect>();
    ASSERT_NE(list, nullptr);
    float lowest = 1.0f;
    d->Move(360.0f, 1000.0f);  // over the answers
    for (float wheel : {-2.0f, -5.0f, -10.0f, -20.0f, -40.0f, -40.0f, 15.0f, 200.0f}) {
        d->Wheel(wheel);
        same("wheel " + std::to_string(wheel));
        for (int f = 0; f < 4; ++f) {
            d->Frames(2);
            same("coasting after " + std::to_string(wheel));
        }
        lowest = std::min(lowest, list->verticalNormalizedPosition());
    }
    EXPECT_LT(lowest, 0.01f) << "the list's end was reached";
    EXPECT_GT(list->verticalNormalizedPosition(), 0.99f) << "and its top again";
    app.engine().renderEnabled = false;
}

}  // namespace
}  // namespace orv::test
