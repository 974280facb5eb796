// SPDX-License-Identifier: MIT
#include "tests/shell/ShellTest.h"
#include "tests/support/TextReview.h"
#include "shell/ads/InterstitialGame.h"

namespace orv::test {

class ShellScreens : public ShellAppTest {};

// Pictures of the shell's screens for review, in every language (they land in the build
// folder); `make screenshots` runs them, the test suite does not.
TEST_F(ShellScreens, ScreenshotsInAllLanguages) {
    for (const char* lang : {"en", "de", "ru"}) {
        Start(lang);
        d->LoadScene("MainScene");
        d->Wait(1.0);
        std::string l = lang;
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("main_" + l + ".png")));
        d->Wait(0.5);  // no quick triple tap
        d->Click("ButtonSettings");
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("settings_" + l + ".png")));
        if (l == "en") {
            d->Wait(0.5);
            d->Click("GOControllerSettings/ButtonMusic");
            EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("settings_track2.png")));
            d->Wait(0.5);
            d->Click("GOControllerSettings/ButtonMusic");
            d->Wait(0.5);
            d->Click("GOControllerSettings/ButtonSounds");
            EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("settings_silent.png")));
        }
        d->Wait(0.5);  // no quick triple tap
        d->Click("GOControllerSettings/ButtonClose");
        d->Wait(0.5);  // no quick triple tap
        d->Click("ButtonMoreGames");
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("moregames_" + l + ".png")));
        d->Wait(0.5);  // no quick triple tap
        d->Click("GOControllerMoreGames/ButtonClose");
        d->Wait(0.5);  // no quick triple tap
        d->Click("ButtonGame2");
        d->Frames(2);
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("levels_game2_" + l + ".png")));
        if (auto* ad = InterstitialGame::Find()) ad->ShowInterstitialAd();
        d->Frames(1);
        EXPECT_TRUE(orv::test::ReviewShot(*d, OutputPath("advert_" + l + ".png")));
    }
}

}  // namespace orv::test
