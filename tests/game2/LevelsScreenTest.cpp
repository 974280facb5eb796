// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Game2ScreenTest.h"
#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game2/screens/Game2LevelsController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/GameContext.h"

namespace orv::game2::test {
namespace {

using namespace orv;

// Drives the level list scene as a player would: taps, wheel turns and keys go in through `d`, and
// texts, marks, sounds, adverts and the current scene are read back. Open starts a run with a
// language, data directory and advert mode, stores a win first when `saved` is set, and then loads
// the list. Mark turns one level's picture into a word, and Marks joins all thirteen into one
// string for comparison. `saved` has to be set before Open, because the list is loaded right after
// the win is stored. Open also drains the sounds, so a test sees just those it caused.
class LevelsScreenTest : public Game2ScreenTest {
protected:
    void Open(const std::string& lang = "en", const std::string& dataDir = "", const std::string& ads = "instant") {
        Start(lang, dataDir, ads);
        // Stored after Start, which is given the data directory, and before the scene loads and
        // reads the results. The time is 83.45 s in ticks of 100 ns, shown on the list as
        // 00:01:23.45.
        if (!saved.empty()) Game2LevelsSaveddataService().SaveData({saved, TimeSpan{834'500'000}, true});
        d->LoadScene("Game2SceneLevels");
        d->Frames(2);  // the advert components settle
        d->TakeSounds();
    }
    Game2LevelsController* List() { return GameObject::FindObjectOfType<Game2LevelsController>(true); }
    // Levels count from 1 here: Level(7) gives "ButtonLevel7" and Level(7, "TextNr") gives
    // "ButtonLevel7/TextNr".
    std::string Level(int n, const std::string& child = "") {
        return "ButtonLevel" + std::to_string(n) + (child.empty() ? "" : "/" + child);
    }
    // "open", "done" or "locked", from the mark's picture, with its tint checked.
    std::string Mark(int n) {
        auto* img = d->Require(Level(n, "ImageStatus"))->GetComponent<Image>();
        Game2LevelsController* c = List();
        // Picture and tint are compared with the controller's own fields and must both fit; the
        // right picture in another state's tint falls through to "?".
        if (img->sprite == c->SpriteLevelDone && img->color == c->ColorSpriteLevelDone) return "done";
        if (img->sprite == c->SpriteLevelOpen && img->color == c->ColorSpriteLevelOpen) return "open";
        if (img->sprite == c->SpriteLevelClosed && img->color == c->ColorSpriteLevelClosed) return "locked";
        return "?";
    }
    std::string Marks() {
        std::string s;
        // One letter per level in list order: "do-----------" means level 1 won, level 2 open and
        // the rest locked. A '?' shows a mark that fits no state.
        for (int n = 1; n <= 13; ++n) s += Mark(n) == "open" ? 'o' : Mark(n) == "done" ? 'd' : Mark(n) == "locked" ? '-' : '?';
        return s;
    }
    // Wheels the list until the level's button lies inside it, as a player scrolls.
    void ShowLevel(int n) {
        RectTransform* view = d->Require("PanelLevelsScroll")->rect();
        d->Move(360.0f, 700.0f);
        // The button's place is read again on each turn because the list moves under the wheel. A
        // level already in view needs no turn, and the limit of 60 ends the loop for a button that
        // does not come into view.
        for (int i = 0; i < 60 && !view->ContainsCanvasPoint(d->CenterOf(d->Require(Level(n)))); ++i) d->Wheel(-1.0f);
    }
    // Runs one frame after the tap; used where the tap is expected to change the scene, so the
    // test looks at the new one.
    void Go(const std::string& path) {
        d->Click(path);
        d->Frames(1);
    }

    std::string saved;  // a level won before the run, if set
};

TEST_F(LevelsScreenTest, FirstRunOpensOnlyTheFirstLevel) {
    Open();
    EXPECT_EQ(d->TextOf("PanelUp/TextGameTitle"), "Pellow");
    EXPECT_EQ(d->TextOf("ButtonHowToPlay"), "How to play");
    // With nothing won, the free opening goes to the first level.
    EXPECT_EQ(Marks(), "o------------");
    for (int n = 1; n <= 13; ++n) {
        EXPECT_EQ(d->TextOf(Level(n, "TextNr")), std::to_string(n) + ".");
        EXPECT_EQ(d->TextOf(Level(n, "TextBestTime")), "Best Time: (no data)");
        EXPECT_TRUE(d->Visible(Level(n, "ImageStatus")));
    }
    EXPECT_EQ(d->TextOf(Level(1, "TextDifficulty")), "Difficulty: Easy");
    EXPECT_EQ(d->TextOf(Level(1, "TextTasksAnsMaxErrors")), "Tasks: 6.  Errors allowed: 5");
    EXPECT_EQ(d->TextOf(Level(4, "TextDifficulty")), "Difficulty: Medium");
    EXPECT_EQ(d->TextOf(Level(7, "TextDifficulty")), "Difficulty: Hard");
    EXPECT_EQ(d->TextOf(Level(13, "TextTasksAnsMaxErrors")), "Tasks: 12.  Errors allowed: 3");
    // The numbered buttons end at 13, and the template button beside them stays hidden.
    EXPECT_EQ(d->Find(Level(14)), nullptr);
    EXPECT_FALSE(d->Visible("ButtonLevelTemplate"));
    // Room for every level and two more rows: (128 + 10) x 15.
    EXPECT_FLOAT_EQ(d->Require("PanelLevelsContent")->rect()->size().y, 2070.0f);
    EXPECT_EQ(GameObject::FindObjectsOfType<Game2LevelsController>(true).size(), 1u);
    EXPECT_FALSE(d->Visible("GOControllerGameRules/PanelBackground"));
    EXPECT_FALSE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
}

TEST_F(LevelsScreenTest, AWonLevelShowsItsMarkAndBestTimeAndOpensTheNext) {
    saved = "easy_level_01";
    Open();
    // Level 1 is won, so the free opening moves on to level 2, the first level neither won nor
    // opened by advert.
    EXPECT_EQ(Marks(), "do-----------");
    EXPECT_EQ(d->TextOf(Level(1, "TextBestTime")), "Best Time: 00:01:23.45");
    EXPECT_EQ(d->TextOf(Level(2, "TextBestTime")), "Best Time: (no data)");

    // A level won out of order (opened by advert in an earlier run) keeps the rule.
    saved = "medium_level_01";
    Open();
    // medium_level_01 is fourth in the list. Level 1 is open rather than done, so this Open began
    // without the win of the first one, and level 1 keeps the free opening.
    EXPECT_EQ(Marks(), "o--d---------");
}

TEST_F(LevelsScreenTest, AnOpenLevelStartsOnTheTap) {
    Open();
    Go(Level(1));
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_EQ(d->Scene(), "Game2SceneGame");
    EXPECT_EQ(GameContext::Instance().Game2Context().CurrentLevel->Name, "easy_level_01");
    EXPECT_EQ(PlayScreen()->Session()->Level().Name, "easy_level_01");
}

TEST_F(LevelsScreenTest, ALockedLevelOpensByAdvertForTheRunOnly) {
    Open();
    // Both runs below use this one directory. That gives the last check its meaning: the lock
    // comes back although the data is the same, so the opening was not saved.
    const std::string dir = KeptDataDir();
    Open("en", dir);
    ShowLevel(7);
    d->Click(Level(7));
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_EQ(d->Scene(), "Game2SceneLevels");
    ASSERT_TRUE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    EXPECT_EQ(d->TextOf("GOControllerOpenLevelByAd/ButtonOpenByAd"), "Open");
    // Compares just the first sentence, 20 characters, and the line break after it; the rest of
    // the message is left open.
    EXPECT_EQ(d->TextOf("GOControllerOpenLevelByAd/TextMessage").substr(0, 21), "The level is closed.\r");

    // Closing leaves it locked.
    d->Click("GOControllerOpenLevelByAd/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_FALSE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    EXPECT_EQ(Mark(7), "locked");

    // "Open": the advert is asked for, and the level opens at once; nothing starts.
    d->Click(Level(7));
    // Drops the sound of the second tap on the level, so the next check sees the panel button's
    // sound alone.
    d->TakeSounds();
    d->Click("GOControllerOpenLevelByAd/ButtonOpenByAd");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    EXPECT_EQ(d->TakeAdverts(), 1);
    EXPECT_EQ(Mark(7), "open");
    EXPECT_FALSE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    EXPECT_EQ(d->Scene(), "Game2SceneLevels");
    EXPECT_TRUE(GameContext::Instance().Game2Context().IsLevelOpenedInTheSession("hard_level_01"));
    // Puts away the advert before the list is tapped again.
    d->Click("AdvertClose");

    // Tapped again, it starts.
    Go(Level(7));
    EXPECT_EQ(d->Scene(), "Game2SceneGame");
    EXPECT_EQ(PlayScreen()->Session()->Level().Name, "hard_level_01");

    // Back on the list it stays open for this run, and it does not use up the rule.
    Go("PanelUp/ButtonClose");
    EXPECT_EQ(Marks(), "o-----o------");

    // A new run has it locked again.
    Open("en", dir);
    EXPECT_EQ(Marks(), "o------------");
    // The run is ended before its directory is removed. With the error code passed in, a failed
    // removal does not throw and does not fail the test.
    d.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(LevelsScreenTest, ALevelOpensEvenWhenNoAdvertCanBeShown) {
    // In the "empty" mode no advert is counted, yet the tap on "Open" must still open the level,
    // so a player without adverts is not shut out.
    Open("en", "", "empty");
    d->Click(Level(2));
    d->Click("GOControllerOpenLevelByAd/ButtonOpenByAd");
    EXPECT_EQ(d->TakeAdverts(), 0);
    EXPECT_EQ(Mark(2), "open");
    Go(Level(2));
    EXPECT_EQ(PlayScreen()->Session()->Level().Name, "easy_level_02");
}

TEST_F(LevelsScreenTest, RulesPanelAndTheWayBack) {
    Open();
    d->Click("ButtonHowToPlay");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    ASSERT_TRUE(d->Visible("GOControllerGameRules/PanelBackground"));
    EXPECT_EQ(d->TextOf("GOControllerGameRules/TextTitle"), "How to play");
    // Compares the first 48 characters only, enough to tell the right text block.
    EXPECT_EQ(d->TextOf("GOControllerGameRules/TextBlock1").substr(0, 48), "This game presents a view of a house window from");
    // The open panel takes the taps meant for the list.
    d->Click(Level(1));
    EXPECT_EQ(d->Scene(), "Game2SceneLevels");
    // The sounds were drained above, so an empty list shows that the covered button did not react
    // at all.
    EXPECT_TRUE(d->TakeSounds().empty());
    // The back key closes the panel first, then leaves for the menu.
    d->Key("Escape");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_FALSE(d->Visible("GOControllerGameRules/PanelBackground"));
    // With the panel gone, the list's own close button leads to the menu and makes the same sound
    // as closing the panel.
    Go("PanelUp/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_EQ(d->Scene(), "MainScene");
}

TEST_F(LevelsScreenTest, TextsInGermanAndRussian) {
    Open("de");
    EXPECT_EQ(d->TextOf("ButtonHowToPlay"), "Spielanleitung");
    EXPECT_EQ(d->TextOf(Level(7, "TextDifficulty")), "Schwierigkeit: Schwer");
    EXPECT_EQ(d->TextOf(Level(7, "TextTasksAnsMaxErrors")), "Aufgaben: 8.  Fehler höchstens: 3");
    EXPECT_EQ(d->TextOf(Level(1, "TextBestTime")), "Beste Zeit: (keine Daten)");
    // The advert panel is hidden here, so its texts must be translated without it having been
    // opened.
    EXPECT_EQ(d->TextOf("GOControllerOpenLevelByAd/ButtonOpenByAd"), "Öffnen");

    // Set between the two runs so that the Russian list shows both a real time and the text for no
    // data.
    saved = "easy_level_01";
    Open("ru");
    EXPECT_EQ(d->TextOf(Level(1, "TextDifficulty")), "Сложность: Легко");
    EXPECT_EQ(d->TextOf(Level(4, "TextDifficulty")), "Сложность: Средняя");
    EXPECT_EQ(d->TextOf(Level(1, "TextBestTime")), "Лучшее время: 00:01:23.45");
    EXPECT_EQ(d->TextOf(Level(2, "TextBestTime")), "Лучшее время: (нет данных)");
    EXPECT_EQ(d->TextOf(Level(2, "TextTasksAnsMaxErrors")), "Заданий: 6.  Ошибок допустимо: 5");
    EXPECT_EQ(d->TextOf("GOControllerGameRules/TextTitle"), "Как играть");
}

// A plain TEST is enough, as the function is static and needs no scene. None and a number outside
// the enum's names both give "Unknown" instead of failing.
TEST(Game2LevelsDifficulty, NamesOfTheDifficulties) {
    EXPECT_EQ(Game2LevelsController::GetLocalStringDifficulty(Game2Level::Difficulties::None), "Unknown");
    EXPECT_EQ(Game2LevelsController::GetLocalStringDifficulty(static_cast<Game2Level::Difficulties>(9)), "Unknown");
}

}  // namespace
}  // namespace orv::game2::test
