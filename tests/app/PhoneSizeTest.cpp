// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <vector>

#include "AppTest.h"
#include "game3/model/Game3LevelDataService.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/ui/Style.h"

namespace orv::test {
namespace {

using namespace orv;

// A small phone: 360 x 640 pixels, half the canvas. Below 12 px a text is hard to read at
// arm's length, and a target under 44 px is missed by a finger.
constexpr int kPhoneWidth = 360, kPhoneHeight = 640;
// Limits are in output pixels, not canvas units: at half scale 12 px are 24 units and a 44 px
// target is 88 units.
constexpr int kSmallestTextPx = 12;
// Play screens are read at a glance while playing, panels on them included.
constexpr int kSmallestPlayTextPx = 14;
constexpr float kSmallestTargetPx = 44.0f;

// The tests bring the app to one stop after another and call ExpectReadable at each. The checks
// there do not abort, so one run reports every text and button that is too small.
class PhoneSize : public AppTest {
protected:
    // The output size has to be set before Run, which starts the app.
    void Start(const std::string& lang, const std::string& ads = "empty") {
        outputWidth = kPhoneWidth;
        outputHeight = kPhoneHeight;
        Run(lang, ads);
    }

    // Every text the screen shows, and every button it takes a tap on, as drawn now.
    void ExpectReadable(const std::string& stop) {
        SCOPED_TRACE(stop);
        const std::string scene = d->Scene();
        // The limit follows the loaded scene, so a panel opened over a play screen is held to 14
        // px as well.
        const int smallest = scene == "Game1SceneGame" || scene == "Game2SceneGame" || scene == "Game3SceneGame"
                                 ? kSmallestPlayTextPx : kSmallestTextPx;
        // Draws first, so that the sizes read below belong to the present state of the screen and
        // language.
        d->app().engine().RenderNow();
        // 360 / 720 = 0.5 output pixels for each canvas unit.
        const float pxPerUnit = static_cast<float>(kPhoneWidth) / 720.0f;
        int texts = 0;
        for (Text* t : GameObject::FindObjectsOfType<Text>(false)) {
            // Empty texts and those whose colour times tint is fully transparent show nothing, so
            // their size does not matter.
            if (t->text().empty() || (t->color * t->tint).a <= 0.0f) continue;
            ++texts;
            EXPECT_GE(t->shownPixelSize(), smallest) << t->gameObject()->Path() << " \"" << t->text() << "\"";
        }
        // Without this a blank screen would pass, as the loop would have nothing to check.
        EXPECT_GT(texts, 0);
        for (Button* b : GameObject::FindObjectsOfType<Button>(false)) {
            if (!b->interactable()) continue;
            glm::vec2 k[4];
            b->gameObject()->rect()->WorldCorners(k);
            // Takes the upright box around the four corners and turns it into pixels. A button of
            // 100 x 80 units is 50 x 40 px and fails, because its shorter side is under 44.
            const glm::vec2 size = (glm::max(glm::max(k[0], k[1]), glm::max(k[2], k[3])) -
                                    glm::min(glm::min(k[0], k[1]), glm::min(k[2], k[3]))) * pxPerUnit;
            EXPECT_GE(std::min(size.x, size.y), kSmallestTargetPx)
                << b->gameObject()->Path() << " is " << size.x << " x " << size.y << " px";
        }
    }
    // Closes the advert again so that the walk can go on. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void Advert(const std::string& stop) {
        auto* ad = InterstitialGame::Find();
        ASSERT_NE(ad, nullptr);
        ad->ShowInterstitialAd();
        d->Frames(1);
        ASSERT_NE(d->Find("AdvertClose"), nullptr);
        ExpectReadable(stop);
        d->Click("AdvertClose");
        d->Frames(1);
    }
    // Works out the index on each call, so it stays correct when the question changes.
    int PellowWrong() { return Pellow()->RightAnswerIndex() == 0 ? 1 : 0; }
};

// The menu, the three games' lists, play screens and every panel of them, in the three
// languages, on a small phone.
TEST_F(PhoneSize, EveryScreenReadsAndTakesAFinger) {
    for (const char* lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        // This run uses the "instant" adverts for the advert card; the Start further down begins
        // again with the default mode for the other screens.
        Start(lang, "instant");
        d->LoadScene("MainScene");
        d->Wait(0.5);  // no quick triple tap
        ExpectReadable("menu");
        for (const char* panel : {"ButtonSettings", "ButtonMoreGames"}) {
            d->Click(panel);
            ExpectReadable(panel);
            d->Key("Escape");
            d->Wait(0.5);
        }
        // With no panel open, Escape on the menu brings up the exit question, and the next Escape
        // puts it away.
        d->Key("Escape");
        ExpectReadable("exit question");
        d->Key("Escape");
        d->Wait(0.5);
        d->Click("ButtonGame2");
        d->Frames(2);
        Advert("advert card");

        Start(lang);
        d->LoadScene("Game1SceneLevels");
        d->Frames(2);
        ExpectReadable("Tressly list");
        d->Click("ButtonHowToPlay");
        ExpectReadable("Tressly rules");
        d->Click("GOControllerGameRules/ButtonClose");
        auto* tasks = GameObject::FindObjectOfType<game1::Game1LevelsController>(true);
        TapObject(tasks->ButtonOfTask(3)->gameObject());
        ExpectReadable("Tressly open by advert");
        d->Click("GOControllerOpenLevelByAd/ButtonClose");
        // Leaves a solved task on the screen, which the restart and solution panels below are
        // opened from.
        SolveTresslyTask1();
        ExpectReadable("Tressly solved");
        d->Click("ButtonErase");
        ExpectReadable("Tressly restart");
        d->Click("GOControllerRestartGame/ButtonClose");
        d->Click("ButtonSolution");
        ExpectReadable("Tressly solution");

        d->LoadScene("Game2SceneLevels");
        d->Frames(2);
        ExpectReadable("Pellow list");
        d->Click("ButtonHowToPlay");
        ExpectReadable("Pellow rules");
        d->Click("GOControllerGameRules/ButtonClose");
        d->Click("ButtonLevel5");
        ExpectReadable("Pellow open by advert");
        d->Click("GOControllerOpenLevelByAd/ButtonClose");
        PlayPellowToTheLastAnswer(1);
        d->Wait(1.1);
        ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
        ExpectReadable("Pellow won");
        auto& pellow = GameContext::Instance().Game2Context();
        // The index counts from 0, so this is the seventh entry. It has to be set before the scene
        // loads.
        pellow.CurrentLevel = game2::Game2LevelsService().GetLevels(pellow).at(6);  // three errors allowed
        d->LoadScene("Game2SceneGame");
        PellowAnswer(PellowWrong());
        PellowAnswer(PellowWrong());
        ExpectReadable("Pellow wrong answer");
        // One error is already made, and the loop adds two more: three in all, which ends the game
        // and shows the lost panel.
        for (int e = 1; e < 3; ++e) {
            d->Wait(1.0);
            PellowAnswer(PellowWrong());
            PellowAnswer(PellowWrong());
        }
        d->Wait(1.1);
        ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
        ExpectReadable("Pellow lost");

        d->LoadScene("Game3SceneLevels");
        d->Frames(2);
        ExpectReadable("Zumbit list");
        for (const char* panel : {"ButtonHowToPlay", "ButtonSettings", "PanelUp/ButtonSupport"}) {
            d->Click(panel);
            ExpectReadable(panel);
            d->Key("Escape");
            d->Frames(1);
        }
        auto* levels = GameObject::FindObjectOfType<game3::Game3LevelsController>(true);
        TapObject(levels->ButtonOfLevel(4)->gameObject());
        ExpectReadable("Zumbit open by advert");
        d->Click("GOControllerOpenLevelByAd/ButtonClose");
        OpenZumbitLevel(1);
        ExpectReadable("Zumbit before start");
        d->Click("ButtonStartGame");
        d->Wait(0.5);
        ExpectReadable("Zumbit move card");
        ZumbitAnswer(false);
        d->Wait(2.7);
        ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
        ExpectReadable("Zumbit game over");
        OpenZumbitLevel(1);
        // Two solved rounds before the mistake make this the new best result, unlike the game
        // above, which failed in its first round.
        ZumbitSolve(2);
        ZumbitAnswer(false);
        d->Wait(2.7);
        ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
        ExpectReadable("Zumbit new best result");
        // Marks the level open first, so that opening it leads to the board. Seven columns on 360
        // px leave at most about 51 px a cell, close to the 44 px limit.
        game3::Game3LevelDataService().SaveLevelDataIsOpen(6);
        OpenZumbitLevel(6);
        ZumbitPlayMoves();
        ExpectReadable("Zumbit 7 x 7 answer");
    }
}

// The end panels of Pellow and Zumbit: the same way on looks the same in both (Next Level
// green, To Menu soft), and Play Again wears its game's colour, as on the menu.
TEST_F(PhoneSize, EndPanelButtonsLookAlikeInBothGames) {
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. A missing
    // shape is reported and gives the clear colour, so nothing dereferences null.
    auto face = [&](const std::string& path) {
        auto* shape = d->Require(path)->GetComponent<style::RoundedShape>();
        EXPECT_NE(shape, nullptr) << path;
        return shape ? shape->face : Color::Clear();
    };
    Start("en");
    d->LoadScene("MainScene");
    // Read while the menu is loaded and kept as values, since the games replace this scene.
    const Color pellowColour = face("ButtonGame2"), zumbitColour = face("ButtonGame3");
    PlayPellowToTheLastAnswer(1);
    d->Wait(1.1);
    ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
    const Color pellowNext = face("ButtonEndGameNextLevel"), pellowMenu = face("Panel/ButtonEndGameToMenu");
    EXPECT_EQ(face("Panel/ButtonEndGamePlayAgain"), pellowColour);

    OpenZumbitLevel(1);
    // Six solved rounds and one more right answer finish the level, so the panel offers Next
    // Level.
    ZumbitSolve(6);
    ZumbitAnswer(true);
    d->Wait(2.7);
    ASSERT_TRUE(d->Visible("ButtonEndGameNextLevel"));
    EXPECT_EQ(face("ButtonEndGameNextLevel"), pellowNext);
    EXPECT_EQ(face("PanelEndGameOverlay/Panel/ButtonEndGameToMenu"), pellowMenu);
    EXPECT_EQ(face("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain"), zumbitColour);
}

}  // namespace
}  // namespace orv::test
