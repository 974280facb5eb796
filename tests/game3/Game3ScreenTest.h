// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game3/Game3Scenes.h"
#include "game3/model/Game3Context.h"
#include "game3/model/Game3LevelDataService.h"
#include "game3/screens/Game3GameController.h"
#include "game3/screens/Game3LevelsController.h"
#include "platform/automation/SceneDriver.h"
#include "tests/support/AppRunTest.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "shell/AppScenes.h"

namespace orv::game3::test {

using Sounds = std::vector<std::string>;

inline void SetUpAppScenes() {
    orv::RegisterShellScenes();
    orv::game3::RegisterGame3Scenes();
}

inline std::string OutputPath(const std::string& name) {
    return orv::test::ReviewDir("game3") + name;
}

// A run of the app on the game-3 screens, played through the scene driver as a player
// would: taps on the level list, on Start, on the move card and on cells. Where the fly
// ends is read from the play screen's own task.
class Game3ScreenTest : public orv::test::AppRunTest {
protected:
    Game3ScreenTest() : AppRunTest(&SetUpAppScenes, "game3-screens") {}

    orv::game3::Game3GameController* Game() const {
        auto* g = orv::game3::Game3GameController::Find();
        EXPECT_NE(g, nullptr) << "not on the play screen";
        return g;
    }
    orv::game3::Game3LevelsController* Levels() const {
        auto* l = orv::GameObject::FindObjectOfType<orv::game3::Game3LevelsController>(true);
        EXPECT_NE(l, nullptr) << "not on the level selection";
        return l;
    }

    void TapObject(orv::GameObject* o) {
        glm::vec2 p = d->CenterOf(o);
        d->Tap(p.x, orv::CanvasShape::Height() - p.y);
    }

    // From the level list, as a player: tap the level's entry; the play screen starts.
    void OpenLevel(int levelNr) {
        d->LoadScene("Game3SceneLevels");
        d->Frames(2);
        TapObject(Levels()->ButtonOfLevel(levelNr)->gameObject());
        d->Frames(1);
        ASSERT_EQ(d->Scene(), "Game3SceneGame");
        ASSERT_EQ(Game()->CurrentLevelData().LevelNr, levelNr);
        d->TakeSounds();
    }

    void TapCell(int x, int y) { TapObject(Game()->CellButton(x, y)->gameObject()); }

    // Start, then skip through every move with the move card.
    void PlayMovesSkipping() {
        d->Click("ButtonStartGame");
        ASSERT_TRUE(Game()->StateIsPlaying());
        for (int guard = 0; Game()->StateIsPlaying() && guard < 200; ++guard) {
            d->Click("ButtonSteps");
            d->Frames(1);
        }
        ASSERT_FALSE(Game()->StateIsPlaying());
    }

    orv::game3::Point End() const { return Game()->CurrentGameModel().EndPosition; }
    orv::game3::Point WrongCell() const {
        orv::game3::Point e = End();
        int cols = Game()->CurrentGameModel().Cols;
        return {e.X % cols + 1, e.Y};  // the next cell of the row, wrapping
    }

    // Plays the current task and taps the right cell; the next task starts 2.5 s later.
    void SolveTask() {
        PlayMovesSkipping();
        TapCell(End().X - 1, End().Y - 1);
        d->Wait(2.6);
    }
    void SolveTasks(int n) {
        for (int i = 0; i < n; ++i) SolveTask();
    }
    // Plays the current task and taps a wrong cell; the end panel opens 2.5 s later.
    void FailTask() {
        PlayMovesSkipping();
        orv::game3::Point w = WrongCell();
        TapCell(w.X - 1, w.Y - 1);
        d->Wait(2.6);
    }
    // The end panel's lock lasts 2 s from its opening.
    void WaitForEndPanelLock() { d->Wait(2.1); }

    int SavedBest(int levelNr) const { return orv::game3::Game3LevelDataService().GetLevels().at(levelNr - 1).BestResult; }
    bool SavedOpen(int levelNr) const { return orv::game3::Game3LevelDataService().GetLevels().at(levelNr - 1).IsOpen; }

    std::string SpriteOf(const std::string& path) const {
        auto* img = d->Require(path)->GetComponent<orv::Image>();
        return img && img->sprite ? img->sprite->name() : "";
    }

};

}  // namespace orv::game3::test
