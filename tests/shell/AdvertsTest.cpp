// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/core/Engine.h"
#include "platform/services/Ads.h"
#include "platform/core/Log.h"
#include "shell/ads/BannerGame.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/scenes/SceneKit.h"
#include "shell/ui/Style.h"

namespace orv::test {
namespace {

// A screen with both advert components, and one without any to leave to.
void RegisterAdScenes() {
    RegisterShellScenes();
    Engine::RegisterScene("AdTestScene", [] {
        style::MakeScreen();
        scenes::AddAdverts(true, true);
    });
    Engine::RegisterScene("AdTestEmpty", [] { style::MakeScreen(); });
}

// Start launches the app with the given advert mode, then clears the log before loading the test
// scene, so Errors covers what happens from that scene on. The accessors look the components up
// anew on each call, so no pointer outlives a scene change.
class AdvertsTest : public ShellAppTest {
protected:
    AdvertsTest() : ShellAppTest(&RegisterAdScenes) {}
    void Start(const std::string& mode) {
        Run("en", mode);
        Log::ClearRecent();
        d->LoadScene("AdTestScene");
    }
    BannerGame* banner() { return GameObject::FindObjectOfType<BannerGame>(true); }
    InterstitialGame* full() { return InterstitialGame::Find(); }
    // Gives 0 while the component or its view does not exist yet, so a test can poll it from the
    // first frame.
    int BannerLoads() { return banner() && banner()->bannerView ? banner()->bannerView->loads() : 0; }
    double Now() { return d->app().engine().timeD(); }
    // Steps single frames until engine time reaches t. The small tolerance prevents one frame too
    // many when the summed frame times end a hair below t.
    void WaitUntil(double t) {
        while (Now() < t - 1e-9) d->Frames(1);
    }
    // Recent lines carry their level as a leading letter. This keeps those starting with "E " and
    // cuts the two characters off, so tests can compare the bare message.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : Log::Recent())
            if (l.rfind("E ", 0) == 0) out.push_back(l.substr(2));
        return out;
    }
    // Asks for the object on the canvas, so it tells what the player sees and not what the
    // component holds.
    bool BannerShown() { return d->Find("AdvertCanvas/AdvertBanner") != nullptr; }
};

TEST_F(AdvertsTest, BannerReloadsEveryHundredSecondsAndAfterAFailedReload) {
    Start("instant");
    while (BannerLoads() == 0) d->Frames(1);
    // The reload times are measured from this first load. Each is checked 0.1 s before and after
    // it is due, because time moves in whole frames.
    double created = Now();
    d->Frames(2);
    EXPECT_TRUE(BannerShown());
    WaitUntil(created + 99.9);
    EXPECT_EQ(BannerLoads(), 1);
    WaitUntil(created + 100.1);
    EXPECT_EQ(BannerLoads(), 2);
    // A reload that fails is logged once; the next one still comes 100 s later.
    ads::MobileAds::SetMode(ads::Mode::Failing);
    // The reload due at 200 s fails, so the count stays at 2 and one error appears. The one at 300
    // s succeeds and makes it 3.
    WaitUntil(created + 200.1);
    EXPECT_EQ(BannerLoads(), 2);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "[MobileAds BannerGame.RequestNewBanner] Advertising service unavailable (load banner)");
    ads::MobileAds::SetMode(ads::Mode::Instant);
    WaitUntil(created + 299.9);
    EXPECT_EQ(BannerLoads(), 2);
    WaitUntil(created + 300.1);
    EXPECT_EQ(BannerLoads(), 3);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(AdvertsTest, LeavingTheSceneStopsReloadsAndRemovesTheBanner) {
    Start("instant");
    d->Frames(3);
    ASSERT_TRUE(BannerShown());
    d->LoadScene("AdTestEmpty");
    d->Frames(1);
    EXPECT_FALSE(BannerShown());
    // Longer than the 100 s between reloads, so a timer left running would have fired by now.
    d->Wait(120.0);
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AdvertsTest, LeavingBeforeTheServiceIsReadyCreatesNothingLater) {
    Start("slow");  // initialises after 1 s
    // Leaves halfway through the initialisation, when the request is under way and no advert
    // exists.
    d->Wait(0.5);
    d->LoadScene("AdTestEmpty");
    d->Wait(10.0);
    EXPECT_FALSE(BannerShown());
    EXPECT_FALSE(ads::MobileAds::IsShowingFullScreen());
    // No timer may be left waiting on the canvas, or it could still act after the scene has gone.
    EXPECT_EQ(d->Describe("AdvertCanvas").find("timers=0") != std::string::npos, true);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AdvertsTest, FullScreenRequestsShowOnlyALoadedAdvert) {
    Start("slow");  // initialises after 1 s, loads 5 s later
    full()->ShowInterstitialAd();  // not even created yet
    // At 3 s the service has been ready for 2 s, so the advert object exists but still has about 3
    // s of loading ahead.
    d->Wait(3.0);
    ASSERT_NE(full()->interstitial, nullptr);
    full()->ShowInterstitialAd();  // created, still loading
    d->Frames(1);
    EXPECT_EQ(d->TakeAdverts(), 0);
    // Brings the time to just over 7 s, past the end of loading at about 6 s.
    d->Wait(4.0);
    full()->ShowInterstitialAd();
    d->Frames(1);
    // TakeAdverts counts from its previous call, so the later checks start from zero again.
    EXPECT_EQ(d->TakeAdverts(), 1);
    EXPECT_TRUE(ads::MobileAds::IsShowingFullScreen());
    // The player closes it; the next one is loading, so a request right away shows nothing
    // and is not remembered.
    d->Click("AdvertCanvas/AdvertClose");
    EXPECT_FALSE(ads::MobileAds::IsShowingFullScreen());
    full()->ShowInterstitialAd();
    // The next advert needs 5 s and has loaded by now. If the early request had been remembered,
    // it would show here.
    d->Wait(6.0);
    EXPECT_EQ(d->TakeAdverts(), 0);
    full()->ShowInterstitialAd();
    d->Frames(1);
    EXPECT_EQ(d->TakeAdverts(), 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AdvertsTest, TheAdvertPromotesOneOfOurGamesInThePlayersLanguage) {
    // Builds the driver by hand instead of calling Start, because the language is set through its
    // options.
    SceneDriver::SetAppSetup(&RegisterAdScenes);
    SceneDriver::Options o;
    o.lang = "de";
    d = std::make_unique<SceneDriver>(o);
    d->LoadScene("AdTestScene");
    d->Frames(3);
    full()->ShowInterstitialAd();
    d->Frames(1);
    std::string title = d->TextOf("AdvertCanvas/AdvertTitle");
    // Any of the three games may be chosen, so the test accepts each title, and below it a German
    // word from each text.
    EXPECT_TRUE(title == "Tressly" || title == "Pellow" || title == "Zumbit") << title;
    std::string line = d->TextOf("AdvertCanvas/AdvertCard/AdvertText");
    EXPECT_TRUE(line.find("Fenster") != std::string::npos || line.find("Fliege") != std::string::npos ||
                line.find("Drahtfigur") != std::string::npos)
        << line;
}

TEST_F(AdvertsTest, AFailingServiceIsLoggedPerStepAndNeverReachesTheScreen) {
    Start("failing");
    d->Frames(5);
    full()->ShowInterstitialAd();
    d->LoadScene("AdTestEmpty");
    // One line for each component's failed start. The full-screen request and the scene change add
    // nothing, as there is no advert to show or destroy.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[MobileAds BannerGame.Start] Advertising service unavailable (initialise)",
                            "[MobileAds InterstitialGame.Start] Advertising service unavailable (initialise)",
                        }));
    EXPECT_EQ(d->Find("AdvertCanvas"), nullptr);
    EXPECT_EQ(d->TakeAdverts(), 0);
}

TEST_F(AdvertsTest, ServiceFailingAfterTheAdvertsExistIsLoggedAtEachStep) {
    Start("instant");
    d->Frames(3);
    full()->ShowInterstitialAd();
    d->Frames(1);
    ASSERT_TRUE(ads::MobileAds::IsShowingFullScreen());
    // Switched only after both adverts exist, so the failures come from later steps and not from
    // initialising.
    ads::MobileAds::SetMode(ads::Mode::Failing);
    d->Click("AdvertCanvas/AdvertClose");  // the next load fails
    full()->ShowInterstitialAd();          // the loaded query fails
    d->LoadScene("AdTestEmpty");           // both destroys fail
    // The errors stand in the order of the steps above: closing, showing, then leaving the scene,
    // where the banner goes before the full-screen advert.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[MobileAds InterstitialGame.HandleOnAdClosed] Advertising service unavailable (load interstitial)",
                            "[MobileAds InterstitialGame.ShowInterstitialAd] Advertising service unavailable (query interstitial)",
                            "[MobileAds BannerGame.OnDestroy] Advertising service unavailable (destroy banner)",
                            "[MobileAds InterstitialGame.OnDestroy] Advertising service unavailable (destroy interstitial)",
                        }));
    // Failing to destroy the adverts must not stop the scene change.
    EXPECT_EQ(d->Scene(), "AdTestEmpty");
}

TEST_F(AdvertsTest, AnEmptyServiceShowsNothingAndLogsNothing) {
    Start("empty");
    d->Wait(1.0);
    full()->ShowInterstitialAd();
    d->Frames(1);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(d->TakeAdverts(), 0);
    // The load was requested and counted, yet it brought no advert; that is not treated as an
    // error.
    EXPECT_EQ(BannerLoads(), 1);
    EXPECT_TRUE(Errors().empty());
}

// Uses the default setup, so these are the shell's own screens and not the two test scenes.
class AdvertScenes : public ShellAppTest {};

TEST_F(AdvertScenes, ScreensThatAskForAdvertsCarryExactlyOneFullScreenComponent) {
    Start();
    for (const char* scene : {"Game1SceneLevels", "Game1SceneGame", "Game2SceneLevels", "Game2SceneGame",
                              "Game3SceneLevels", "Game3SceneGame"}) {
        d->LoadScene(scene);
        EXPECT_EQ(GameObject::FindObjectsOfType<InterstitialGame>(true).size(), 1u) << scene;
    }
    // The main screen has a banner but no full-screen advert.
    d->LoadScene("MainScene");
    EXPECT_EQ(GameObject::FindObjectsOfType<InterstitialGame>(true).size(), 0u);
    EXPECT_EQ(GameObject::FindObjectsOfType<BannerGame>(true).size(), 1u);
}

}  // namespace
}  // namespace orv::test
