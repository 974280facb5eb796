// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "game2/model/Game2Level.h"

namespace orv::game2 {

class Game2Context;

// The built-in catalogue of game 2. Holds no state: every call builds new levels.
class Game2LevelsService {
public:
    // The catalogue with saved results and open state. The session tells which levels
    // were opened by advert during this run (GameContext's Game2Context).
    std::vector<Game2LevelPtr> GetLevels(const Game2Context& session) const;

    // The 13 levels in display order, without results.
    std::vector<Game2LevelPtr> CreateLevelsList() const;
    // Copies the saved results into the list; a won level is open.
    void LoadAndSetSaveddata(std::vector<Game2LevelPtr>& levels) const;
    // Opens every won level, every level opened by advert, and the first level that
    // neither of these opened.
    void SetIsOpen(std::vector<Game2LevelPtr>& levels, const Game2Context& session) const;
};

}  // namespace orv::game2
