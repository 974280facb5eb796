// SPDX-License-Identifier: MIT
#include <functional>

#include "AppTest.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game3/model/Game3LevelDataService.h"
#include "platform/services/Ads.h"

namespace orv::test {
namespace {

// Plays into a lock, presses Escape while it runs, and checks what happened once it ended. Both
// helpers ask a newly made service, so they report what was stored and not what the screen shows.
class BackKeyUnderLock : public AppTest {
protected:
    // Looks for the level that PlayPellowToTheLastAnswer plays by default; with nothing saved the
    // answer is false.
    bool PellowWinSaved() {
        for (const auto& l : orv::game2::Game2LevelsSaveddataService().GetSavedData())
            if (l.Name == "easy_level_01" && l.IsDone) return true;
        return false;
    }
    // Index 0 is level 1, the one the Zumbit cases open. at() throws if the list is empty.
    int ZumbitBest() { return orv::game3::Game3LevelDataService().GetLevels().at(0).BestResult; }
};

// Escape while a lock overlay is up waits for the lock: what the screen does when the
// lock ends (saving, the end panel, the advert) still happens, and the key acts after it
// unless that step brought up an advert.
TEST_F(BackKeyUnderLock, TheKeyWaitsForTheLockAndNeverSkipsASave) {
    // lockLeft is what remains after reachLock's own waiting. For the first case 0.5 s of a 1 s
    // lock has passed, so 0.5 s is left; for a judged answer it is 1.0 of 2.5, so 1.5. Change one
    // wait and the other must follow.
    struct Case {
        const char* name;
        std::function<void()> reachLock;  // ends with the lock overlay up
        double lockLeft;                  // seconds until the screen's own step
        std::function<void()> afterLock;  // what must hold once the key had its turn
    };
    const Case cases[] = {
        {"Pellow: within a second of the last right answer",
         [&] { PlayPellowToTheLastAnswer(); d->Wait(0.5); }, 0.5,
         [&] {
             EXPECT_TRUE(PellowWinSaved());
             EXPECT_TRUE(d->Visible("PanelEndGameOverlay"));
             EXPECT_EQ(d->Scene(), "Game2SceneGame") << "the end panel's own lock holds the key";
             // The end panel's lock runs 2 s past the answer's, and the advert comes at its end.
             d->Wait(2.0);
             EXPECT_EQ(d->TakeAdverts(), 1);
             EXPECT_TRUE(orv::ads::MobileAds::IsShowingFullScreen()) << "the key does not close the advert";
         }},
        {"Pellow: during the end panel's lock",
         [&] { PlayPellowToTheLastAnswer(); d->Wait(1.5); }, 1.5,
         [&] {
             EXPECT_TRUE(PellowWinSaved());
             EXPECT_EQ(d->TakeAdverts(), 1);
             EXPECT_EQ(d->Scene(), "Game2SceneGame");
         }},
        {"Pellow: during a wrong answer's lock, then it leaves",
         [&] {
             auto& context = orv::GameContext::Instance().Game2Context();
             context.CurrentLevel = orv::game2::Game2LevelsService().GetLevels(context).at(0);
             d->LoadScene("Game2SceneGame");
             // Any index but the right one will do: 1 when the right one is 0, otherwise 0.
             int wrong = Pellow()->RightAnswerIndex() == 0 ? 1 : 0;
             PellowAnswer(wrong);
             PellowAnswer(wrong);
             d->Wait(0.3);
         },
         0.7,
         [&] {
             d->Frames(1);
             EXPECT_EQ(d->Scene(), "Game2SceneLevels");
         }},
        {"Zumbit: while a right answer is judged, then Close saves the best",
         [&] { OpenZumbitLevel(1); ZumbitSolve(1); ZumbitAnswer(true); d->Wait(1.0); }, 1.5,
         [&] {
             d->Frames(1);
             EXPECT_EQ(d->Scene(), "Game3SceneLevels");
             // ZumbitSolve gave one right answer and the one under judgement makes two, so a best
             // of 1 would mean the key had cut off the save.
             EXPECT_EQ(ZumbitBest(), 2);
         }},
        {"Zumbit: while a wrong answer is judged",
         [&] { OpenZumbitLevel(1); ZumbitSolve(1); ZumbitAnswer(false); d->Wait(1.0); }, 1.5,
         [&] {
             EXPECT_TRUE(d->Visible("PanelEndGameOverlay"));
             EXPECT_EQ(ZumbitBest(), 1);
             d->Wait(2.0);
             EXPECT_EQ(d->TakeAdverts(), 1);
             EXPECT_EQ(d->Scene(), "Game3SceneGame");
         }},
        {"Zumbit: during the end panel's advert lock",
         [&] { OpenZumbitLevel(1); ZumbitSolve(1); ZumbitAnswer(false); d->Wait(2.6 + 0.5); }, 1.5,
         [&] {
             EXPECT_EQ(d->TakeAdverts(), 1);
             EXPECT_EQ(d->Scene(), "Game3SceneGame");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("en", "instant");
        c.reachLock();
        const std::string scene = d->Scene();
        // Without the overlay the key would act at once and the case would prove nothing, so the
        // test stops here.
        ASSERT_TRUE(d->Visible("PanelLockOverlay"));
        // The result is dropped on purpose: adverts counted so far are taken out, and afterLock
        // counts only those that come after the key.
        d->TakeAdverts();
        d->Key("Escape");
        d->Frames(2);
        EXPECT_EQ(d->Scene(), scene) << "the key waits while the lock is up";
        d->Wait(c.lockLeft);
        c.afterLock();
    }
}

}  // namespace
}  // namespace orv::test
