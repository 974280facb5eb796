// SPDX-License-Identifier: MIT
// The scene list is what the monkey test plays and the bench tours: a screen that is
// registered but not reached from the menu, or that leads nowhere, is never looked
// ahead at, never toured, and the player has no way to it or back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/AllScenes.h"

namespace orv::test {
namespace {

TEST(SceneListTest, EveryRegisteredSceneIsReachedFromTheMenuAndLeadsOn) {
    RegisterAllScenes();
    const std::vector<std::string> scenes = Engine::SceneNames();
    ASSERT_TRUE(std::count(scenes.begin(), scenes.end(), "MainScene"));
    std::set<std::string> reached{"MainScene"};
    std::vector<std::string> open{"MainScene"};
    while (!open.empty()) {
        const std::string s = open.back();
        open.pop_back();
        for (const std::string& next : Engine::NextScenesOf(s)) {
            EXPECT_TRUE(Engine::SceneRegistered(next)) << s << " leads to " << next << ", which is not registered";
            if (reached.insert(next).second) open.push_back(next);
        }
    }
    for (const std::string& s : scenes) {
        EXPECT_TRUE(reached.count(s)) << s << " is not reached from the menu (Engine::SetNextScenes)";
        EXPECT_FALSE(Engine::NextScenesOf(s).empty()) << s << " leads nowhere";
    }
}

}  // namespace
}  // namespace orv::test
