// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "Game1ScreenTest.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "game1/model/Game1Practice.h"
#include "game1/screens/Game1Practice.h"
#include "platform/services/Files.h"
#include "platform/ui/RectTransform.h"

namespace orv::game1::test {
namespace {

using D = Game1Difficulty;

class Game1PracticeScreen : public Game1ScreenTest {
protected:
    void OpenPanel() {
        d->LoadScene("Game1SceneLevels");
        d->Frames(1);
        d->Click("ButtonPractice");
        ASSERT_TRUE(d->Visible("GOControllerPractice/PanelBackground"));
        d->TakeSounds();
    }
    void TypeCode(const std::string& code) {
        for (char c : code)
            if (c != '-') d->Click(std::string("ButtonLetter") + c);
    }
    // The figure the play screen shows, as its task.
    std::shared_ptr<Game1Task> Playing() const { return GameContext::Instance().Game1Context().CurrentTask; }
    void Solve() {
        for (const Game1TaskPoint& p : Playing()->PointsList) TapPoint(p.Name);
        ASSERT_TRUE(Ok("X") && Ok("Y") && Ok("Z")) << Playing()->TaskName;
        ASSERT_TRUE(Controller()->HasSolutionWhileClosing);
    }
    void Leave() {
        d->Click("PanelUp/ButtonClose");
        d->Frames(1);
        ASSERT_EQ(d->Scene(), "Game1SceneLevels");
    }
    Game1PracticeProgress Progress() const { return Game1PracticeProgress::Load(); }
};

// Each difficulty deals a new figure of its band; its views, code and difficulty are on
// the play screen, and the task list beside the panel is the list of the 23 tasks as ever.
TEST_F(Game1PracticeScreen, EachDifficultyDealsAFigureOfItsBand) {
    Run();
    struct Case {
        const char* button;
        D difficulty;
        const char* caption;
    } cases[] = {{"ButtonEasy", D::Easy, "Easy"}, {"ButtonMedium", D::Medium, "Medium"}, {"ButtonHard", D::Hard, "Hard"}};
    std::vector<std::string> codes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OpenPanel();
        EXPECT_EQ(Levels()->TaskVMList->size(), 23u);
        EXPECT_FLOAT_EQ(Levels()->PanelLevelsContent->rect()->size().y, 4000.0f);
        d->Click(c.button);
        EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
        d->Frames(1);
        ASSERT_EQ(d->Scene(), "Game1SceneGame");
        const Game1PracticeRun& run = PracticeRun();
        ASSERT_TRUE(run.figure);
        EXPECT_EQ(run.figure->Difficulty(), c.difficulty);
        Game1Rating r;
        Game1Figure f = Game1Generator::Generate(run.figure->Seed(), c.difficulty, &r);
        EXPECT_EQ(r.band, c.difficulty);
        EXPECT_EQ(Playing()->TaskName, "Practice_" + run.figure->Code());
        EXPECT_EQ(Game1Figure::OfTask(*Playing()).ToString(), f.ToString());
        EXPECT_EQ(d->TextOf("TextPracticeCode"), std::string(c.caption) + "\n" + run.figure->ShownCode());
        EXPECT_TRUE(d->Visible("TextPracticeCode"));
        // The views show the figure's projections.
        auto* tc = GameObject::FindObjectOfType<Game1TaskController>(true);
        Game1Projections views = Game1Projections::OfTask(*Playing());
        for (int v = 0; v < 3; ++v) {
            const auto& list = v == 0 ? tc->SegmentListX0 : v == 1 ? tc->SegmentListY0 : tc->SegmentListZ0;
            EXPECT_EQ(static_cast<int>(list.size()), std::popcount(views.views[v]));
        }
        codes.push_back(run.figure->Code());
        Leave();
    }
    EXPECT_NE(codes[0], codes[1]);
    // Leaving unsolved records nothing.
    EXPECT_FALSE(d->FileExists("tressly_practice.xml"));
}

TEST_F(Game1PracticeScreen, SolvedPracticeCountsInItsOwnFileAfterARestart) {
    const std::string dir = KeptDataDir();
    Run("en", "empty", dir);
    OpenPanel();
    // A code typed on the keys: BBBB-BBHJ is figure 5, a hard one.
    TypeCode("BBBB-BBHJ");
    EXPECT_EQ(d->TextOf("TextCode"), "BBBB-BBHJ");
    d->Click("ButtonPlayCode");
    d->Frames(1);
    ASSERT_EQ(d->Scene(), "Game1SceneGame");
    EXPECT_EQ(d->TextOf("TextPracticeCode"), "Hard\nBBBB-BBHJ");
    d->Wait(0.5);
    Solve();
    Leave();
    EXPECT_TRUE(d->FileExists("tressly_practice.xml"));
    EXPECT_FALSE(d->FileExists("tasks_states.dat")) << "a practice figure is no built-in task";
    // The task list is as before: task 1 open, the rest locked.
    EXPECT_FALSE(Levels()->TaskVMList->at(0).IsDone);
    EXPECT_TRUE(Levels()->TaskVMList->at(1).IsClosed);

    Run("en", "empty", dir);  // the app again, on the same data folder
    OpenPanel();
    EXPECT_EQ(d->TextOf("TextProgress"), "Solved: easy 0, medium 0, hard 1\nDays in a row: 0 (best 0)");
    EXPECT_EQ(Progress().solved[2], 1);
}

// A built-in task played after a practice figure is recorded as that task, as ever.
TEST_F(Game1PracticeScreen, ABuiltInTaskAfterPracticeIsRecordedAsTheTask) {
    Run();
    OpenPanel();
    d->Click("ButtonEasy");
    d->Frames(1);
    Leave();
    OpenTask(1);
    EXPECT_FALSE(d->Visible("TextPracticeCode"));
    DrawTask(*Task(1));
    Leave();
    EXPECT_TRUE(Game1LevelsStateStorage().GetIsDone("Tressly_01"));
    EXPECT_FALSE(d->FileExists("tressly_practice.xml"));
}

// The figure of the day follows the date: the same in every run on a date, another the
// next day; solving it on days in a row makes the streak.
TEST_F(Game1PracticeScreen, FigureOfTheDayAndTheStreak) {
    const std::string dir = KeptDataDir();
    std::string first;
    for (int run = 0; run < 2; ++run) {
        Run("en", "empty", dir);
        d->SetDate("2027-01-03");
        OpenPanel();
        d->Click("ButtonDaily");
        d->Frames(1);
        ASSERT_EQ(d->Scene(), "Game1SceneGame");
        const std::string code = PracticeRun().figure->Code();
        if (run == 0) first = code;
        EXPECT_EQ(code, first) << "run " << run;
        EXPECT_EQ(PracticeRun().figure->Difficulty(), D::Medium);
        EXPECT_EQ(d->TextOf("TextPracticeCode"), "Figure of the day\n" + PracticeRun().figure->ShownCode());
        d->Wait(0.5);
        Solve();
        Leave();
    }
    Game1PracticeProgress p = Progress();
    EXPECT_EQ(p.dailyStreak, 1) << "the same date twice is one day";
    EXPECT_EQ(p.solved[1], 2);

    d->SetDate("2027-01-04");
    d->Click("ButtonPractice");
    d->Click("ButtonDaily");
    d->Frames(1);
    EXPECT_NE(PracticeRun().figure->Code(), first);
    d->Wait(0.5);
    Solve();
    Leave();
    d->Click("ButtonPractice");
    EXPECT_EQ(d->TextOf("TextProgress"), "Solved: easy 0, medium 3, hard 0\nDays in a row: 2 (best 2)");
    d->Click("GOControllerPractice/ButtonClose");
    // A day missed: the streak shown is over, the best stays.
    d->SetDate("2027-01-06");
    d->Click("ButtonPractice");
    EXPECT_EQ(d->TextOf("TextProgress"), "Solved: easy 0, medium 3, hard 0\nDays in a row: 0 (best 2)");
}

TEST_F(Game1PracticeScreen, CodesAreTypedOnTheKeysOrTheKeyboardAndCheckedBeforePlaying) {
    Run();
    OpenPanel();
    EXPECT_EQ(d->TextOf("TextCode"), "____-____");
    EXPECT_FALSE(d->Interactable("ButtonPlayCode"));
    EXPECT_FALSE(d->Interactable("ButtonBackspace"));
    // The keyboard: letters of the code's alphabet, in either case; others are not letters of a code.
    for (const char* key : {"B", "b", "A", "C", "1"}) d->Key(key);
    EXPECT_EQ(d->TextOf("TextCode"), "BBC_-____");
    d->Key("Backspace");
    d->Click("ButtonBackspace");
    EXPECT_EQ(d->TextOf("TextCode"), "B___-____");
    d->TakeSounds();
    // One letter off from BBBB-BBHJ: refused, said so, and nothing opens.
    TypeCode("BBBBBHK");
    ASSERT_TRUE(d->Interactable("ButtonPlayCode"));
    d->Click("ButtonPlayCode");
    d->Frames(1);
    EXPECT_EQ(d->Scene(), "Game1SceneLevels");
    EXPECT_EQ(d->TextOf("TextCodeCaption"), "Unknown code");
    Sounds sounds = d->TakeSounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), "CubeError");
    // Mending it: the caption says what it is again, and the code plays.
    d->Click("ButtonBackspace");
    EXPECT_EQ(d->TextOf("TextCodeCaption"), "Figure code");
    d->Click("ButtonLetterJ");
    d->Click("ButtonPlayCode");
    d->Frames(1);
    EXPECT_EQ(d->Scene(), "Game1SceneGame");
    EXPECT_EQ(PracticeRun().figure->number, 5u);
}

// Undo, erase and the solution work on a practice figure as on a built-in task; erase
// starts the same figure afresh.
TEST_F(Game1PracticeScreen, TheToolsWorkOnAPracticeFigure) {
    Run();
    ASSERT_TRUE(ChoosePracticeFigure("BBBB-BBBB"));  // figure 0: A6 A9 B9 B6 C2
    d->LoadScene("Game1SceneGame");
    d->Wait(0.5);
    TapPoints({"A6", "A9", "B9"});
    EXPECT_EQ(Matrix()->SegmentList.size(), 2u);
    d->Click("ButtonUndo");
    d->Wait(0.5);
    EXPECT_EQ(Matrix()->SegmentList.size(), 1u);
    d->Click("ButtonErase");
    d->Click("GOControllerRestartGame/ButtonRestartGame");
    d->Frames(2);
    EXPECT_EQ(Matrix()->SegmentList.size(), 0u);
    EXPECT_EQ(d->TextOf("TextPracticeCode"), "Easy\nBBBB-BBBB");
    d->Click("ButtonSolution");
    d->Click("GOControllerShowSolution/ButtonShowByAd");
    d->Wait(1.0);
    EXPECT_FALSE(d->Interactable("ButtonUndo"));
    EXPECT_EQ(Matrix()->SegmentList.size(), 4u);
    // The solution shown is not a solve: leaving records nothing.
    Leave();
    EXPECT_FALSE(d->FileExists("tressly_practice.xml"));
}

TEST_F(Game1PracticeScreen, TextsInEveryLanguage) {
    struct Case {
        const char* lang;
        const char* button;
        const char* daily;
        const char* hard;
        const char* play;
    } cases[] = {{"en", "Practice", "Figure of the day", "Hard", "Play this code"},
                 {"de", "Üben", "Figur des Tages", "Schwer", "Diesen Code spielen"},
                 {"ru", "Тренировка", "Фигура дня", "Сложная", "Играть по коду"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Run(c.lang);
        OpenPanel();
        EXPECT_EQ(d->TextOf("ButtonPractice"), c.button);
        EXPECT_EQ(d->TextOf("GOControllerPractice/TextTitle"), c.button);
        EXPECT_EQ(d->TextOf("ButtonDaily"), c.daily);
        EXPECT_EQ(d->TextOf("ButtonHard"), c.hard);
        EXPECT_EQ(d->TextOf("ButtonPlayCode"), c.play);
        d->Click("ButtonHard");
        d->Frames(1);
        EXPECT_EQ(d->TextOf("TextPracticeCode").substr(0, std::string(c.hard).size()), c.hard);
    }
}

}  // namespace
}  // namespace orv::game1::test
