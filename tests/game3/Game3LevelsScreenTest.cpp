// SPDX-License-Identifier: MIT
#include "Game3ScreenTest.h"
#include "game3/model/Game3SettingsService.h"
#include "platform/ui/RectTransform.h"
#include "shell/GameContext.h"
#include "shell/ads/BannerGame.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/ui/BackKeyHandler.h"
#include "shell/ui/Style.h"

namespace orv::game3::test {
namespace {

// Plays the game-3 level list as a user would, with taps, clicks and keys, and reads back texts,
// sounds, scenes and saved data. A test starts the app through OpenList or Run; results that the
// list should show are saved before the scene is loaded, or loaded again. Sounds and adverts
// gather until they are taken, so a test empties them before the action it wants to judge. Scene
// changes are checked after a further frame. The tests cover the list, opening a level by advert,
// the panels, the settings with their presets, and what the shell expects of both scenes.
class Game3LevelsScreen : public Game3ScreenTest {
protected:
    void OpenList(const std::string& lang = "en", const std::string& ads = "empty", const std::string& dir = "") {
        Run(lang, ads, dir);
        d->LoadScene("Game3SceneLevels");
        d->Frames(2);
        // Drops sounds made while starting up, so that a test's first check sees only those of its
        // own actions.
        d->TakeSounds();
    }
    // Looks the entry up on each call instead of keeping a pointer, so tests may load the scene
    // again halfway through.
    orv::GameObject* Entry(int levelNr) const { return Levels()->ButtonOfLevel(levelNr)->gameObject(); }
    // A missing child gives a text that no expectation matches, so the test fails with a readable
    // message instead of reading through null. A child that exists must carry a Text.
    std::string EntryText(int levelNr, const char* child) const {
        orv::GameObject* o = Entry(levelNr)->FindDescendant(child);
        return o ? o->GetComponent<orv::Text>()->text() : "<missing>";
    }
    // The sprite decides the state, and any sprite but the open one counts as closed. The colour
    // must then agree with it, so each call also checks that the two were changed together.
    bool EntryShowsOpen(int levelNr) const {
        auto* img = Entry(levelNr)->FindChild("ImageStatus")->GetComponent<orv::Image>();
        EXPECT_TRUE(img->gameObject()->activeSelf());
        bool open = img->sprite == Levels()->SpriteLevelOpen;
        EXPECT_EQ(img->color, open ? Levels()->ColorLevelOpen : Levels()->ColorLevelClosed);
        return open;
    }
    // A tap at a share (0..1) of the slider's width, on its middle line.
    void TapSlider(const std::string& path, float share) {
        orv::RectTransform* rt = d->Require(path)->rect();
        glm::vec2 c[4];
        d->CenterOf(rt->gameObject());  // lays the screen out
        // The corners are used as 0 bottom left, 1 top left and 3 bottom right: 0 to 3 spans the
        // width, 0 to 1 the height.
        rt->WorldCorners(c);
        float x = c[0].x + (c[3].x - c[0].x) * share;
        float y = (c[0].y + c[1].y) * 0.5f;
        // World y grows upwards while a tap is measured from the top, hence the flip: y 1000 is
        // tapped at 280. This ties the helper to a screen 1280 high.
        d->Tap(x, 1280.0f - y);
    }
};

TEST_F(Game3LevelsScreen, FirstRunListsSixLevelsWithOnlyTheFirstOpen) {
    OpenList();
    EXPECT_EQ(d->TextOf("PanelUp/TextGameTitle"), "Zumbit");
    EXPECT_EQ(d->TextOf("ButtonHowToPlay/Text"), "How to play");
    EXPECT_EQ(d->TextOf("ButtonSettings/Text"), "Settings");
    // Stops here if the count is off, because the loop below looks up entries 1 to 6 without
    // checking that they exist.
    ASSERT_EQ(Levels()->LevelToButtonsDict.size(), 6u);
    for (int nr = 1; nr <= 6; ++nr) {
        SCOPED_TRACE(nr);
        EXPECT_TRUE(Entry(nr)->activeInHierarchy());
        EXPECT_EQ(EntryText(nr, "TextNr"), std::to_string(nr) + ".");
        // The side of the field is the level number plus one, from 2 x 2 for level 1 to 7 x 7 for
        // level 6.
        std::string n = std::to_string(nr + 1);
        EXPECT_EQ(EntryText(nr, "TextFieldSize"), "Field Size: " + n + " x " + n);
        EXPECT_EQ(EntryText(nr, "TextBestResult"), "Best Result: ---");
        EXPECT_EQ(EntryShowsOpen(nr), nr == 1);
    }
    // Left active, the template would show up as one more row without a level behind it.
    EXPECT_FALSE(d->Require("ButtonLevelTemplate")->activeSelf());
    // Room for every entry and two more.
    EXPECT_FLOAT_EQ(d->Require("PanelLevelsContent")->rect()->sizeDelta.y, (136.0f + 10.0f) * 8.0f);
    // The entries lie one below the other, in table order.
    EXPECT_GT(d->CenterOf(Entry(1)).y, d->CenterOf(Entry(2)).y);
    EXPECT_GT(d->CenterOf(Entry(5)).y, d->CenterOf(Entry(6)).y);
}

TEST_F(Game3LevelsScreen, SavedResultsShowInTheList) {
    // Level 1 has 12 points, level 4 one, level 5 three: the noun follows the count.
    struct Case { const char* lang; const char* best; const char* none; const char* size; const char* one; const char* three; };
    // Russian is why three counts are needed: 1, 3 and 12 each take their own form. 12 also ends
    // in 2 but does not follow the rule for 2 to 4, so a rule that looks at the last digit alone
    // would fail here.
    const Case cases[] = {
        {"en", "Best Result: 12 points", "Best Result: ---", "Field Size: 4 x 4", "Best Result: 1 point", "Best Result: 3 points"},
        {"de", "Bestes Ergebnis: 12 Punkte", "Bestes Ergebnis: ---", "Feldgröße: 4 x 4", "Bestes Ergebnis: 1 Punkt",
         "Bestes Ergebnis: 3 Punkte"},
        {"ru", "Лучший результат: 12 очков", "Лучший результат: ---", "Размер поля: 4 x 4", "Лучший результат: 1 очко",
         "Лучший результат: 3 очка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Run(c.lang);
        orv::game3::Game3LevelDataService files;
        // Saved after Run and before LoadScene, so that the list finds these values when it is
        // built.
        files.SaveLevelDataBestResult(1, 12);
        files.SaveLevelDataIsOpen(3);
        files.SaveLevelDataBestResult(4, 1);
        files.SaveLevelDataBestResult(5, 3);
        d->LoadScene("Game3SceneLevels");
        EXPECT_EQ(EntryText(1, "TextBestResult"), c.best);
        EXPECT_EQ(EntryText(4, "TextBestResult"), c.one);
        EXPECT_EQ(EntryText(5, "TextBestResult"), c.three);
        EXPECT_EQ(EntryText(2, "TextBestResult"), c.none);
        EXPECT_EQ(EntryText(3, "TextFieldSize"), c.size);
        EXPECT_TRUE(EntryShowsOpen(1));
        // Level 1 has a result and yet level 2 is closed, while level 3 is open behind it: the
        // list goes by the saved open flag and does not work it out from results or from the order
        // of levels.
        EXPECT_FALSE(EntryShowsOpen(2));
        EXPECT_TRUE(EntryShowsOpen(3));
    }
}

TEST_F(Game3LevelsScreen, AnOpenLevelStartsItsGameAndCloseReturnsToTheMenu) {
    orv::game3::Game3LevelDataService files;
    OpenList();
    files.SaveLevelDataIsOpen(2);
    // Loads the list again because level 2 was opened in the saved data after the first load.
    d->LoadScene("Game3SceneLevels");
    TapObject(Entry(2));
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    auto& context = orv::GameContext::Instance().Game3Context();
    // Has to be an ASSERT, since the next line reads through the optional.
    ASSERT_TRUE(context.LevelData.has_value());
    EXPECT_EQ(context.LevelData->LevelNr, 2);
    d->Frames(1);
    EXPECT_EQ(d->Scene(), "Game3SceneGame");
    // Level 2 is played on 3 x 3 cells. The count shows that the chosen level reached the game
    // scene, not just that the scene opened.
    EXPECT_EQ(Game()->CellButtons().size(), 9u);

    d->Click("PanelUp/ButtonClose");
    d->Frames(1);
    EXPECT_EQ(d->Scene(), "Game3SceneLevels");
    // Takes the sound of leaving the game, so that the next check hears only the list's own close
    // button.
    d->TakeSounds();
    d->Click("PanelUp/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    d->Frames(1);
    EXPECT_EQ(d->Scene(), "MainScene");
}

// A closed level opens for the rest of the run after the advert panel; it is never saved.
TEST_F(Game3LevelsScreen, OpeningALevelByAdvertLastsForTheRun) {
    // The same folder serves both runs in this test. With a new one the level would be closed in
    // the second run anyway, and the test would not show that the opening was left unsaved.
    const std::string dir = KeptDataDir();
    OpenList("en", "instant", dir);
    d->Wait(0.5);  // the advert has loaded
    TapObject(Entry(3));
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_EQ(d->Scene(), "Game3SceneLevels");
    EXPECT_TRUE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    EXPECT_EQ(d->TextOf("GOControllerOpenLevelByAd/ButtonOpenByAd"), "Open level");
    EXPECT_EQ(d->TextOf("GOControllerOpenLevelByAd/TextMessage"),
              "The level is closed.\r\n\r\nYou need to complete the previous tasks.\r\n\r\nOr You can open the level "
              "for this session by watching the adverts.");

    d->Click("GOControllerOpenLevelByAd/ButtonOpenByAd");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    EXPECT_EQ(d->TakeAdverts(), 1);
    EXPECT_FALSE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    // The entry changes at once, without loading the scene again, and level 4 shows that only the
    // level asked for was opened.
    EXPECT_TRUE(EntryShowsOpen(3));
    EXPECT_FALSE(EntryShowsOpen(4));
    d->Click("AdvertClose");

    TapObject(Entry(3));
    d->Frames(1);
    ASSERT_EQ(d->Scene(), "Game3SceneGame");
    EXPECT_EQ(Game()->CellButtons().size(), 16u);

    // Still open after the main menu; never in the results file.
    d->Click("PanelUp/ButtonClose");
    d->Frames(1);
    d->Click("PanelUp/ButtonClose");
    d->Frames(1);
    ASSERT_EQ(d->Scene(), "MainScene");
    d->Wait(0.5);
    d->Click("ButtonGame3");
    d->Frames(1);
    ASSERT_EQ(d->Scene(), "Game3SceneLevels");
    EXPECT_TRUE(EntryShowsOpen(3));
    // Shown as open but not saved as open: the advert's effect lives in memory and outlasts a
    // change of scene, but not the app.
    EXPECT_FALSE(SavedOpen(3));

    // A new run of the app: closed again.
    OpenList("en", "empty", dir);
    EXPECT_FALSE(EntryShowsOpen(3));
    TapObject(Entry(3));
    d->Frames(1);
    EXPECT_EQ(d->Scene(), "Game3SceneLevels");
    EXPECT_TRUE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    // Closing the panel leaves the level closed.
    d->TakeSounds();
    d->Click("GOControllerOpenLevelByAd/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_FALSE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    // Only the advert button opens a level; dismissing the panel must not count as consent.
    EXPECT_FALSE(EntryShowsOpen(3));
}

TEST_F(Game3LevelsScreen, RulesAndSupportPanels) {
    OpenList("de", "instant");
    d->Wait(0.5);
    EXPECT_FALSE(d->Visible("GOControllerGameRules/PanelBackground"));
    EXPECT_FALSE(d->Visible("GOControllerSupport/PanelBackground"));
    d->Click("ButtonHowToPlay");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_TRUE(d->Visible("GOControllerGameRules/PanelBackground"));
    EXPECT_EQ(d->TextOf("GOControllerGameRules/TextTitle"), "Spielanleitung");
    // rfind from position 0 tests the beginning only, so the rest of the rules may be reworded
    // without touching this test.
    EXPECT_EQ(d->TextOf("GOControllerGameRules/TextBlock1").rfind("Die Fliege bewegt sich durch die Zellen", 0), 0u);
    // The back key closes the open panel, as its close button does.
    d->Key("Escape");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_FALSE(d->Visible("GOControllerGameRules/PanelBackground"));
    // One press closes the panel and nothing more. With no panel open the same key leaves the
    // screen, so handling it twice would end up in the main menu.
    EXPECT_EQ(d->Scene(), "Game3SceneLevels");

    d->Click("PanelUp/ButtonSupport");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_TRUE(d->Visible("GOControllerSupport/PanelBackground"));
    EXPECT_EQ(d->TextOf("GOControllerSupport/ButtonOpenByAd"), "Werbung anzeigen");
    EXPECT_EQ(d->TextOf("GOControllerSupport/TextMessage").rfind("Unterstütze uns!\r\n\r\n", 0), 0u);
    d->Click("GOControllerSupport/ButtonOpenByAd");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    // The panel must both show an advert and close itself; the count catches a button that only
    // closes.
    EXPECT_EQ(d->TakeAdverts(), 1);
    EXPECT_FALSE(d->Visible("GOControllerSupport/PanelBackground"));
}

TEST_F(Game3LevelsScreen, SettingsPanelEditsACopyAndSavesOnSave) {
    using S = orv::game3::Game3Settings;
    // Reads the stored settings apart from the panel, so the check after Save does not depend on
    // what the panel shows.
    orv::game3::Game3SettingsService service;
    OpenList();
    EXPECT_FALSE(d->Visible("GOControllerSettings/PanelBackground"));
    d->Click("ButtonSettings");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_TRUE(d->Visible("GOControllerSettings/PanelBackground"));
    // Both pointers are used again after the panel is closed and reopened. That works because the
    // scene stays loaded in between.
    auto* speed = d->Require("SliderShowStepTime")->GetComponent<orv::Slider>();
    auto* arrows = d->Require("SliderArrows")->GetComponent<orv::Slider>();
    // The sliders count from 1: speed 1 is Slow, 2 Normal, 3 Fast; display 1 is Arrows, 2 Text.
    // Without a settings file both stand at 2.
    EXPECT_EQ(speed->value(), 2.0f);
    EXPECT_EQ(arrows->value(), 2.0f);
    EXPECT_EQ(d->TextOf("TextShowStepTimeValue"), "Normal");
    EXPECT_EQ(d->TextOf("TextArrowsValue"), "Text");
    EXPECT_EQ(d->TextOf("TextShowStepTime"), "Game speed:");
    EXPECT_EQ(d->TextOf("TextArrows"), "Direction display as");
    EXPECT_EQ(d->TextOf("ButtonEasy"), "Easy");
    EXPECT_EQ(d->TextOf("ButtonMedium"), "Middle");
    EXPECT_EQ(d->TextOf("ButtonHard"), "Difficult");
    EXPECT_EQ(d->TextOf("ButtonOK"), "Save");

    // The slider's right end is "Fast" at once; Close drops the change.
    TapSlider("SliderShowStepTime", 0.97f);
    // The tap falls a little short of the end, yet the value is exactly 3: the slider snaps to
    // whole steps.
    EXPECT_EQ(speed->value(), 3.0f);
    EXPECT_EQ(d->TextOf("TextShowStepTimeValue"), "Fast");
    TapSlider("SliderArrows", 0.03f);
    EXPECT_EQ(d->TextOf("TextArrowsValue"), "Arrows");
    d->TakeSounds();
    d->Click("GOControllerSettings/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    // Neither moving a slider nor closing may write; with no file there before, its absence proves
    // it.
    EXPECT_FALSE(d->FileExists(orv::game3::Game3SettingsService::FILENAME_settings));
    d->Click("ButtonSettings");
    EXPECT_EQ(d->TextOf("TextShowStepTimeValue"), "Normal");
    // The slider has to return to 2 together with its label; otherwise the dropped change would
    // still sit in the panel and a later Save could write it.
    EXPECT_EQ(speed->value(), 2.0f);

    // A preset fills the panel without a sound; Save writes it.
    d->TakeSounds();
    d->Click("ButtonEasy");
    EXPECT_TRUE(d->TakeSounds().empty());
    EXPECT_EQ(speed->value(), 1.0f);
    EXPECT_EQ(arrows->value(), 1.0f);
    EXPECT_EQ(d->TextOf("TextShowStepTimeValue"), "Slow");
    EXPECT_EQ(d->TextOf("TextArrowsValue"), "Arrows");
    d->Click("ButtonHard");
    EXPECT_EQ(d->TextOf("TextShowStepTimeValue"), "Fast");
    EXPECT_EQ(d->TextOf("TextArrowsValue"), "Text");
    // Easy is chosen again after Hard, so the saved values differ from both the defaults and the
    // preset tried in between.
    d->Click("ButtonEasy");
    d->Click("ButtonOK");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    EXPECT_FALSE(d->Visible("GOControllerSettings/PanelBackground"));
    S saved = service.LoadGameSettings();
    EXPECT_EQ(saved.ShowStepTimeFactorType, S::ShowStepTimeFactorTypes::Slow);
    // What the panel calls "Arrows" is stored as Symbols.
    EXPECT_EQ(saved.DisplayArrowType, S::DisplayArrowTypes::Symbols);

    // The next game shows arrows, each move 1.3 times as long.
    TapObject(Entry(1));
    d->Frames(1);
    ASSERT_EQ(d->Scene(), "Game3SceneGame");
    // The move panel is still hidden; of its two labels the arrow one is switched on.
    EXPECT_TRUE(d->Require("TextDirectionAsImage")->activeSelf());
    EXPECT_FALSE(d->Require("TextDirectionAsText")->activeSelf());
    // The normal move time of 2.0 times 1.3 for Slow is 2.6. It is compared with a tolerance
    // because the factor has no exact binary form.
    EXPECT_NEAR(Game()->StepTime(), 2.6f, 1e-5);
}

// The preset the panel's settings equal is marked as chosen, and none when the sliders
// leave every preset.
TEST_F(Game3LevelsScreen, TheChosenPresetIsMarked) {
    OpenList();
    d->Click("ButtonSettings");
    // Lists the names of all marked buttons, joined by spaces, so two marked at once also fail:
    // "ButtonMedium ButtonHard" is not "ButtonHard". A button counts as marked when its face has
    // the primary colour.
    auto chosen = [&] {
        std::string out;
        for (const char* b : {"ButtonEasy", "ButtonMedium", "ButtonHard"}) {
            auto* shape = d->Require(b)->GetComponent<orv::style::RoundedShape>();
            if (shape->face == orv::style::FaceColor(orv::style::ButtonKind::Primary)) out += std::string(out.empty() ? "" : " ") + b;
        }
        return out;
    };
    EXPECT_EQ(chosen(), "ButtonMedium") << "no file: the medium preset";
    d->Click("ButtonHard");
    EXPECT_EQ(chosen(), "ButtonHard");
    // The caption has to change with the face, or its text could be hard to read on the primary
    // colour.
    EXPECT_EQ(d->Require("ButtonHard/Text")->GetComponent<orv::Text>()->color, orv::style::CaptionColor(orv::style::ButtonKind::Primary));
    TapSlider("SliderArrows", 0.03f);  // fast with arrows: no preset
    EXPECT_EQ(chosen(), "");
    TapSlider("SliderShowStepTime", 0.03f);  // slow with arrows: easy
    // No preset button was clicked since Hard, so the mark follows the values themselves and not
    // the last click.
    EXPECT_EQ(chosen(), "ButtonEasy");
}

// Both screens carry what the shell requires of every scene.
TEST_F(Game3LevelsScreen, ScenesCarryAdvertsSoundAndTheBackKey) {
    for (const char* scene : {"Game3SceneLevels", "Game3SceneGame"}) {
        SCOPED_TRACE(scene);
        // Starts the app anew for each scene, so nothing left over from the first can satisfy the
        // checks on the second.
        Run();
        d->LoadScene(scene);
        EXPECT_EQ(orv::GameObject::FindObjectsOfType<orv::InterstitialGame>(true).size(), 1u);
        // The banner belongs to the list only; during play there must be none.
        EXPECT_EQ(orv::GameObject::FindObjectsOfType<orv::BannerGame>(true).size(),
                  std::string(scene) == "Game3SceneLevels" ? 1u : 0u);
        EXPECT_NE(d->Find("GOSFXManager"), nullptr);
        EXPECT_NE(orv::GameObject::FindObjectOfType<orv::BackKeyHandler>(true), nullptr);
        // Back leaves the screen as its close button does.
        d->TakeSounds();
        // No panel is open here, so the key acts on the screen itself: the game goes back to the
        // list, and the list to the main menu.
        d->Key("Escape");
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
        d->Frames(1);
        EXPECT_EQ(d->Scene(), std::string(scene) == "Game3SceneLevels" ? "MainScene" : "Game3SceneLevels");
    }
}

}  // namespace
}  // namespace orv::game3::test
