// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game1/Game1Scenes.h"
#include "game1/screens/Game1Controller.h"
#include "game1/screens/Game1LevelsController.h"
#include "game2/Game2Scenes.h"
#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsService.h"
#include "game2/screens/Game2GameController.h"
#include "game3/Game3Scenes.h"
#include "game3/screens/Game3GameController.h"
#include "game3/screens/Game3LevelsController.h"
#include "platform/automation/SceneDriver.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "shell/AppScenes.h"
#include "shell/GameContext.h"
#include "tests/support/AllScenes.h"
#include "tests/support/AppRunTest.h"

namespace orv::test {

// The whole app through the scene driver, with a player's ways to reach each game's
// moments that save something.
class AppTest : public orv::test::AppRunTest {
protected:
    AppTest() : AppRunTest(&RegisterAllScenes, "app") {}

    // CenterOf's y is turned over against the canvas height because Tap counts y from the opposite
    // edge: on a canvas 800 high, y 100 is tapped at 700. Without the flip a button near one edge
    // would be missed.
    void TapObject(orv::GameObject* o) {
        glm::vec2 p = d->CenterOf(o);
        d->Tap(p.x, orv::CanvasShape::Height() - p.y);
    }

    // Tressly: task 1 from the list, drawn until it matches.
    void SolveTresslyTask1() {
        d->LoadScene("Game1SceneLevels");
        d->Frames(1);
        auto* levels = orv::GameObject::FindObjectOfType<orv::game1::Game1LevelsController>(true);
        ASSERT_NE(levels, nullptr);
        TapObject(levels->ButtonOfTask(1)->gameObject());
        // The scene changes in the frames after the tap, so its name is checked only then. A
        // failed ASSERT leaves just this helper; the test that called it runs on.
        d->Frames(2);
        ASSERT_EQ(d->Scene(), "Game1SceneGame");
        for (const char* p : {"A7", "C3"}) {
            d->Click(std::string("GOCube/") + p);
            d->Wait(0.5);
        }
        auto* c = orv::GameObject::FindObjectOfType<orv::game1::Game1Controller>(true);
        ASSERT_TRUE(c && c->HasSolutionWhileClosing);
    }

    // Pellow: level n won without a mistake; stops just before the last answer's lock ends.
    orv::game2::Game2GameController* Pellow() { return orv::GameObject::FindObjectOfType<orv::game2::Game2GameController>(true); }
    void PellowAnswer(int i) {
        const std::string name = "ButtonAnswer" + std::to_string(i);
        orv::GameObject* b = d->Require(name);
        // An answer whose centre lies outside the scroll panel is scrolled in first, with one
        // frame for the new layout, so that the click lands on it.
        if (!d->Require("PanelScroll")->rect()->ContainsCanvasPoint(d->CenterOf(b))) {
            Pellow()->SnapTo(b->rect());
            d->Frames(1);
        }
        d->Click(name);
    }
    void PlayPellowToTheLastAnswer(int level = 1) {
        auto& context = orv::GameContext::Instance().Game2Context();
        // Levels count from 1 here and at() throws outside the list. The level is chosen before
        // the scene loads, because the session is read right after.
        context.CurrentLevel = orv::game2::Game2LevelsService().GetLevels(context).at(level - 1);
        d->LoadScene("Game2SceneGame");
        const int questions = static_cast<int>(Pellow()->Session()->TaskCount());
        for (int q = 1; q <= questions; ++q) {
            // Each question gets two taps on the right answer, and the index is asked for afresh
            // before each tap.
            PellowAnswer(Pellow()->RightAnswerIndex());
            PellowAnswer(Pellow()->RightAnswerIndex());
            // No wait after the last question, so the caller still finds its lock running.
            if (q < questions) d->Wait(1.0);
        }
    }

    // Zumbit.
    orv::game3::Game3GameController* Zumbit() { return orv::game3::Game3GameController::Find(); }
    void OpenZumbitLevel(int levelNr) {
        d->LoadScene("Game3SceneLevels");
        d->Frames(2);
        auto* levels = orv::GameObject::FindObjectOfType<orv::game3::Game3LevelsController>(true);
        ASSERT_NE(levels, nullptr);
        TapObject(levels->ButtonOfLevel(levelNr)->gameObject());
        d->Frames(1);
        ASSERT_EQ(d->Scene(), "Game3SceneGame");
    }
    void ZumbitPlayMoves() {
        d->Click("ButtonStartGame");
        // The guard ends the loop after 200 steps, so a game stuck in its playing state fails a
        // test instead of hanging it.
        for (int guard = 0; Zumbit()->StateIsPlaying() && guard < 200; ++guard) {
            d->Click("ButtonSteps");
            d->Frames(1);
        }
    }
    // Taps the cell where the fly ends (or the next one of its row); judging takes 2.5 s.
    void ZumbitAnswer(bool right) {
        ZumbitPlayMoves();
        orv::game3::Point e = Zumbit()->CurrentGameModel().EndPosition;
        // EndPosition counts from 1 and CellButton from 0. The wrong cell is the next column,
        // wrapping at the row's end: with 5 columns, 2 gives 3 and 5 gives 1.
        int x = right ? e.X : e.X % Zumbit()->CurrentGameModel().Cols + 1;
        TapObject(Zumbit()->CellButton(x - 1, e.Y - 1)->gameObject());
    }
    void ZumbitSolve(int n) {
        for (int i = 0; i < n; ++i) {
            ZumbitAnswer(true);
            // Just over the 2.5 s of judging, so the next round has begun.
            d->Wait(2.6);
        }
    }
};

}  // namespace orv::test
