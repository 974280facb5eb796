// SPDX-License-Identifier: MIT
#include "game1/Game1Scenes.h"

#include <charconv>

#include "game1/model/Game1Context.h"
#include "game1/scenes/Game1SceneBuilders.h"
#include "game1/screens/Game1Practice.h"
#include "platform/core/Engine.h"
#include "shell/GameContext.h"

namespace orv::game1 {

// Connects game 1 to the engine: it maps two scene ids to their builder functions, turns a string
// into the practice figure for the next game scene, and gives GameContext its accessor to game 1's
// run state. A string is tried as a figure code first and as a decimal number second.
void RegisterGame1Scenes() {
    orv::Engine::RegisterScene(orv::Scenes::Game1Levels, orv::game1::scenes::BuildGame1SceneLevels);
    orv::Engine::RegisterScene(orv::Scenes::Game1, orv::game1::scenes::BuildGame1SceneGame);
}

bool ChoosePracticeFigure(const std::string& codeOrNumber) {
    std::optional<Game1PracticeFigure> figure = Game1PracticeFigure::FromCode(codeOrNumber);
    if (!figure) {
        uint64_t n = 0;
        auto [end, ec] = std::from_chars(codeOrNumber.data(), codeOrNumber.data() + codeOrNumber.size(), n, 10);
        // from_chars stops at the first non-digit, so the end check refuses "12a"; a number too
        // big for 64 bits fails through ec.
        if (codeOrNumber.empty() || ec != std::errc() || end != codeOrNumber.data() + codeOrNumber.size()) return false;
        figure = Game1PracticeFigure{n};
    }
    ChoosePractice(*figure);
    return true;
}

}  // namespace orv::game1

orv::game1::Game1Context& orv::GameContext::Game1Context() { return RunState<game1::Game1Context>(); }
