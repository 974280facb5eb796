#include <gtest/gtest.h>

#include "ShellTest.h"
#include "game1/model/Game1Context.h"
#include "game2/model/Game2Context.h"
#include "game3/model/Game3Context.h"
#include "platform/core/Engine.h"
#include "platform/services/Os.h"
#include "shell/AppSettings.h"
#include "shell/GameContext.h"

namespace orv::test {
namespace {

class GameContextTest : public ShellAppTest {};

TEST_F(GameContextTest, PerGameContextsAreMadeOnceAndSurviveSceneLoads) {
    Start();
    d->LoadScene("MainScene");
    auto& ctx = GameContext::Instance();
    EXPECT_EQ(&ctx, &GameContext::Instance());
    auto* c1 = &ctx.Game1Context();
    auto* c2 = &ctx.Game2Context();
    auto* c3 = &ctx.Game3Context();
    c3->ListOfOpenedByAdsLevels.push_back(4);
    c2->KeepLevelAsOpenedInTheSession("Level 7");
    ctx.LoadSceneGame3Levels();
    d->Frames(1);
    ctx.LoadSceneMain();
    d->Frames(1);
    ctx.LoadSceneGame2Levels();
    d->Frames(1);
    EXPECT_EQ(&ctx.Game1Context(), c1);
    EXPECT_EQ(&ctx.Game2Context(), c2);
    EXPECT_EQ(&ctx.Game3Context(), c3);
    EXPECT_TRUE(ctx.Game3Context().IsOpenedByAds(4));
    EXPECT_TRUE(ctx.Game2Context().IsLevelOpenedInTheSession("Level 7"));
}

TEST_F(GameContextTest, EachLoadOperationLoadsItsSceneAtTheEndOfTheFrame) {
    Start();
    d->LoadScene("MainScene");
    auto& ctx = GameContext::Instance();
    const std::pair<void (GameContext::*)(), const char*> cases[] = {
        {&GameContext::LoadSceneGame1Levels, "Game1SceneLevels"}, {&GameContext::LoadSceneGame1, "Game1SceneGame"},
        {&GameContext::LoadSceneGame2Levels, "Game2SceneLevels"}, {&GameContext::LoadSceneGame2, "Game2SceneGame"},
        {&GameContext::LoadSceneGame3Levels, "Game3SceneLevels"}, {&GameContext::LoadSceneGame3, "Game3SceneGame"},
        {&GameContext::LoadSceneMain, "MainScene"},
    };
    for (auto [op, scene] : cases) {
        (ctx.*op)();
        EXPECT_NE(d->Scene(), scene);  // not yet: callers finish their handler first
        d->Frames(1);
        EXPECT_EQ(d->Scene(), scene);
        // Every screen has its title bar.
        EXPECT_NE(d->Find("PanelUp/TextGameTitle"), nullptr) << scene;
    }
}

TEST_F(GameContextTest, OutsidePagesAndExit) {
    Start();
    d->LoadScene("MainScene");
    auto& ctx = GameContext::Instance();
    ctx.OpenWebPageMaker();
    ctx.OpenYoutubeGame1Help();
    ASSERT_EQ(Os::OpenedUrls().size(), 2u);
    EXPECT_EQ(Os::OpenedUrls()[0], AppSettings::kMakerWebPage);
    EXPECT_EQ(Os::OpenedUrls()[1], AppSettings::kGame1HelpVideo);
    EXPECT_FALSE(Os::QuitRequested());
    ctx.ExitApp();
    EXPECT_TRUE(Os::QuitRequested());
}

TEST(GameContext, ConfiguredAddressesAreOurOwnWebPages) {
    for (const char* url : {AppSettings::kMakerWebPage, AppSettings::kGame1HelpVideo, AppSettings::kSoundLibraryUrl})
        EXPECT_EQ(std::string(url).rfind("https://orvalis.example.org/", 0), 0u) << url;
    EXPECT_STRNE(AppSettings::kBannerAdUnitId, AppSettings::kInterstitialAdUnitId);
}

}  // namespace
}  // namespace orv::test
