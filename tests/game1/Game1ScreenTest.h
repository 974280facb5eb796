// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game1/Game1Scenes.h"
#include "game1/model/Game1Context.h"
#include "game1/model/Game1TaskFabric.h"
#include "game1/screens/Game1Controller.h"
#include "game1/screens/Game1CubeVertexMatrix.h"
#include "game1/screens/Game1LevelsController.h"
#include "game1/screens/Game1TaskController.h"
#include "platform/automation/SceneDriver.h"
#include "tests/support/AppRunTest.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/world/WorldSystem.h"
#include "shell/AppScenes.h"
#include "shell/GameContext.h"

namespace orv::game1::test {

using Sounds = std::vector<std::string>;

inline void SetUpAppScenes() {
    orv::RegisterShellScenes();
    orv::game1::RegisterGame1Scenes();
}

inline std::string OutputPath(const std::string& name) {
    return orv::test::ReviewDir("game1") + name;
}

// A run of the app on the game-1 screens, played through the scene driver as a player
// would: taps on the task list, on lattice points (by their object names under
// "GOCube") and on the buttons.
class Game1ScreenTest : public orv::test::AppRunTest {
protected:
    Game1ScreenTest() : AppRunTest(&SetUpAppScenes, "game1-screens") {}

    orv::game1::Game1LevelsController* Levels() const {
        auto* l = orv::GameObject::FindObjectOfType<orv::game1::Game1LevelsController>(true);
        EXPECT_NE(l, nullptr) << "not on the task selection";
        return l;
    }
    orv::game1::Game1CubeVertexMatrix* Matrix() const {
        auto* m = orv::GameObject::FindObjectOfType<orv::game1::Game1CubeVertexMatrix>(true);
        EXPECT_NE(m, nullptr) << "not on the play screen";
        return m;
    }
    orv::game1::Game1Controller* Controller() const { return orv::GameObject::FindObjectOfType<orv::game1::Game1Controller>(true); }

    void TapObject(orv::GameObject* o) {
        glm::vec2 p = d->CenterOf(o);
        d->Tap(p.x, orv::CanvasShape::Height() - p.y);
    }

    // From the task list, as a player: tap the k-th task's button.
    void TapTask(int k) {
        orv::Button* b = Levels()->ButtonOfTask(k);
        ASSERT_NE(b, nullptr) << "no button for task " << k;
        TapObject(b->gameObject());
        d->Frames(1);
    }
    void OpenTask(int k) {
        d->LoadScene("Game1SceneLevels");
        d->Frames(1);
        TapTask(k);
        ASSERT_EQ(d->Scene(), "Game1SceneGame");
        d->Frames(1);
        d->TakeSounds();
    }

    // A tap on a lattice point, then time for its animations (0.4 s) to end.
    void TapPoint(const std::string& name, double settle = 0.5) {
        d->Click("GOCube/" + name);
        d->Wait(settle);
    }
    void TapPoints(const std::vector<std::string>& names) {
        for (const std::string& n : names) TapPoint(n);
    }
    // Draws a task's polyline point by point (each point once more than needed is a
    // deselect, so the path is tapped in order, each point once).
    void DrawTask(const orv::game1::Game1Task& task) {
        for (const orv::game1::Game1TaskPoint& p : task.PointsList) TapPoint(p.Name);
    }

    std::shared_ptr<orv::game1::Game1Task> Task(int k) const { return orv::game1::Game1TaskFabric().GetAllTasks().at(k - 1); }

    bool Ok(const char* view) const { return d->Visible(std::string("ButtonView") + view + "/ImageOK"); }

    std::string MaterialOf(const std::string& path) const {
        auto* r = d->Require(path)->GetComponent<orv::MeshRenderer>();
        return r && r->material ? r->material->name : "";
    }

};

}  // namespace orv::game1::test
