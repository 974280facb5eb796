// SPDX-License-Identifier: MIT
#include "Game3ScreenTest.h"
#include "game3/model/Game3SettingsService.h"
#include "game3/screens/Game3Resources.h"
#include "platform/services/Os.h"
#include "platform/world/LineRenderer.h"

namespace orv::game3::test {
namespace {

using orv::game3::Game3GameController;

class Game3PlayScreen : public Game3ScreenTest {};

// Level 1 with level 2 still closed: seven right answers in a row, the seventh unlocks.
TEST_F(Game3PlayScreen, Level1UpToTheUnlockingTaskOpensTheNextLevel) {
    Run("en", "instant");
    OpenLevel(1);
    // Task 1: a 2 x 2 board, one move, the fly on its start cell, Start shown.
    EXPECT_EQ(Game()->CellButtons().size(), 4u);
    EXPECT_EQ(d->TextOf("TextTaskNr"), "1");
    EXPECT_EQ(d->TextOf("TextMovements"), "1 / 1");
    EXPECT_TRUE(d->Visible("ButtonStartGame"));
    EXPECT_FALSE(d->Visible("PanelMainSteps"));
    orv::game3::Point s = Game()->CurrentGameModel().StartPostion;
    EXPECT_TRUE(Game()->CellButton(s.X - 1, s.Y - 1)->gameObject()->FindChild("ImageFly")->activeSelf());

    for (int task = 1; task <= 6; ++task) {
        ASSERT_EQ(Game()->CurrentTaskNr(), task);
        EXPECT_EQ(Game()->CurrentGameModel().MovementsCount(), task);  // one move more each task
        SolveTask();
    }
    EXPECT_EQ(d->TakeSounds(), Sounds(6, "Succes"));
    EXPECT_FALSE(SavedOpen(2));

    // Task 7: the right answer writes level 2 as open at once...
    PlayMovesSkipping();
    TapCell(End().X - 1, End().Y - 1);
    EXPECT_TRUE(SavedOpen(2));
    EXPECT_EQ(SavedBest(1), 0);
    EXPECT_TRUE(d->Visible("PanelLockOverlay"));
    d->Wait(2.4);
    EXPECT_FALSE(d->Visible("PanelEndGameOverlay"));
    EXPECT_EQ(SavedBest(1), 0);
    // ...and 2.5 s later saves the six tasks solved before it and opens the end panel.
    d->Wait(0.2);
    EXPECT_EQ(SavedBest(1), 6);
    EXPECT_EQ(d->TakeSounds(), (Sounds{"Succes", "LevelWon"}));
    EXPECT_TRUE(d->Visible("PanelEndGameOverlay"));
    EXPECT_TRUE(d->Visible("ImageEndGameStateLevel"));
    EXPECT_FALSE(d->Visible("ImageEndGameStateWon"));
    EXPECT_FALSE(d->Visible("ImageEndGameStateLost"));
    EXPECT_EQ(d->TextOf("TextEndGameTitle"), "Congratulations!");
    EXPECT_EQ(d->TextOf("TextEndGameYourScore"), "You unlocked the next level");
    EXPECT_EQ(d->TextOf("TextEndGameBestScore"), "");
    EXPECT_EQ(d->TextOf("TextEndGameTextLine"), "");
    EXPECT_TRUE(d->Visible("ButtonEndGameNextLevel"));
    EXPECT_EQ(d->TextOf("ButtonEndGameNextLevel/Text"), "Next Level");
    EXPECT_TRUE(d->Visible("PanelEndGameOverlay/Panel/ButtonEndGameContinue"));
    EXPECT_EQ(d->TextOf("PanelEndGameOverlay/Panel/ButtonEndGameContinue"), "Continue playing");
    EXPECT_FALSE(d->Visible("PanelEndGameOverlay/Panel/ButtonEndGameToMenu"));
    EXPECT_FALSE(d->Visible("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain"));

    // The advert is offered once, 2 s after the panel opened; until then nothing takes a tap.
    EXPECT_TRUE(d->Visible("PanelLockOverlay"));
    d->Click("ButtonEndGameNextLevel");
    EXPECT_EQ(d->Scene(), "Game3SceneGame");
    EXPECT_TRUE(d->TakeSounds().empty());
    d->Wait(1.7);
    EXPECT_EQ(d->TakeAdverts(), 0);
    d->Wait(0.2);
    EXPECT_EQ(d->TakeAdverts(), 1);
    EXPECT_FALSE(d->Visible("PanelLockOverlay"));
    d->Click("AdvertClose");
    d->Wait(3.0);
    EXPECT_EQ(d->TakeAdverts(), 0);

    // "Next Level" plays level 2 on a 3 x 3 board.
    d->Click("ButtonEndGameNextLevel");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Hint"});
    d->Frames(1);
    EXPECT_EQ(d->Scene(), "Game3SceneGame");
    EXPECT_EQ(Game()->CurrentLevelData().LevelNr, 2);
    EXPECT_EQ(Game()->CellButtons().size(), 9u);
    EXPECT_EQ(d->TextOf("TextTaskNr"), "1");
}

// After the unlock, "Continue playing" goes on with task 8 of the same level; its wrong
// answer then ends the game with a new best result.
TEST_F(Game3PlayScreen, ContinuePlayingAfterTheUnlock) {
    Run();
    OpenLevel(1);
    SolveTasks(7);
    WaitForEndPanelLock();
    d->TakeSounds();
    d->Click("PanelEndGameOverlay/Panel/ButtonEndGameContinue");
    EXPECT_FALSE(d->Visible("PanelEndGameOverlay"));
    EXPECT_FALSE(d->Visible("PanelLockOverlay"));
    EXPECT_EQ(Game()->CurrentTaskNr(), 8);
    EXPECT_EQ(Game()->CurrentGameModel().MovementsCount(), 8);
    EXPECT_EQ(d->TextOf("TextMovements"), "1 / 8");
    EXPECT_TRUE(d->Visible("ButtonStartGame"));

    FailTask();
    EXPECT_EQ(d->TakeSounds(), (Sounds{"CubeError", "LevelWon"}));
    EXPECT_TRUE(d->Visible("ImageEndGameStateWon"));
    EXPECT_FALSE(d->Visible("ImageEndGameStateLevel"));
    EXPECT_EQ(d->TextOf("TextEndGameYourScore"), "Your Result: 7");
    EXPECT_EQ(d->TextOf("TextEndGameBestScore"), "Best Result: 0");
    EXPECT_FALSE(d->Visible("ButtonEndGameNextLevel"));
    EXPECT_FALSE(d->Visible("PanelEndGameOverlay/Panel/ButtonEndGameContinue"));
    EXPECT_EQ(SavedBest(1), 7);

    // The panel opened twice; each of its buttons still acts once.
    WaitForEndPanelLock();
    d->Click("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    d->Frames(1);
    EXPECT_EQ(Game()->CurrentLevelData().LevelNr, 1);
    EXPECT_EQ(Game()->CurrentTaskNr(), 1);
}

// A wrong tap ends the game: a new best only when it beats the saved one.
TEST_F(Game3PlayScreen, WrongTapEndsTheGame) {
    struct Case {
        int level, savedBest, solved;
        bool newBest;
        const char* yourResult;
        const char* bestResult;
        int bestAfter;
    };
    const Case cases[] = {
        {2, 5, 3, false, "Your Result: 3", "Best Result: 5", 5},
        {2, 1, 3, true, "Your Result: 3", "Best Result: 1", 3},
        {1, 0, 0, false, "Your Result: 0", "Best Result: 0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " best " << c.savedBest << " solved " << c.solved);
        Run("en", "instant");
        orv::game3::Game3LevelDataService files;
        if (c.level > 1) files.SaveLevelDataIsOpen(c.level);
        if (c.savedBest > 0) files.SaveLevelDataBestResult(c.level, c.savedBest);
        OpenLevel(c.level);
        SolveTasks(c.solved);
        d->TakeSounds();

        PlayMovesSkipping();
        orv::game3::Point e = End(), w = WrongCell();
        TapCell(w.X - 1, w.Y - 1);
        // The tapped cell turns red, the right one green, the path is drawn to the fly.
        auto* res = orv::GameObject::FindObjectOfType<orv::game3::Game3Resources>();
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(Game()->CellButton(w.X - 1, w.Y - 1)->GetComponent<orv::Image>()->color, res->ColorSelectWrong);
        EXPECT_EQ(Game()->CellButton(e.X - 1, e.Y - 1)->GetComponent<orv::Image>()->color, res->ColorSelectRight);
        EXPECT_TRUE(Game()->CellButton(e.X - 1, e.Y - 1)->gameObject()->FindChild("ImageFly")->activeSelf());
        auto* line = d->Require("GOLineRenderer")->GetComponent<orv::LineRenderer>();
        EXPECT_TRUE(line->enabled());
        EXPECT_EQ(line->positionCount(), Game()->CurrentGameModel().MovementsCount() + 1);
        glm::vec2 last = d->CenterOf(Game()->CellButton(e.X - 1, e.Y - 1)->gameObject());
        EXPECT_NEAR(line->positions().back().x, last.x, 0.01f);
        EXPECT_NEAR(line->positions().back().y, last.y, 0.01f);
        EXPECT_TRUE(d->Visible("PanelLockOverlay"));

        d->Wait(2.6);
        EXPECT_EQ(d->TakeSounds(), (Sounds{"CubeError", c.newBest ? "LevelWon" : "LevelLost"}));
        EXPECT_EQ(d->Visible("ImageEndGameStateWon"), c.newBest);
        EXPECT_EQ(d->Visible("ImageEndGameStateLost"), !c.newBest);
        EXPECT_FALSE(d->Visible("ImageEndGameStateLevel"));
        EXPECT_EQ(d->TextOf("TextEndGameTitle"), c.newBest ? "Congratulations!" : "You made a mistake!");
        EXPECT_EQ(d->TextOf("TextEndGameYourScore"), c.yourResult);
        EXPECT_EQ(d->TextOf("TextEndGameBestScore"), c.bestResult);
        EXPECT_EQ(d->TextOf("TextEndGameTextLine"),
                  c.newBest ? "You have reached a new best result!" : "Better luck next time...");
        EXPECT_TRUE(d->Visible("PanelEndGameOverlay/Panel/ButtonEndGameToMenu"));
        EXPECT_EQ(d->TextOf("PanelEndGameOverlay/Panel/ButtonEndGameToMenu"), "To Menu");
        EXPECT_TRUE(d->Visible("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain"));
        EXPECT_EQ(d->TextOf("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain"), "Play Again");
        EXPECT_FALSE(d->Visible("ButtonEndGameNextLevel"));
        EXPECT_FALSE(d->Visible("PanelEndGameOverlay/Panel/ButtonEndGameContinue"));
        EXPECT_EQ(SavedBest(c.level), c.bestAfter);
        if (c.bestAfter == 0) {
            EXPECT_FALSE(d->FileExists(orv::game3::Game3LevelDataService::FILENAME_levels_states));
        }

        // The advert comes 2 s after the panel; "To Menu" then leaves for the level list.
        d->Wait(1.8);
        EXPECT_EQ(d->TakeAdverts(), 0);
        d->Wait(0.2);
        EXPECT_EQ(d->TakeAdverts(), 1);
        d->Click("AdvertClose");
        d->Wait(0.2);
        d->Click("PanelEndGameOverlay/Panel/ButtonEndGameToMenu");
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
        d->Frames(1);
        EXPECT_EQ(d->Scene(), "Game3SceneLevels");
    }
}

// The end panel covers the board, not the title bar: Close and Reload stay the screen's
// own ways on, while the board still takes no tap.
TEST_F(Game3PlayScreen, CloseAndReloadStayUsableBesideTheEndPanel) {
    struct Case {
        const char* button;
        const char* sound;
        const char* scene;
    };
    const Case cases[] = {
        {"PanelUp/ButtonClose", "Click4", "Game3SceneLevels"},
        {"PanelUp/ButtonReload", "Click2", "Game3SceneGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Run();
        OpenLevel(1);
        SolveTasks(2);
        FailTask();
        WaitForEndPanelLock();
        ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
        d->TakeSounds();
        TapCell(End().X - 1, End().Y - 1);
        EXPECT_TRUE(d->TakeSounds().empty());
        d->Click(c.button);
        EXPECT_EQ(d->TakeSounds(), Sounds{c.sound});
        d->Frames(1);
        EXPECT_EQ(d->Scene(), c.scene);
        EXPECT_EQ(SavedBest(1), 2);
        if (std::string(c.scene) == "Game3SceneGame") {
            EXPECT_EQ(Game()->CurrentTaskNr(), 1);
            EXPECT_FALSE(d->Visible("PanelEndGameOverlay"));
        }
    }
}

// "Play Again" starts a new game judged against the best the last game saved, so a weaker
// game neither claims nor overwrites it.
TEST_F(Game3PlayScreen, PlayAgainKeepsTheBestOfTheGameBefore) {
    Run();
    OpenLevel(1);
    SolveTasks(3);
    FailTask();
    EXPECT_EQ(SavedBest(1), 3);
    WaitForEndPanelLock();
    d->Click("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain");
    d->Frames(1);
    ASSERT_EQ(Game()->CurrentTaskNr(), 1);
    SolveTasks(1);
    d->TakeSounds();
    FailTask();
    EXPECT_EQ(d->TakeSounds(), (Sounds{"CubeError", "LevelLost"}));
    EXPECT_EQ(d->TextOf("TextEndGameYourScore"), "Your Result: 1");
    EXPECT_EQ(d->TextOf("TextEndGameBestScore"), "Best Result: 3");
    EXPECT_EQ(SavedBest(1), 3);
}

// Close and Reload save a new best first; a result that does not beat the saved one stays unsaved.
TEST_F(Game3PlayScreen, CloseAndReloadSaveTheBestResult) {
    struct Case {
        const char* button;
        int savedBest, solved, bestAfter;
        const char* sound;
        const char* scene;
    };
    const Case cases[] = {
        {"PanelUp/ButtonClose", 1, 3, 3, "Click4", "Game3SceneLevels"},
        {"PanelUp/ButtonClose", 1, 1, 1, "Click4", "Game3SceneLevels"},
        {"PanelUp/ButtonReload", 0, 2, 2, "Click2", "Game3SceneGame"},
        {"PanelUp/ButtonReload", 0, 0, 0, "Click2", "Game3SceneGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " best " << c.savedBest << " solved " << c.solved);
        Run();
        if (c.savedBest > 0) orv::game3::Game3LevelDataService().SaveLevelDataBestResult(1, c.savedBest);
        OpenLevel(1);
        SolveTasks(c.solved);
        d->TakeSounds();
        d->Click(c.button);
        EXPECT_EQ(d->TakeSounds(), Sounds{c.sound});
        d->Frames(1);
        EXPECT_EQ(d->Scene(), c.scene);
        EXPECT_EQ(SavedBest(1), c.bestAfter);
        if (std::string(c.scene) == "Game3SceneGame") {
            EXPECT_EQ(Game()->CurrentLevelData().LevelNr, 1);
            EXPECT_EQ(Game()->CurrentTaskNr(), 1);
        }
    }
}

// Closing the app mid-game keeps what the close button keeps: the tasks solved so far,
// when they beat the saved best.
TEST_F(Game3PlayScreen, ClosingTheAppSavesWhatCloseSaves) {
    struct Case {
        int savedBest, solved, bestAfter;
    };
    for (const Case& c : {Case{0, 2, 2}, Case{3, 1, 3}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "best " << c.savedBest << " solved " << c.solved);
        Run();
        if (c.savedBest > 0) orv::game3::Game3LevelDataService().SaveLevelDataBestResult(1, c.savedBest);
        OpenLevel(1);
        SolveTasks(c.solved);
        d->app().RequestQuit();
        d->Frames(1);
        EXPECT_TRUE(orv::Os::QuitRequested());
        EXPECT_EQ(SavedBest(1), c.bestAfter);
    }
}

// Each move stays for the step time of the task times the speed factor, in the chosen display.
TEST_F(Game3PlayScreen, MovesShowForTheStepTimeInTheChosenDisplay) {
    using S = orv::game3::Game3Settings;
    struct Case {
        const char* name;
        bool save;
        S settings;
        bool symbols;
        double seconds;
    };
    orv::game3::Game3SettingsService presets;
    const Case cases[] = {
        {"no settings", false, presets.GetMediumSettings(), false, 2.0},
        {"easy", true, presets.GetEasySettings(), true, 2.6},
        {"difficult", true, presets.GetHardSettings(), false, 1.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run();
        if (c.save) presets.Save(c.settings);
        OpenLevel(1);
        EXPECT_NEAR(Game()->StepTime(), c.seconds, 1e-5);
        d->Click("ButtonStartGame");
        EXPECT_FALSE(d->Visible("ButtonStartGame"));
        EXPECT_TRUE(d->Visible("PanelMainSteps"));
        const orv::game3::Movement move = Game()->CurrentGameModel().MovementsList.at(0);
        EXPECT_EQ(d->Visible("TextDirectionAsText"), !c.symbols);
        EXPECT_EQ(d->Visible("TextDirectionAsImage"), c.symbols);
        if (c.symbols) {
            EXPECT_EQ(d->TextOf("TextDirectionAsImage"), std::to_string(move.Steps));
            EXPECT_EQ(SpriteOf("TextDirectionAsImage/ImageArrow"), Game()->GetDirectionSprite(move.Direction)->name());
        } else {
            EXPECT_EQ(d->TextOf("TextDirectionAsText"), "1 " + Game()->GetDirectionString(move.Direction));
        }
        // The label pops to double size and back.
        d->Wait(0.25);
        orv::GameObject* label = d->Require(c.symbols ? "TextDirectionAsImage" : "TextDirectionAsText");
        EXPECT_GT(label->transform()->localScale.x, 1.5f);
        d->Wait(0.3);
        EXPECT_EQ(label->transform()->localScale, glm::vec3(1.0f));

        d->Wait(c.seconds - 0.55 - 0.05);
        EXPECT_TRUE(Game()->StateIsPlaying());
        d->Wait(0.1);
        EXPECT_FALSE(Game()->StateIsPlaying());
        EXPECT_FALSE(d->Visible("PanelMainSteps"));
        orv::game3::Point s = Game()->CurrentGameModel().StartPostion;
        orv::GameObject* start = Game()->CellButton(s.X - 1, s.Y - 1)->gameObject();
        EXPECT_FALSE(start->FindChild("ImageFly")->activeSelf());
        EXPECT_TRUE(start->FindChild("ImageStart")->activeSelf());
        EXPECT_EQ(d->TextOf("TextMovements"), "1 / 1");
    }
}

// The move card ends the move shown: the display ends in the next frame, the next move
// follows in the frame after.
TEST_F(Game3PlayScreen, ButtonStepsSkipsAhead) {
    Run();
    OpenLevel(1);
    SolveTasks(2);  // task 3: three moves
    ASSERT_EQ(Game()->CurrentGameModel().MovementsCount(), 3);
    auto& moves = Game()->CurrentGameModel().MovementsList;
    d->Click("ButtonStartGame");
    EXPECT_EQ(d->TextOf("TextDirectionAsText"), std::to_string(moves[0].Steps) + " " + Game()->GetDirectionString(moves[0].Direction));
    d->Wait(0.5);
    d->Click("ButtonSteps");
    EXPECT_TRUE(Game()->StepShown());
    d->Frames(1);
    EXPECT_FALSE(Game()->StepShown());
    EXPECT_EQ(d->TextOf("TextMovements"), "2 / 3");
    d->Frames(1);
    EXPECT_TRUE(Game()->StepShown());
    EXPECT_EQ(d->TextOf("TextDirectionAsText"), std::to_string(moves[1].Steps) + " " + Game()->GetDirectionString(moves[1].Direction));
    // The slider glides to the number of moves shown.
    d->Wait(1.0);
    auto* slider = d->Require("SliderLocation")->GetComponent<orv::Slider>();
    EXPECT_FLOAT_EQ(slider->maxValue, 3.0f);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    // Skipping the last move ends the display: the player answers.
    d->Click("ButtonSteps");
    d->Frames(1);
    d->Click("ButtonSteps");
    d->Frames(1);
    EXPECT_FALSE(Game()->StateIsPlaying());
    EXPECT_EQ(d->TextOf("TextMovements"), "3 / 3");
    EXPECT_FALSE(d->Visible("PanelMainSteps"));
}

// While the moves play, the board is covered: a tap there is no answer.
TEST_F(Game3PlayScreen, CellsTakeNoTapWhileTheMovesPlay) {
    Run();
    OpenLevel(1);
    d->Click("ButtonStartGame");
    TapCell(End().X - 1, End().Y - 1);
    EXPECT_TRUE(d->TakeSounds().empty());
    EXPECT_TRUE(Game()->StateIsPlaying());
    EXPECT_FALSE(d->Visible("PanelLockOverlay"));
    EXPECT_FALSE(d->Require("GOLineRenderer")->GetComponent<orv::LineRenderer>()->enabled());
    // An answer that still arrives (from code) ends the display first, so the next task
    // waits for Start instead of playing on.
    Game()->FieldButton_onClick(End().X - 1, End().Y - 1);
    EXPECT_FALSE(Game()->StateIsPlaying());
    EXPECT_FALSE(d->Visible("PanelMainSteps"));
    d->Wait(2.6);
    EXPECT_EQ(Game()->CurrentTaskNr(), 2);
    EXPECT_FALSE(Game()->StateIsPlaying());
    EXPECT_TRUE(d->Visible("ButtonStartGame"));
    d->Wait(3.0);
    EXPECT_EQ(d->TextOf("TextMovements"), "1 / 2");

    // Before Start the board takes no tap either: a cell cannot be guessed before the
    // moves were shown. Once they were, the same tap is judged.
    Run();
    OpenLevel(1);
    TapCell(End().X - 1, End().Y - 1);
    EXPECT_TRUE(d->TakeSounds().empty());
    EXPECT_FALSE(d->Visible("PanelLockOverlay"));
    EXPECT_TRUE(d->Visible("ButtonStartGame"));
    d->Wait(2.6);
    EXPECT_EQ(Game()->CurrentTaskNr(), 1);
    PlayMovesSkipping();
    TapCell(End().X - 1, End().Y - 1);
    EXPECT_EQ(d->TakeSounds(), Sounds{"Succes"});
    d->Wait(2.6);
    EXPECT_EQ(Game()->CurrentTaskNr(), 2);
}

// The unlocking task leads on like any other when there is nothing to unlock.
TEST_F(Game3PlayScreen, NoUnlockWhenTheNextLevelIsOpenOrMissing) {
    struct Case { int level; bool nextOpenInFile; int unlockTask; };
    const Case cases[] = {{1, true, 7}, {6, false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        Run();
        orv::game3::Game3LevelDataService files;
        files.SaveLevelDataIsOpen(c.level);
        if (c.nextOpenInFile) files.SaveLevelDataIsOpen(c.level + 1);
        OpenLevel(c.level);
        EXPECT_EQ(Game()->NextLevelData().has_value(), c.level < 6);
        SolveTasks(c.unlockTask);
        EXPECT_FALSE(d->Visible("PanelEndGameOverlay"));
        EXPECT_EQ(Game()->CurrentTaskNr(), c.unlockTask + 1);
        EXPECT_EQ(SavedBest(c.level), 0);
    }
}

// A results file that kept level 1's best but lost level 2's unlock: unlocking again
// leaves the better best in place.
TEST_F(Game3PlayScreen, UnlockingNeverLowersASavedBest) {
    Run();
    orv::game3::Game3LevelDataService().SaveLevelDataBestResult(1, 10);
    OpenLevel(1);
    SolveTasks(7);
    EXPECT_TRUE(d->Visible("ImageEndGameStateLevel"));
    EXPECT_TRUE(SavedOpen(2));
    EXPECT_EQ(SavedBest(1), 10);
}

// Loading the play screen with no level chosen plays level 1.
TEST_F(Game3PlayScreen, WithoutAChosenLevelLevel1IsPlayed) {
    Run();
    d->LoadScene("Game3SceneGame");
    EXPECT_EQ(Game()->CurrentLevelData().LevelNr, 1);
    EXPECT_EQ(Game()->CellButtons().size(), 4u);
    ASSERT_TRUE(Game()->NextLevelData().has_value());
    EXPECT_EQ(Game()->NextLevelData()->LevelNr, 2);
    EXPECT_EQ(d->TextOf("PanelUp/TextGameTitle"), "Zumbit");
}

// The end panel in German, in its three forms: the unlock, a new best, a mistake.
TEST_F(Game3PlayScreen, EndPanelInGerman) {
    Run("de");
    OpenLevel(1);
    SolveTasks(7);
    EXPECT_EQ(d->TextOf("TextEndGameTitle"), "Glückwunsch!");
    EXPECT_EQ(d->TextOf("TextEndGameYourScore"), "Du hast das nächste Level freigeschaltet");
    EXPECT_EQ(d->TextOf("ButtonEndGameNextLevel/Text"), "Nächstes Level");
    EXPECT_EQ(d->TextOf("PanelEndGameOverlay/Panel/ButtonEndGameContinue"), "Spiel fortsetzen");
    EXPECT_EQ(d->TextOf("PanelEndGameOverlay/Panel/ButtonEndGameToMenu"), "Zum Menü");
    EXPECT_EQ(d->TextOf("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain"), "Von neuem");
    WaitForEndPanelLock();
    d->Click("PanelEndGameOverlay/Panel/ButtonEndGameContinue");

    FailTask();
    EXPECT_EQ(d->TextOf("TextEndGameTitle"), "Glückwunsch!");
    EXPECT_EQ(d->TextOf("TextEndGameYourScore"), "Ihr Ergebnis: 7");
    EXPECT_EQ(d->TextOf("TextEndGameBestScore"), "Bestes Ergebnis: 0");
    EXPECT_EQ(d->TextOf("TextEndGameTextLine"), "Sie haben neues Bestergebnis erreicht!");
    WaitForEndPanelLock();
    d->Click("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain");
    d->Frames(1);

    FailTask();
    EXPECT_EQ(d->TextOf("TextEndGameTitle"), "Du hast einen Fehler gemacht!");
    EXPECT_EQ(d->TextOf("TextEndGameYourScore"), "Ihr Ergebnis: 0");
    EXPECT_EQ(d->TextOf("TextEndGameBestScore"), "Bestes Ergebnis: 7");
    EXPECT_EQ(d->TextOf("TextEndGameTextLine"), "Viel Glück beim nächsten Mal...");
    // A move as text, in German.
    WaitForEndPanelLock();
    d->Click("PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain");
    d->Frames(1);
    d->Click("ButtonStartGame");
    const orv::game3::Movement& m = Game()->CurrentGameModel().MovementsList.at(0);
    const char* words[] = {"", "nach oben", "nach unten", "nach links", "nach rechts"};
    EXPECT_EQ(d->TextOf("TextDirectionAsText"), "1 " + std::string(words[static_cast<int>(m.Direction)]));
}

}  // namespace
}  // namespace orv::game3::test
