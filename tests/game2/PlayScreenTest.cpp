// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Game2ScreenTest.h"
#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game2/model/Game2LevelsService.h"
#include "game2/model/Game2TimeText.h"
#include "game2/screens/Game2Resources.h"
#include "platform/services/Files.h"
#include "platform/services/Os.h"
#include "platform/ui/RectTransform.h"
#include "shell/GameContext.h"

namespace orv::game2::test {
namespace {

using namespace orv;

// Helpers shared by the tests below. They find buttons and the controller by lookup at each call
// rather than keeping pointers, because loading a scene or moving to the next question can replace
// them.
class PlayScreenTest : public Game2ScreenTest {
protected:
    // Starts level n (1-based) on the play screen, as the selection screen hands it over.
    void Play(int n) {
        // The level has to be chosen before the scene loads, since the screen picks it up on
        // starting. Levels are counted from 1 here and from 0 in the list, so Play(7) takes
        // levels.at(6); a number outside the list throws instead of playing something else.
        auto levels = Game2LevelsService().GetLevels(GameContext::Instance().Game2Context());
        GameContext::Instance().Game2Context().CurrentLevel = levels.at(n - 1);
        d->LoadScene("Game2SceneGame");
        // Throws away the sounds made so far, so that a test's first sound check sees its own taps
        // alone.
        d->TakeSounds();
    }
    Game2GameController* C() { return PlayScreen(); }
    Game2Resources* Colors() { return GameObject::FindObjectOfType<Game2Resources>(true); }
    // The lowest index that is not the right one: right 0 gives 1, right 3 gives 0. Needs a
    // question with at least two answers.
    int WrongIndex() { return C()->RightAnswerIndex() == 0 ? 1 : 0; }
    std::string Answer(int i) { return "ButtonAnswer" + std::to_string(i); }
    Color AnswerColor(int i) { return d->Require(Answer(i))->GetComponent<Image>()->color; }

    // Taps answer i, scrolling the list to it first when it lies outside the view.
    void Tap(int i) {
        // The centre is measured before any scrolling and serves just to decide whether to scroll.
        // The click at the end goes by name, because this point is stale once the list has moved.
        GameObject* b = d->Require(Answer(i));
        RectTransform* view = d->Require("PanelScroll")->rect();
        glm::vec2 p = d->CenterOf(b);
        if (!view->ContainsCanvasPoint(p)) {
            C()->SnapTo(b->rect());
            // Gives the scrolled list a frame to settle before the click.
            d->Frames(1);
        }
        d->Click(Answer(i));
    }
    // Select and confirm, then let the locked second pass.
    void Confirm(int i) {
        // Expects an answer that is not selected yet. If it were, the first tap would already be
        // judged and the second would land on the lock. After a level's last answer, the wait also
        // brings up the end panel.
        Tap(i);
        Tap(i);
        d->Wait(1.0);
    }
    // The index is read anew at each call, so a loop of Right() follows the questions as they
    // change.
    void Right() { Confirm(C()->RightAnswerIndex()); }
    void Wrong() { Confirm(WrongIndex()); }
    // A click that loads a scene; the new screen starts in the next frame.
    void Go(const std::string& path) {
        d->Click(path);
        d->Frames(1);
    }
    void CloseAdvert() {
        // Does nothing when no advert is open, so it can be called whether or not one came.
        if (d->Find("AdvertClose")) d->Click("AdvertClose");
    }
    std::string File() const {
        // A missing file yields a text without any level entry, so searches simply find nothing
        // and a failed check prints that the file was missing.
        return Files::ReadText(Game2LevelsSaveddataService().Fullpathfile()).value_or("<missing>");
    }
};

TEST_F(PlayScreenTest, ATapSelectsAndOnlyASecondTapOnTheSelectedAnswerIsJudged) {
    Start();
    Play(1);  // first task: two answers
    ASSERT_EQ(C()->allButtons.size(), 2u);
    const Color none = Colors()->ColorSelectNone, select = Colors()->ColorSelect;
    EXPECT_EQ(AnswerColor(0), none);
    EXPECT_EQ(AnswerColor(1), none);

    const int right = C()->RightAnswerIndex(), wrong = WrongIndex();
    Tap(wrong);
    EXPECT_EQ(d->TakeSounds(), Sounds{"CubeSelect"});
    EXPECT_EQ(AnswerColor(wrong), select);
    Tap(right);  // the selection moves; still nothing is judged
    EXPECT_EQ(d->TakeSounds(), Sounds{"CubeSelect"});
    EXPECT_EQ(AnswerColor(wrong), none);
    EXPECT_EQ(AnswerColor(right), select);
    EXPECT_EQ(d->TextOf("TextQuestions"), "1 / 6");
    EXPECT_EQ(d->TextOf("TextErrors"), "0 / 5");

    Tap(right);
    EXPECT_EQ(d->TakeSounds(), Sounds{"Succes"});
    EXPECT_EQ(AnswerColor(right), Colors()->ColorSelectRight);
    EXPECT_EQ(d->TextOf("TextQuestions"), "2 / 6");
    // The lock takes every tap for a second, then the next question comes.
    EXPECT_TRUE(d->Visible("PanelLockOverlay"));
    d->Click(Answer(wrong));
    EXPECT_TRUE(d->TakeSounds().empty());
    d->Wait(1.0);
    EXPECT_FALSE(d->Visible("PanelLockOverlay"));
    EXPECT_EQ(C()->Session()->CurrentQuestion(), 2);
    EXPECT_EQ(C()->allButtons.size(), 2u);  // the second task has two answers too
    EXPECT_EQ(AnswerColor(0), none);
}

// Once a run, the first answer selected says that a second tap takes it; the line goes
// when the answer is taken or another is chosen, and does not come back in that run.
TEST_F(PlayScreenTest, TheFirstSelectionOfARunSaysTapAgainToConfirm) {
    struct Case { const char* lang; const char* text; };
    for (const Case& c : {Case{"en", "Tap again to confirm"}, Case{"de", "Zum Bestätigen nochmal tippen"},
                          Case{"ru", "Нажмите ещё раз, чтобы подтвердить"}}) {
        SCOPED_TRACE(c.lang);
        Start(c.lang);
        Play(1);
        const std::string hint = "/PanelConfirmHint";
        const int right = C()->RightAnswerIndex(), wrong = WrongIndex();
        EXPECT_FALSE(d->Visible(Answer(right) + hint));
        Tap(wrong);
        EXPECT_TRUE(d->Visible(Answer(wrong) + hint));
        EXPECT_EQ(d->TextOf(Answer(wrong) + hint + "/TextConfirmHint"), c.text);
        Tap(right);  // another chosen
        EXPECT_FALSE(d->Visible(Answer(wrong) + hint));
        EXPECT_FALSE(d->Visible(Answer(right) + hint));
        Tap(wrong);
        EXPECT_FALSE(d->Visible(Answer(wrong) + hint)) << "said once";
        Confirm(wrong);
        Play(1);  // the same run, the screen anew
        Tap(0);
        EXPECT_FALSE(d->Visible(Answer(0) + hint));
    }
    // Taken at once, it goes with the taking.
    Start();
    Play(1);
    Tap(C()->RightAnswerIndex());
    EXPECT_TRUE(d->Visible(Answer(C()->RightAnswerIndex()) + "/PanelConfirmHint"));
    Tap(C()->RightAnswerIndex());
    EXPECT_FALSE(d->Visible(Answer(C()->RightAnswerIndex()) + "/PanelConfirmHint"));
}

TEST_F(PlayScreenTest, AWrongAnswerCountsAnErrorAndKeepsTheQuestion) {
    Start();
    Play(1);
    auto model = C()->Session()->Question();
    const int wrong = WrongIndex();
    Tap(wrong);
    Tap(wrong);
    EXPECT_EQ(d->TakeSounds(), (Sounds{"CubeSelect", "CubeError"}));
    EXPECT_EQ(AnswerColor(wrong), Colors()->ColorSelectWrong);
    EXPECT_EQ(d->TextOf("TextErrors"), "1 / 5");
    EXPECT_TRUE(d->Visible("PanelLockOverlay"));
    d->Wait(1.0);
    EXPECT_FALSE(d->Visible("PanelLockOverlay"));
    EXPECT_EQ(C()->Session()->Question(), model);  // same question, same variants
    EXPECT_EQ(AnswerColor(wrong), Colors()->ColorSelectNone);
    EXPECT_EQ(C()->Session()->Selected(), -1);
    // The same wrong answer may be taken again.
    Tap(wrong);
    Tap(wrong);
    EXPECT_EQ(d->TextOf("TextErrors"), "2 / 5");
}

TEST_F(PlayScreenTest, AWholeLevelWonIsSavedAndShowsTheWonPanelThenAnAdvert) {
    Start();
    Play(1);
    Wrong();
    for (int q = 1; q <= 5; ++q) Right();
    // The sixth right answer: the dashboard shows 6 / 6 at once, the panel a second later.
    Tap(C()->RightAnswerIndex());
    Tap(C()->RightAnswerIndex());
    EXPECT_EQ(d->TextOf("TextQuestions"), "6 / 6");
    EXPECT_FALSE(d->Visible("PanelEndGameOverlay"));
    d->TakeSounds();
    d->Wait(1.0);
    ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
    EXPECT_EQ(d->TakeSounds(), Sounds{"LevelWon"});
    EXPECT_TRUE(d->Visible("ImageEndGameStateWon"));
    EXPECT_FALSE(d->Visible("ImageEndGameStateLost"));
    EXPECT_EQ(d->TextOf("TextEndGameTitle"), "Congratulations!");
    const TimeSpan time = C()->Session()->Duration();
    EXPECT_GT(time.TotalSeconds(), 6.0);
    EXPECT_LT(time.TotalSeconds(), 8.0);
    EXPECT_EQ(d->TextOf("TextEndGameYourTime"), "Your Time: " + Game2TimeText(time));
    EXPECT_EQ(d->TextOf("TextEndGameBestTime"), "Best Time: " + Game2TimeText(time));
    EXPECT_FALSE(d->Visible("TextEndGameTextLine"));
    EXPECT_TRUE(d->Visible("ButtonEndGameNextLevel"));
    EXPECT_EQ(d->TextOf("ButtonEndGameNextLevel/Text"), "Next Level");
    EXPECT_EQ(d->TextOf("ButtonEndGameToMenu"), "To Menu");
    EXPECT_EQ(d->TextOf("ButtonEndGamePlayAgain"), "Play Again");
    // The clock stands at the final time.
    d->Wait(0.5);
    EXPECT_EQ(d->TextOf("TextTime"), Game2TimeText(time));

    EXPECT_NE(File().find("<level name=\"easy_level_01\">"), std::string::npos) << File();
    EXPECT_NE(File().find("<bestTime>" + std::to_string(time.ticks) + "</bestTime>"), std::string::npos) << File();
    EXPECT_NE(File().find("<isDone>true</isDone>"), std::string::npos) << File();

    // The lock covers the screen for two seconds after the panel, then the advert comes.
    EXPECT_TRUE(d->Visible("PanelLockOverlay"));
    EXPECT_EQ(d->TakeAdverts(), 0);
    d->Wait(1.4);
    EXPECT_TRUE(d->Visible("PanelLockOverlay"));
    EXPECT_EQ(d->TakeAdverts(), 0);
    d->Wait(0.2);
    EXPECT_FALSE(d->Visible("PanelLockOverlay"));
    EXPECT_EQ(d->TakeAdverts(), 1);
    CloseAdvert();

    // Next Level: the second level on the play screen.
    Go("ButtonEndGameNextLevel");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Hint"});
    EXPECT_EQ(d->Scene(), "Game2SceneGame");
    ASSERT_NE(C(), nullptr);
    ASSERT_NE(C()->Session(), nullptr) << d->Dump();
    EXPECT_EQ(C()->Session()->Level().Name, "easy_level_02");
    EXPECT_EQ(d->TextOf("TextQuestions"), "1 / 6");
}

TEST_F(PlayScreenTest, AWholeLevelLostAtTheErrorLimitSavesNothing) {
    Start();
    Play(7);  // hard: three errors end it
    ASSERT_EQ(C()->allButtons.size(), 4u);
    Right();
    Wrong();
    Wrong();
    EXPECT_FALSE(d->Visible("PanelEndGameOverlay"));
    d->TakeSounds();
    Tap(WrongIndex());
    Tap(WrongIndex());
    EXPECT_EQ(d->TextOf("TextErrors"), "3 / 3");
    EXPECT_FALSE(d->Visible("PanelEndGameOverlay"));
    d->Wait(1.0);
    ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
    EXPECT_EQ(d->TakeSounds(), (Sounds{"CubeSelect", "CubeError", "LevelLost"}));
    EXPECT_FALSE(d->Visible("ImageEndGameStateWon"));
    EXPECT_TRUE(d->Visible("ImageEndGameStateLost"));
    EXPECT_EQ(d->TextOf("TextEndGameTitle"), "Too many errors!");
    EXPECT_EQ(d->TextOf("TextEndGameTextLine"), "Better luck next time...");
    EXPECT_TRUE(d->Visible("TextEndGameTextLine"));
    EXPECT_FALSE(d->Visible("ButtonEndGameNextLevel"));
    EXPECT_EQ(d->TextOf("TextEndGameBestTime"), "Best Time: 00:00:00.00");
    EXPECT_EQ(d->TextOf("TextEndGameYourTime"), "Your Time: " + Game2TimeText(C()->Session()->Duration()));
    EXPECT_FALSE(d->FileExists("game2_levels_states.dat"));
    // No empty place is left where Next Level would stand: the buttons follow the line.
    {
        auto bottomOf = [&](const std::string& path) {
            glm::vec2 k[4];
            d->Require(path)->rect()->WorldCorners(k);
            return std::min({k[0].y, k[1].y, k[2].y, k[3].y});
        };
        auto topOf = [&](const std::string& path) {
            glm::vec2 k[4];
            d->Require(path)->rect()->WorldCorners(k);
            return std::max({k[0].y, k[1].y, k[2].y, k[3].y});
        };
        EXPECT_NEAR(bottomOf("TextEndGameTextLine") - topOf("ButtonEndGamePlayAgain"), 40.0f, 1.0f);
        EXPECT_GT(bottomOf("ButtonEndGamePlayAgain"), topOf("ButtonEndGameToMenu")) << "stacked, To Menu lowest";
    }
    // The wrong answer's second is over; the selection stays as it was (the level ended).
    EXPECT_EQ(C()->Session()->CurrentQuestion(), 2);

    d->Wait(2.0);
    EXPECT_EQ(d->TakeAdverts(), 1);
    CloseAdvert();
    Go("ButtonEndGamePlayAgain");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    EXPECT_EQ(C()->Session()->Level().Name, "hard_level_01");
    EXPECT_EQ(d->TextOf("TextErrors"), "0 / 3");
}

TEST_F(PlayScreenTest, TheSolutionCostsAnErrorAndSelectsTheRightAnswer) {
    Start();
    Play(7);
    const int right = C()->RightAnswerIndex();
    d->Click("ButtonSolution");
    EXPECT_EQ(d->TakeSounds(), (Sounds{"CubeSelect", "Hint2"}));
    EXPECT_EQ(d->TextOf("TextErrors"), "1 / 3");
    EXPECT_EQ(AnswerColor(right), Colors()->ColorSelect);
    for (int i = 0; i < 4; ++i)
        if (i != right) {
            EXPECT_EQ(AnswerColor(i), Colors()->ColorSelectNone);
        }
    EXPECT_EQ(C()->Session()->CurrentQuestion(), 1);  // shown, not yet answered
    Tap(right);
    EXPECT_EQ(d->TakeSounds(), Sounds{"Succes"});
    EXPECT_EQ(d->TextOf("TextQuestions"), "2 / 8");
    d->Wait(1.0);

    // At the limit the solution ends the level at once, without the hint sound.
    Wrong();
    d->TakeSounds();
    d->Click("ButtonSolution");
    EXPECT_TRUE(d->Visible("PanelEndGameOverlay"));
    EXPECT_EQ(d->TakeSounds(), (Sounds{"CubeSelect", "LevelLost"}));
    EXPECT_EQ(d->TextOf("TextErrors"), "3 / 3");
}

TEST_F(PlayScreenTest, TheSolutionScrollsALongListToTheRightAnswer) {
    Start();
    Play(13);  // forty answers
    ASSERT_EQ(C()->allButtons.size(), 40u);
    RectTransform* view = d->Require("PanelScroll")->rect();
    // Find a question whose right answer lies below the view.
    for (int tries = 0; tries < 20; ++tries) {
        if (!view->ContainsCanvasPoint(d->CenterOf(d->Require(Answer(C()->RightAnswerIndex()))))) break;
        Go("ButtonReload");
    }
    const int right = C()->RightAnswerIndex();
    GameObject* target = d->Require(Answer(right));
    ASSERT_FALSE(view->ContainsCanvasPoint(d->CenterOf(target))) << "no question with a hidden answer";
    d->Click("ButtonSolution");
    d->Frames(1);
    glm::vec2 k[4], v[4];
    target->rect()->WorldCorners(k);
    view->WorldCorners(v);
    EXPECT_LE(k[1].y, v[1].y + 0.5f);  // its top inside the view
    EXPECT_GE(k[0].y, v[0].y - 0.5f);  // and its bottom
    // The scroll must move the list up and down but not sideways.
    EXPECT_FLOAT_EQ(d->Require("PanelContent")->rect()->anchoredPosition.x, 0.0f);
    // Clicks directly instead of using Tap, which would scroll by itself and so hide a solution
    // that failed to scroll.
    d->Click(Answer(right));  // a player's tap reaches it where it now is
    EXPECT_EQ(d->TextOf("TextQuestions"), "2 / 12");
}

TEST_F(PlayScreenTest, TheClockTurnsOnceTheBestTimeIsPassed) {
    Start();
    Game2LevelsSaveddataService().SaveData({"easy_level_01", TimeSpan::FromSeconds(40.0), true});
    Play(1);
    EXPECT_EQ(C()->Session()->Level().BestTime, TimeSpan::FromSeconds(40.0));
    auto* time = d->Require("TextTime")->GetComponent<Text>();
    auto* image = d->Require("ImageTextTime")->GetComponent<Image>();
    d->Wait(39.5);
    EXPECT_EQ(time->color, Colors()->ColorTimeNormaly);
    EXPECT_EQ(time->text().substr(0, 8), "00:00:39");
    EXPECT_TRUE(d->TakeSounds().empty());
    d->Wait(0.6);
    EXPECT_EQ(time->color, Colors()->ColorTimeOver);
    EXPECT_EQ(image->color, Colors()->ColorTimeOver);
    EXPECT_EQ(d->TakeSounds(), Sounds{"BestTimeOver"});
    // The highlight grows the clock's figures but never over its icon or the solution button.
    auto box = [&](const char* path) {
        glm::vec2 c[4];
        d->Require(path)->rect()->WorldCorners(c);
        return std::pair{c[0], c[2]};
    };
    auto apart = [](std::pair<glm::vec2, glm::vec2> a, std::pair<glm::vec2, glm::vec2> b) {
        return a.second.x <= b.first.x || b.second.x <= a.first.x || a.second.y <= b.first.y || b.second.y <= a.first.y;
    };
    const int base = 28;  // the clock at rest
    int largest = time->fontSize;
    for (int i = 0; i < 8; ++i) {
        largest = std::max(largest, time->fontSize);
        EXPECT_TRUE(apart(box("TextTime"), box("ImageTextTime")));
        EXPECT_TRUE(apart(box("TextTime"), box("ButtonSolution")));
        d->Wait(0.05);
    }
    EXPECT_GT(largest, base);
    d->Wait(0.5);
    EXPECT_EQ(time->fontSize, base);
    EXPECT_EQ(time->gameObject()->transform()->localScale, glm::vec3(1.0f));
    d->Wait(10.0);
    EXPECT_TRUE(d->TakeSounds().empty());  // once only
    EXPECT_EQ(time->color, Colors()->ColorTimeOver);
}

TEST_F(PlayScreenTest, ARunningClockBringsTheLoopBackAtItsNextHundredthAndAStoppedOneDoesNot) {
    Start();
    Play(1);
    d->Frames(3);
    // A frame in which the wall clock stood still drew nothing new: the loop must not rest.
    Engine::Current()->Frame(0.0f, InputFrame{});
    EXPECT_LE(Engine::Current()->SecondsUntilNextWake(), 0.01 + 1e-9);
    for (int q = 0; q < 6; ++q) Right();
    d->Frames(2);
    ASSERT_NE(C()->Session()->Duration().ticks, 0);
    EXPECT_GT(Engine::Current()->SecondsUntilNextWake(), 0.01);
}

TEST_F(PlayScreenTest, TheBestTimeIsKeptAcrossPlayAgainAndARestart) {
    Start();
    const std::string dir = KeptDataDir();
    Start("en", dir);
    auto winLevel1 = [this](double dawdle) {
        d->Wait(dawdle);
        for (int q = 0; q < 6; ++q) Right();
        EXPECT_TRUE(d->Visible("PanelEndGameOverlay"));
        d->Wait(2.0);
        CloseAdvert();
        return C()->Session()->Duration();
    };
    Play(1);
    const TimeSpan slow = winLevel1(10.0);
    EXPECT_EQ(C()->Session()->Level().BestTime, slow);

    Go("ButtonEndGamePlayAgain");
    EXPECT_EQ(C()->Session()->Level().BestTime, slow);  // the clock runs against it
    const TimeSpan fast = winLevel1(0.0);
    ASSERT_LT(fast, slow);
    EXPECT_EQ(d->TextOf("TextEndGameBestTime"), "Best Time: " + Game2TimeText(fast));

    Go("ButtonEndGamePlayAgain");
    const TimeSpan slower = winLevel1(3.0);
    EXPECT_EQ(d->TextOf("TextEndGameYourTime"), "Your Time: " + Game2TimeText(slower));
    EXPECT_EQ(d->TextOf("TextEndGameBestTime"), "Best Time: " + Game2TimeText(fast));
    EXPECT_NE(File().find("<bestTime>" + std::to_string(fast.ticks) + "</bestTime>"), std::string::npos);

    // A new run reads it back: the selection shows it, the play screen runs against it.
    Start("en", dir);
    d->LoadScene("Game2SceneLevels");
    EXPECT_EQ(d->TextOf("ButtonLevel1/TextBestTime"), "Best Time: " + Game2TimeText(fast));
    Go("ButtonLevel1");
    EXPECT_EQ(C()->Session()->Level().BestTime, fast);
    d.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(PlayScreenTest, ReloadStartsAfreshAndCloseGoesBackToTheList) {
    Start();
    Play(1);
    Right();
    Wrong();
    d->Wait(3.0);
    d->TakeSounds();
    Go("ButtonReload");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    EXPECT_EQ(d->Scene(), "Game2SceneGame");
    EXPECT_EQ(d->TextOf("TextQuestions"), "1 / 6");
    EXPECT_EQ(d->TextOf("TextErrors"), "0 / 5");
    EXPECT_EQ(d->TextOf("TextTime").substr(0, 10), "00:00:00.0");
    EXPECT_EQ(C()->Session()->Level().Name, "easy_level_01");

    Go("PanelUp/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_EQ(d->Scene(), "Game2SceneLevels");
    // The back key does the same from the play screen.
    Go("ButtonLevel1");
    d->TakeSounds();
    d->Key("Escape");
    d->Frames(1);
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_EQ(d->Scene(), "Game2SceneLevels");
}

// The app closed during the last right answer's lock keeps the win; closed mid-level, nothing.
TEST_F(PlayScreenTest, ClosingTheAppKeepsAWinStillInItsLock) {
    for (int answered : {6, 5}) {
        SCOPED_TRACE(answered);
        Start();
        Play(1);
        // Gives one right answer fewer than the count; the last is tapped separately so that its
        // lock is still running. For 6 that is five full answers and the one that wins.
        for (int q = 1; q < answered; ++q) Right();
        Tap(C()->RightAnswerIndex());
        Tap(C()->RightAnswerIndex());
        // Halfway through the one-second lock, before the end panel would come.
        d->Wait(0.5);
        ASSERT_TRUE(d->Visible("PanelLockOverlay"));
        d->app().RequestQuit();
        d->Frames(1);
        EXPECT_TRUE(Os::QuitRequested());
        // Each round begins with a fresh start, so the win saved in the first cannot show up in
        // the second, where a search of the missing file finds nothing.
        EXPECT_EQ(File().find("easy_level_01") != std::string::npos, answered == 6) << File();
    }
}

TEST_F(PlayScreenTest, WithoutAChosenLevelTheFirstIsPlayed) {
    Start();
    d->LoadScene("Game2SceneGame");
    EXPECT_EQ(C()->Session()->Level().Name, "easy_level_01");
    EXPECT_EQ(d->TextOf("TextQuestions"), "1 / 6");
}

TEST_F(PlayScreenTest, TheLastTwoLevelsOfferNoNextLevel) {
    for (int n : {11, 12}) {
        SCOPED_TRACE(n);
        Start();
        Play(n);
        for (int q = 0; q < 12; ++q) Right();
        ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
        // After a win, the button is expected on level 11 and not on level 12.
        EXPECT_EQ(d->Visible("ButtonEndGameNextLevel"), n == 11);
    }
}

TEST_F(PlayScreenTest, EndPanelInGermanAndRussian) {
    struct Case { const char* lang; const char* title; const char* line; const char* menu; const char* again; const char* best; };
    const Case cases[] = {
        {"de", "Zu viele Fehler!", "Viel Glück beim nächsten Mal...", "Zum Menü", "Von neuem", "Beste Zeit: 00:00:00.00"},
        {"ru", "Слишком много ошибок!", "Повезет в следующий раз...", "В меню", "Играть снова", "Лучшее время: 00:00:00.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lang);
        Start(k.lang);
        Play(7);
        // Three errors are the limit of level 7, and the wait inside the last Wrong() brings up
        // the panel.
        for (int e = 0; e < 3; ++e) Wrong();
        ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
        EXPECT_EQ(d->TextOf("TextEndGameTitle"), k.title);
        EXPECT_EQ(d->TextOf("TextEndGameTextLine"), k.line);
        EXPECT_EQ(d->TextOf("ButtonEndGameToMenu"), k.menu);
        EXPECT_EQ(d->TextOf("ButtonEndGamePlayAgain"), k.again);
        EXPECT_EQ(d->TextOf("TextEndGameBestTime"), k.best);
        // The lock and then the advert would take the click, so both must be gone before the menu
        // button is used.
        d->Wait(2.0);
        CloseAdvert();
        Go("ButtonEndGameToMenu");
        EXPECT_EQ(d->Scene(), "Game2SceneLevels");
    }
}

}  // namespace
}  // namespace orv::game2::test
