// SPDX-License-Identifier: MIT
#include <algorithm>
#include <functional>

#include "AppTest.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "platform/core/Log.h"
#include "platform/services/Os.h"
#include "platform/ui/Focus.h"

namespace orv::test {
namespace {

using Sounds = std::vector<std::string>;

// Keys and taps go in through the driver d, and the helpers read back where the focus ring ended
// up. Tests compare names where these tell buttons apart, and button pointers in lists, where
// position matters.
class Keyboard : public AppTest {
protected:
    // Null means either that there is no focus system or that nothing holds the ring; callers that
    // dereference the result must check it first.
    orv::Button* Focused() {
        auto* f = orv::FocusSystem::Current();
        return f ? f->focused() : nullptr;
    }
    std::string FocusedName() {
        orv::Button* b = Focused();
        return b ? b->gameObject()->name() : "none";
    }
    // Notes the ring's place after each press, not before the first one. Every name is followed by
    // a space, so expected strings end in one too.
    std::string Walk(const char* key, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            d->Key(key);
            s += FocusedName() + " ";
        }
        return s;
    }
    // Needs a focused button. The result counts y upwards, unlike the positions given to Tap.
    glm::vec2 FocusedCenter() { return d->CenterOf(Focused()->gameObject()); }
};

// Seven Tabs over six buttons show the wrap from the last to the first; Shift+Tab from there must
// wrap the other way, to ButtonExit.
TEST_F(Keyboard, TabGoesThroughTheMenuInReadingOrderAndShiftTabBack) {
    Run();
    d->LoadScene("MainScene");
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_EQ(Walk("Tab", 7), "ButtonGame1 ButtonGame2 ButtonGame3 ButtonMoreGames ButtonSettings ButtonExit ButtonGame1 ");
    EXPECT_EQ(Walk("Shift+Tab", 3), "ButtonExit ButtonSettings ButtonMoreGames ");
    EXPECT_NE(d->Describe("ButtonMoreGames").find("focused=yes"), std::string::npos);
    EXPECT_EQ(d->Describe("ButtonSettings").find("focused=yes"), std::string::npos);
    EXPECT_EQ(d->TakeSounds(), Sounds{}) << "moving the ring is silent";
}

TEST_F(Keyboard, AnOpenPanelHoldsTheRingAndEnterOrSpacePressWithTheButtonsSound) {
    Run();
    d->LoadScene("MainScene");
    Walk("Tab", 5);
    ASSERT_EQ(FocusedName(), "ButtonSettings");
    // Empties the recorded sounds, so the next check sees only what Return caused.
    d->TakeSounds();
    d->Key("Return");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    ASSERT_TRUE(d->Visible("GOControllerSettings/PanelBackground"));
    // The panel's own buttons only, from its first one.
    for (int i = 0; i < 6; ++i) {
        d->Key("Tab");
        ASSERT_NE(Focused(), nullptr);
        // rfind with position 0 matches only at the start, so this asks whether the path begins
        // with the panel's own path.
        EXPECT_EQ(Focused()->gameObject()->Path().rfind("Canvas/GOControllerSettings/", 0), 0u) << Focused()->gameObject()->Path();
    }
    while (FocusedName() != "ButtonClose") d->Key("Tab");
    d->TakeSounds();
    d->Key("Space");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_FALSE(d->Visible("GOControllerSettings/PanelBackground"));
    // Back on the menu, the ring is on its first button again.
    d->Frames(1);
    EXPECT_EQ(FocusedName(), "ButtonGame1");
}

TEST_F(Keyboard, ThePointerHidesTheRingAndEnterThenBelongsToTheScreen) {
    Run();
    d->LoadScene("MainScene");
    d->Key("Tab");
    ASSERT_EQ(FocusedName(), "ButtonGame1");
    d->Tap(360, 1140);  // the empty background
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_EQ(d->Describe("ButtonGame1").find("focused=yes"), std::string::npos);
    d->TakeSounds();
    // With the ring hidden, Return must not press the button that held it before: no scene change
    // and no click sound.
    d->Key("Return");
    EXPECT_EQ(d->Scene(), "MainScene");
    EXPECT_EQ(d->TakeSounds(), Sounds{});
}

// In lists and grids the arrows move the ring to the neighbour on that side, and stop
// at the edge; they never leave the list.
TEST_F(Keyboard, ArrowsMoveWithinListsAndGrids) {
    // Each case opens its screen inside the loop, after Run, because a button from an earlier run
    // would belong to an app that has been replaced.
    struct Case {
        const char* what;
        std::function<orv::Button*()> open;  // the screen, and a button of the list
        std::vector<std::pair<const char*, bool>> keys;  // a key, and whether the ring moves
    };
    const Case cases[] = {
        {"Tressly task list",
         [&] {
             // Two steps down and two up return to the first task, so the fifth key, Up, meets the
             // edge.
             d->LoadScene("Game1SceneLevels");
             d->Frames(1);
             return orv::GameObject::FindObjectOfType<orv::game1::Game1LevelsController>(true)->ButtonOfTask(1);
         },
         {{"Down", true}, {"Down", true}, {"Up", true}, {"Up", true}, {"Up", false}}},
        {"Zumbit level list",
         [&] {
             d->LoadScene("Game3SceneLevels");
             d->Frames(2);
             return orv::GameObject::FindObjectOfType<orv::game3::Game3LevelsController>(true)->ButtonOfLevel(1);
         },
         {{"Down", true}, {"Down", true}, {"Up", true}}},
        {"Zumbit cells",
         [&] {
             // From the corner cell the four moves trace a square back to the corner, where Left
             // and Up have nowhere to go.
             OpenZumbitLevel(1);
             ZumbitPlayMoves();
             return Zumbit()->CellButton(0, 0);
         },
         {{"Right", true}, {"Down", true}, {"Left", true}, {"Up", true}, {"Left", false}, {"Up", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run();
        orv::Button* start = c.open();
        ASSERT_NE(start, nullptr);
        // The key press brings the ring up; Focus then puts it on the case's own start, wherever
        // Tab landed.
        d->Key("Tab");
        orv::FocusSystem::Current()->Focus(start);
        ASSERT_EQ(Focused(), start);
        // The entries are siblings, so an unchanged parent proves that the ring has not left the
        // list.
        orv::GameObject* list = start->gameObject()->parent();
        for (auto [k, moves] : c.keys) {
            SCOPED_TRACE(k);
            glm::vec2 before = FocusedCenter();
            d->Key(k);
            ASSERT_NE(Focused(), nullptr);
            EXPECT_EQ(Focused()->gameObject()->parent(), list);
            glm::vec2 move = FocusedCenter() - before;
            // Unit vectors with y upwards, so Down is (0, -1). Any key other than Down, Up and
            // Left is taken as Right.
            glm::vec2 dir = std::string(k) == "Down" ? glm::vec2(0, -1) : std::string(k) == "Up" ? glm::vec2(0, 1)
                          : std::string(k) == "Left" ? glm::vec2(-1, 0) : glm::vec2(1, 0);
            if (moves) {
                // The dot product is the distance moved along the key, and the cross product below
                // is the sideways drift. For Down, a move of (0, -90) gives 90 and 0, while (3,
                // -90) drifts by 3 and fails.
                EXPECT_GT(glm::dot(move, dir), 10.0f) << move.x << "," << move.y;
                EXPECT_NEAR(std::abs(move.x * dir.y - move.y * dir.x), 0.0f, 1.0f) << "straight along the key";
            } else {
                // Exact equality also catches a list that scrolls under a ring that stays on the
                // same entry.
                EXPECT_EQ(move, glm::vec2(0.0f)) << "at the edge";
            }
        }
    }
}

TEST_F(Keyboard, AListEntryOutOfViewScrollsInWhenTheRingReachesIt) {
    Run();
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    auto* levels = orv::GameObject::FindObjectOfType<orv::game1::Game1LevelsController>(true);
    d->Key("Tab");
    orv::FocusSystem::Current()->Focus(levels->ButtonOfTask(1));
    // Eleven steps from task 1 end on task 12.
    for (int i = 0; i < 11; ++i) d->Key("Down");
    d->Frames(1);
    ASSERT_EQ(Focused(), levels->ButtonOfTask(12));
    // What a tap at the ring's centre would hit is the focused entry itself.
    glm::vec2 p = FocusedCenter();
    d->TakeSounds();
    // Tap counts y from the top of the 1280-unit canvas and centres count it from the bottom: a
    // centre at y 200 is tapped at 1080.
    d->Tap(p.x, 1280.0f - p.y);
    d->Frames(1);
    EXPECT_NE(d->TakeSounds(), Sounds{}) << "the entry took the tap";
}

// Pellow's answers below the view hold only pictures; the ring still reaches them: by
// Shift+Tab from the first button to the very last, and by the arrows row by row down
// to the last row, which scrolls in and takes a tap.
TEST_F(Keyboard, TheRingReachesPellowsAnswersOutOfView) {
    Run();
    auto& gc = orv::GameContext::Instance();
    // The level must be chosen before the scene loads. The last one is used because the test needs
    // more than six answers, enough to reach out of view.
    gc.Game2Context().CurrentLevel = orv::game2::Game2LevelsService().GetLevels(gc.Game2Context()).back();
    d->LoadScene("Game2SceneGame");
    d->Frames(2);
    auto* pellow = Pellow();
    const int n = static_cast<int>(pellow->allButtons.size());
    ASSERT_GT(n, 6);
    d->Key("Tab");
    EXPECT_EQ(Focused(), pellow->AnswerButton(0)) << "the ring lands on the first answer";
    // Back over the screen's own buttons, round to the very last answer.
    auto isAnswer = [&] { for (int i = 0; i < n; ++i) if (Focused() == pellow->AnswerButton(i)) return true; return false; };
    // Stops at the first answer met going backwards, which must then be the last one. If none is
    // met in 12 presses, the check after the loop fails.
    for (int i = 0; i < 12; ++i) {
        d->Key("Shift+Tab");
        if (isAnswer()) break;
    }
    EXPECT_EQ(Focused(), pellow->AnswerButton(n - 1));
    orv::FocusSystem::Current()->Focus(pellow->AnswerButton(0));
    // Answers stand two to a row. With n = 7 the rows start at 0, 2, 4 and 6, so three presses
    // reach the last row; the fourth must leave the ring there, and (7 - 1) / 2 * 2 gives the
    // expected 6.
    for (int i = 0; i < n / 2 + 1; ++i) d->Key("Down");
    d->Frames(1);
    ASSERT_EQ(Focused(), pellow->AnswerButton((n - 1) / 2 * 2));
    glm::vec2 p = FocusedCenter();
    d->TakeSounds();
    d->Tap(p.x, 1280.0f - p.y);
    d->Frames(1);
    EXPECT_NE(d->TakeSounds(), Sounds{}) << "the answer took the tap";
}

// After a judged answer the ring goes on with the game: a wrong Pellow answer keeps it
// where it was, a right one puts it on the next question's first answer, and a Zumbit
// round hands it from Start to the skip button, the board, and the next round's Start.
TEST_F(Keyboard, TheRingFollowsTheGameFromRoundToRound) {
    Run();
    d->LoadScene("Game2SceneGame");
    d->Frames(2);
    d->Key("Tab");
    auto* pellow = Pellow();
    ASSERT_EQ(Focused(), pellow->AnswerButton(0));
    const int n = static_cast<int>(pellow->allButtons.size());
    // The next index, wrapping to 0 after the last, is never the right one as long as there are at
    // least two answers.
    const int right = pellow->RightAnswerIndex(), wrong = (right + 1) % n;
    orv::FocusSystem::Current()->Focus(pellow->AnswerButton(wrong));
    // The first Return selects the answer and the second has it judged.
    d->Key("Return");
    d->Key("Return");
    d->Wait(1.2);
    EXPECT_EQ(Focused(), pellow->AnswerButton(wrong)) << "the same question: the ring stays";
    orv::FocusSystem::Current()->Focus(pellow->AnswerButton(right));
    // Kept only for comparing: after the right answer this button may no longer exist, so it must
    // not be dereferenced.
    orv::Button* old = Focused();
    d->Key("Return");
    d->Key("Return");
    d->Wait(1.2);
    // The counter must start with "2 /", which shows that the game has really moved on before the
    // ring is checked.
    ASSERT_EQ(d->TextOf("TextQuestions").rfind("2 /", 0), 0u) << d->TextOf("TextQuestions");
    EXPECT_NE(Focused(), old);
    EXPECT_EQ(Focused(), pellow->AnswerButton(0)) << "the next question's first answer";

    // Starts the app anew for the Zumbit half; pellow and its buttons must not be used from here
    // on.
    Run();
    OpenZumbitLevel(1);
    d->Key("Tab");
    EXPECT_EQ(FocusedName(), "ButtonStartGame");
    d->Key("Return");
    d->Frames(1);
    EXPECT_EQ(FocusedName(), "ButtonSteps");
    while (Zumbit()->StateIsPlaying()) d->Key("Return"), d->Frames(1);
    d->Frames(1);
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->gameObject()->parent()->name(), "PanelMainGrid") << "on the board";
    orv::game3::Point e = Zumbit()->CurrentGameModel().EndPosition;
    // The end position counts from 1 and the buttons from 0, so (3, 2) is CellButton(2, 1).
    orv::FocusSystem::Current()->Focus(Zumbit()->CellButton(e.X - 1, e.Y - 1));
    d->Key("Return");
    d->Wait(2.6);
    EXPECT_EQ(FocusedName(), "ButtonStartGame") << "the next round's Start";
}

TEST_F(Keyboard, CtrlQAndClosingTheWindowQuitFromAnyScreen) {
    struct Case { const char* scene; bool byKey; };
    const Case cases[] = {{"MainScene", true},       {"MainScene", false},      {"Game1SceneLevels", true},
                          {"Game2SceneGame", true},  {"Game3SceneGame", false}, {"Game1SceneGame", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.byKey ? " Ctrl+Q" : " close"));
        Run();
        d->LoadScene(c.scene);
        // Q alone and Ctrl with another letter must do nothing, so the later quit can come only
        // from the exact shortcut or the close. This also shows that no quit request is left from
        // the case before.
        d->Key("Q");
        d->Key("Ctrl+W");
        EXPECT_FALSE(orv::Os::QuitRequested());
        if (c.byKey) d->Key("Ctrl+Q");
        else d->Close();
        EXPECT_TRUE(d->QuitRequested());
    }
}

TEST_F(Keyboard, TheLogSaysWhyTheAppEnded) {
    struct Case { std::function<void()> leave; const char* line; };
    const Case cases[] = {
        {[&] { d->Click("ButtonExit"); d->Frames(1); }, "I Quit requested: Exit"},
        {[&] { d->Key("Ctrl+Q"); }, "I Quit requested: Ctrl+Q"},
        {[&] { d->Close(); }, "I Quit requested: the window's close button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Run();
        d->LoadScene("MainScene");
        // Clears the lines logged so far, so a match must come from this way of leaving.
        orv::Log::ClearRecent();
        c.leave();
        ASSERT_TRUE(d->QuitRequested());
        const auto& lines = orv::Log::Recent();
        // Compares whole lines, the leading level letter included, so rewording a quit message
        // breaks this test.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
    }
}

TEST_F(Keyboard, CtrlQSavesWhatTheCloseButtonSaves) {
    Run();
    SolveTresslyTask1();
    d->Key("Ctrl+Q");
    EXPECT_TRUE(d->QuitRequested());
    // Asks a newly made storage object rather than the screen, so what counts is the stored state
    // after the quit key.
    EXPECT_TRUE(orv::game1::Game1LevelsStateStorage().GetIsDone("Tressly_01"));
}

}  // namespace
}  // namespace orv::test
