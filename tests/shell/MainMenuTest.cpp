// SPDX-License-Identifier: MIT
#include <array>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/core/Engine.h"
#include "platform/services/Ads.h"
#include "platform/services/Os.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "shell/ResMngr.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/menu/MainController.h"

namespace orv::test {
namespace {

using Sounds = std::vector<std::string>;

// Drives the main menu as a player would, with clicks, taps and keys, and checks captions, sounds,
// panels, scenes and the quit request. Tests begin with Open, which brings up the menu in a
// language and clears the sound record. Time matters throughout: presses less than 0.4 s apart
// count towards a language switch, so tests about other things wait half a second between clicks.
// Tests about the switch place their taps by the engine's clock through TapAt and Now. Taking the
// sounds empties the record, so each check covers only what happened since the last one.
class MainMenuTest : public ShellAppTest {
protected:
    // The language tests call this once per language within one test. The sounds are dropped last,
    // so nothing from the start or the wait reaches the first check.
    void Open(const std::string& lang = "en") {
        Start(lang);
        d->LoadScene("MainScene");
        // Presses in the first 0.4 s of a run count as quick ones; start after that.
        d->Wait(1.0);
        d->TakeSounds();
    }
    // A press on the empty background once the engine's clock reaches t.
    void TapAt(double t) {
        while (d->app().engine().timeD() + 1.0 / 60.0 < t - 1e-9) d->Frames(1);
        // The loop above stops one 60 Hz frame short of t, so the next frame is the first to reach
        // it; the 1e-9 absorbs rounding. If t has already passed, no frame is run and the tap
        // comes at once.
        d->Tap(360, 1140);
    }
    double Now() { return d->app().engine().timeD(); }
    // Joins the six captions into one string, so a single comparison covers them and a failure
    // shows them together. Each caption is followed by a bar, which is why the expected strings
    // end in one.
    std::string Captions() {
        std::string s;
        for (const char* b : {"ButtonGame1", "ButtonGame2", "ButtonGame3", "ButtonMoreGames", "ButtonSettings", "ButtonExit"})
            s += d->TextOf(b) + "|";
        return s;
    }
};

TEST_F(MainMenuTest, TextsInEachLanguage) {
    struct Case { const char* lang; const char* captions; const char* settingsTitle; };
    // French has no captions of its own here, and its row expects the English ones.
    const Case cases[] = {
        {"en", "Tressly|Pellow|Zumbit|More Games|Settings|Exit Game|", "Settings"},
        {"de", "Tressly|Pellow|Zumbit|Mehr Spiele|Einstellungen|Spiel verlassen|", "Einstellungen"},
        {"ru", "Tressly|Pellow|Zumbit|Другие игры|Настройки|Выйти из игры|", "Настройки"},
        {"fr", "Tressly|Pellow|Zumbit|More Games|Settings|Exit Game|", "Settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Open(c.lang);
        EXPECT_EQ(d->TextOf("PanelUp/TextGameTitle"), "Orvalis");
        EXPECT_EQ(Captions(), c.captions);
        EXPECT_EQ(d->TextOf("GOControllerSettings/TextSettingsTitle"), c.settingsTitle);
    }
}

TEST_F(MainMenuTest, GameButtonsPlayClick1AndOpenTheSelectionScreens) {
    const std::pair<const char*, const char*> cases[] = {
        {"ButtonGame1", "Game1SceneLevels"}, {"ButtonGame2", "Game2SceneLevels"}, {"ButtonGame3", "Game3SceneLevels"}};
    Open();
    // Each pass has to end in MainScene, because the next button is looked up there.
    for (auto [button, scene] : cases) {
        d->Click(button);
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"}) << button;
        EXPECT_EQ(d->Scene(), scene);
        // The selection screen's back button returns to the menu with the close sound.
        d->Wait(0.5);
        d->Click("PanelUp/ButtonClose");
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
        EXPECT_EQ(d->Scene(), "MainScene");
        // Longer than the 0.4 s limit, so the next click starts a new count and the language stays
        // as it is.
        d->Wait(0.5);
    }
}

TEST_F(MainMenuTest, MoreGamesShowsTheMessageAndCloseHidesIt) {
    Open("de");
    EXPECT_FALSE(d->Visible("GOControllerMoreGames/PanelBackground"));
    const std::string message =
        "In naher Zukunft planen wir die Veröffentlichung weiterer Spiele zum Thema räumliches Denken.\r\n\r\n"
        "Bleiben Sie auf dem Laufenden für weitere Updates ...";
    // The second round shows that a closed panel opens again with the same message.
    for (int i = 0; i < 2; ++i) {
        d->Click("ButtonMoreGames");
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
        EXPECT_TRUE(d->Visible("GOControllerMoreGames/PanelBackground"));
        EXPECT_EQ(d->TextOf("GOControllerMoreGames/TextMessage"), message);
        d->Wait(0.5);
        d->Click("GOControllerMoreGames/ButtonClose");
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
        EXPECT_FALSE(d->Visible("GOControllerMoreGames/PanelBackground"));
        d->Wait(0.5);
    }
}

TEST_F(MainMenuTest, OpenPanelTakesEveryTapBelowIt) {
    Open();
    d->Click("ButtonSettings");
    // Drops the click that opened the panel, so the empty list below speaks only for the blocked
    // tap.
    d->TakeSounds();
    d->Wait(0.5);
    d->Click("ButtonGame1");  // under the dimmed background
    EXPECT_EQ(d->TakeSounds(), Sounds{});
    EXPECT_EQ(d->Scene(), "MainScene");
    EXPECT_TRUE(d->Visible("GOControllerSettings/PanelBackground"));
}

TEST_F(MainMenuTest, SettingsButtonOpensThePanelAndExitQuits) {
    Open();
    d->Click("ButtonSettings");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_TRUE(d->Visible("GOControllerSettings/PanelBackground"));
    d->Wait(0.5);
    d->Click("GOControllerSettings/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_FALSE(d->Visible("GOControllerSettings/PanelBackground"));
    EXPECT_FALSE(Os::QuitRequested());
    d->Wait(0.5);
    d->Click("ButtonExit");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_TRUE(Os::QuitRequested());
}

TEST_F(MainMenuTest, ThreeQuickTapsSwitchTheLanguageOnce) {
    Open("de");
    // The 0.2 s leave TapAt some frames to run before the first tap, so the gaps between the taps
    // are exact to within a frame.
    double t = Now() + 0.2;
    TapAt(t);
    TapAt(t + 0.3);
    // Two taps are not enough; the switch comes with the third, whose gaps of 0.3 s are both under
    // the limit.
    EXPECT_EQ(d->TextOf("ButtonExit"), "Spiel verlassen");
    TapAt(t + 0.6);
    // The first switch of a run gives English; the menu and its settings panel follow at once.
    EXPECT_EQ(d->TextOf("ButtonExit"), "Exit Game");
    EXPECT_EQ(d->TextOf("GOControllerSettings/ButtonMusic"), "Music");
    EXPECT_EQ(ResMngr::SessionLang(), std::optional<std::string>("en"));
    // A pause of 0.4 s or more starts the count again.
    TapAt(t + 1.1);
    TapAt(t + 1.4);
    // The tap at 1.1 came 0.5 s after the last one and counted as a first tap again. The one at
    // 1.4 was only the second, so the text is still English.
    EXPECT_EQ(d->TextOf("ButtonExit"), "Exit Game");
}

TEST_F(MainMenuTest, ASecondGapOfHalfASecondDoesNotSwitch) {
    Open("de");
    double t = Now() + 0.2;
    TapAt(t);
    TapAt(t + 0.3);
    // The gap before this tap is 0.5 s, so it starts a new count although the first gap was short
    // enough.
    TapAt(t + 0.8);
    EXPECT_EQ(d->TextOf("ButtonExit"), "Spiel verlassen");
    // The session language stays empty until a switch has taken place, even though the app was
    // started in German.
    EXPECT_FALSE(ResMngr::SessionLang().has_value());
}

TEST_F(MainMenuTest, FiveQuickTapsSwitchThreeTimes) {
    Open("en");
    double t = Now() + 0.2;
    // From the third tap on, each quick tap switches, since a switch does not reset the count. The
    // first switch gives English, so in an English menu the third tap changes nothing to be seen;
    // the fourth gives German and the fifth Russian.
    const char* expected[] = {"Exit Game", "Exit Game", "Exit Game", "Spiel verlassen", "Выйти из игры"};
    for (int i = 0; i < 5; ++i) {
        TapAt(t + 0.15 * i);
        EXPECT_EQ(d->TextOf("ButtonExit"), expected[i]) << "after tap " << i + 1;
    }
    EXPECT_EQ(ResMngr::SessionLang(), std::optional<std::string>("ru"));
}

TEST_F(MainMenuTest, QuickPressesOnButtonsCountAndTheButtonsStillAct) {
    Open("ru");
    // There is deliberately no wait between these three clicks, because a pause of 0.4 s would
    // break the count.
    d->Click("ButtonMoreGames");
    d->Click("GOControllerMoreGames/ButtonClose");
    d->Click("ButtonMoreGames");
    EXPECT_EQ(d->TakeSounds(), (Sounds{"Click1", "Click4", "Click1"}));
    EXPECT_TRUE(d->Visible("GOControllerMoreGames/PanelBackground"));
    // Switched to English on the third press; the message written after it is English.
    EXPECT_EQ(d->TextOf("ButtonMoreGames"), "More Games");
    EXPECT_EQ(d->TextOf("GOControllerMoreGames/TextMessage").rfind("In the near future", 0), 0u);
}

TEST_F(MainMenuTest, EscapeClosesTheTopPanelFirstThenAsksBeforeQuitting) {
    Open();
    d->Click("ButtonSettings");
    d->TakeSounds();
    d->Key("Escape");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_FALSE(d->Visible("GOControllerSettings/PanelBackground"));
    EXPECT_FALSE(Os::QuitRequested());
    // With no panel left to close, the same key now brings up the question instead of quitting.
    d->Key("Escape");
    EXPECT_TRUE(d->Visible("GOControllerExitQuestion/PanelBackground"));
    EXPECT_FALSE(Os::QuitRequested());
    d->Key("Return");
    // The record was last emptied after the first Escape, so this single sound also shows that the
    // question came up silently.
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_TRUE(Os::QuitRequested());
}

TEST_F(MainMenuTest, TheExitQuestionInEachLanguage) {
    // Each row holds the language, the question, the caption for yes and the caption for no, in
    // that order.
    const std::array<const char*, 4> cases[] = {
        {"en", "Exit the game?", "Yes", "No"},
        {"de", "Das Spiel beenden?", "Ja", "Nein"},
        {"ru", "Выйти из игры?", "Да", "Нет"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // Starts afresh for each language, so the question left open by the previous pass is not
        // in the way.
        Open(c[0]);
        d->Key("Escape");
        EXPECT_EQ(d->TextOf("GOControllerExitQuestion/TextMessage"), c[1]);
        EXPECT_EQ(d->TextOf("GOControllerExitQuestion/ButtonExitYes"), c[2]);
        EXPECT_EQ(d->TextOf("GOControllerExitQuestion/ButtonClose"), c[3]);
        // Nothing below the question takes a tap while it is up.
        d->Click("ButtonGame1");
        EXPECT_EQ(d->Scene(), "MainScene");
        EXPECT_FALSE(Os::QuitRequested());
    }
}

TEST_F(MainMenuTest, EscapeOnAGameScreenClosesTheAdvertThenGoesBack) {
    Open();
    d->Click("ButtonGame3");
    d->Frames(3);  // the advert service initialises and loads
    auto* ads = InterstitialGame::Find();
    ASSERT_NE(ads, nullptr);
    ads->ShowInterstitialAd();
    d->Frames(1);
    // Stops the test if no advert is up, since the first Escape would then do something else and
    // the checks after it would mean nothing.
    ASSERT_TRUE(ads::MobileAds::IsShowingFullScreen());
    d->TakeSounds();
    // This press is used up by the advert: the scene stays and no sound is played. Only the second
    // press reaches the screen below and goes back.
    d->Key("Escape");
    EXPECT_FALSE(ads::MobileAds::IsShowingFullScreen());
    EXPECT_EQ(d->Scene(), "Game3SceneLevels");
    EXPECT_EQ(d->TakeSounds(), Sounds{});
    d->Key("Escape");
    // The scene changes at the end of a frame, so one has to pass before the scene is checked.
    d->Frames(1);
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_EQ(d->Scene(), "MainScene");
}

TEST_F(MainMenuTest, BackOnAPlayScreenGoesToItsSelectionScreen) {
    const std::pair<const char*, const char*> cases[] = {
        {"Game1SceneGame", "Game1SceneLevels"}, {"Game2SceneGame", "Game2SceneLevels"}, {"Game3SceneGame", "Game3SceneLevels"}};
    Open();
    for (auto [play, levels] : cases) {
        // Loads the play screen directly, without visiting its selection screen, so the way back
        // cannot depend on where the player came from.
        d->LoadScene(play);
        d->Key("Escape");
        d->Frames(1);
        EXPECT_EQ(d->Scene(), levels);
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"}) << play;
    }
}

TEST_F(MainMenuTest, TouchTargetsAreLargeEnoughAndOnTheScreen) {
    Open("ru");
    // The empty first entry measures the menu before anything is clicked; the other entries name a
    // button to click first.
    for (const char* panel : {"", "ButtonSettings", "ButtonMoreGames"}) {
        if (*panel) d->Click(panel);
        // The corners are read right after a possible click, without a frame in between, so the
        // layout is brought up to date here.
        ForceRebuildLayout();
        for (auto* b : GameObject::FindObjectsOfType<Button>()) {
            // Buttons that belong to adverts are not part of the menu and are left out of the size
            // and position rules.
            if (b->gameObject()->IsDescendantOf(d->Find("AdvertCanvas"))) continue;
            glm::vec2 corners[4];
            b->rectTransform()->WorldCorners(corners);
            // The corners run from bottom left over top left and top right to bottom right, so 0
            // to 1 gives the height and 0 to 3 the width.
            float h = corners[1].y - corners[0].y, w = corners[3].x - corners[0].x;
            SCOPED_TRACE(b->gameObject()->Path());
            // The half unit allows for rounding in the layout: a button of 87.6 still passes, one
            // of 87.4 does not.
            EXPECT_GE(h, 88.0f - 0.5f);
            EXPECT_GE(w, 88.0f - 0.5f);
            EXPECT_GE(corners[0].x, 0.0f);
            EXPECT_LE(corners[2].x, 720.0f);
            // Clear of the banner strip along the bottom.
            EXPECT_GE(corners[0].y, 100.0f);
            EXPECT_LE(corners[2].y, 1280.0f);
        }
        d->Key("Escape");
        d->Wait(0.5);
    }
}

}  // namespace
}  // namespace orv::test
