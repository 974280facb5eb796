// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ShellTest.h"
#include "game1/model/Game1Context.h"
#include "game2/model/Game2Context.h"
#include "game3/model/Game3Context.h"
#include "platform/core/Engine.h"
#include "platform/services/Files.h"
#include "platform/services/Os.h"
#include "shell/AppSettings.h"
#include "shell/GameContext.h"

namespace orv::test {
namespace {

// Checks the object that keeps the per-game contexts, changes scenes, opens pages and ends the
// app. The fixture tests start the app and load the menu before they use the shared instance. A
// scene change is only requested by the call and happens in the next frame, so a frame is run
// before the new scene is checked. The plain tests need no app: they set the asset folder and look
// at the configured pages and at what Os::OpenUrl accepts.
class GameContextTest : public ShellAppTest {};

TEST_F(GameContextTest, PerGameContextsAreMadeOnceAndSurviveSceneLoads) {
    Start();
    d->LoadScene("MainScene");
    auto& ctx = GameContext::Instance();
    EXPECT_EQ(&ctx, &GameContext::Instance());
    auto* c1 = &ctx.Game1Context();
    auto* c2 = &ctx.Game2Context();
    auto* c3 = &ctx.Game3Context();
    // Leaves marks in two of the contexts. An equal address alone would not show that the contents
    // lasted, so the marks are read back after the three scene changes.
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
    // The menu stands last because the loop expects the current scene to differ from the target
    // before the frame runs. The test starts in MainScene, so that entry would fail if it came
    // first.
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
    ctx.OpenGame1HelpPage();
    ctx.OpenSoundCredits();
    // Stops the test on a wrong count, as the next lines index the list. The order of the entries
    // is the order of the calls above.
    ASSERT_EQ(Os::OpenedUrls().size(), 3u);
    EXPECT_EQ(Os::OpenedUrls()[0], "file://" + Files::AssetPath(AppSettings::kMakerWebPage));
    EXPECT_EQ(Os::OpenedUrls()[1], "file://" + Files::AssetPath(AppSettings::kGame1HelpPage));
    EXPECT_EQ(Os::OpenedUrls()[2], "file://" + Files::AssetPath(AppSettings::kSoundCreditsPage));
    EXPECT_EQ(d->Find("GONotice"), nullptr);
    // Looked at before ExitApp, so that the quit request can only come from that call and not from
    // opening the pages.
    EXPECT_FALSE(Os::QuitRequested());
    ctx.ExitApp();
    EXPECT_TRUE(Os::QuitRequested());
}

TEST(GameContext, ConfiguredAddressesAreOurOwnPages) {
    // No fixture starts the app here, so the asset folder has to be set before AssetPath can lead
    // to the real files.
    Files::SetAssetDir(ORVALIS_ASSET_DIR_BUILD);
    for (const char* page : {AppSettings::kMakerWebPage, AppSettings::kGame1HelpPage, AppSettings::kSoundCreditsPage}) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the path begins with "pages/".
        EXPECT_EQ(std::string(page).rfind("pages/", 0), 0u) << page;
        EXPECT_TRUE(Files::Exists(Files::AssetPath(page))) << page;
    }
    EXPECT_STRNE(AppSettings::kBannerAdUnitId, AppSettings::kInterstitialAdUnitId);
}

// Only web addresses and existing files inside the asset folder are opened.
TEST(GameContext, TheUrlOpenerTakesOnlyWebAddressesAndOurOwnPages) {
    Files::SetAssetDir(ORVALIS_ASSET_DIR_BUILD);
    const std::string own = "file://" + Files::AssetPath("pages/about.html");
    const struct {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://example.org/", true},
        {own, true},
        {"file://" + Files::AssetPath("pages/../pages/credits.html"), true},
        {"file://" + Files::AssetPath("pages/missing.html"), false},
        {"file://" + Files::AssetPath("../CMakeLists.txt"), false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"FILE://" + Files::AssetPath("pages/about.html"), false},
        {"", false},
    };
    // The path with ".." to credits.html is accepted because it ends inside the asset folder,
    // while the one to CMakeLists.txt leads out of it. A missing page is refused, and so is an
    // existing one when the scheme is in capitals.
    for (const auto& c : cases) EXPECT_EQ(Os::OpenUrl(c.url), c.opens) << c.url;
}

// A page that cannot be opened is said on the screen.
TEST_F(GameContextTest, APageThatCannotBeOpenedIsSaid) {
    Start();
    d->LoadScene("MainScene");
    // Makes every attempt to open a page fail, whatever the machine running the test could do.
    Os::SetOpenUrlHandler([](const std::string&) { return false; });
    EXPECT_FALSE(GameContext::OpenAppPage(AppSettings::kMakerWebPage));
    // The handler is not tied to this test's objects, so it is taken out again before the checks,
    // which may end the test early.
    Os::SetOpenUrlHandler(nullptr);
    d->Frames(1);
    EXPECT_TRUE(d->Visible("GONotice/PanelNotice"));
    EXPECT_EQ(d->TextOf("GONotice/PanelNotice/TextNotice"), "The page could not be opened.");
    // Only the end is checked: the notice is gone after six seconds, however long it was up within
    // them.
    d->Wait(6.0);
    EXPECT_EQ(d->Find("GONotice"), nullptr);
}

}  // namespace
}  // namespace orv::test
