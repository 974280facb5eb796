// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game2/model/Game2Level.h"

namespace orv::game2 {

class Game2Session;

// The per-run state of game 2, held by GameContext for the whole run; nothing of it
// is saved.
class Game2Context {
public:
    // The level to play; none when the run starts.
    Game2LevelPtr CurrentLevel;
    // Levels opened by watching an advert during this run.
    std::vector<std::string> LevelsOpenedByAds;

    bool IsLevelOpenedInTheSession(const std::string& name) const;
    void KeepLevelAsOpenedInTheSession(const std::string& name);

    // The level after CurrentLevel in a fresh catalogue, open or not. None without a
    // current level, for an unknown one, and for the last two levels of the catalogue.
    Game2LevelPtr GetNextLevel() const;

    // A run set up ahead, while the player was still on the list: its first question
    // is drawn with its pictures, so the play screen opens with that very question.
    std::shared_ptr<Game2Session> Prepared;
    // The prepared run when it is for the level of that name (it is then given away),
    // else none.
    std::shared_ptr<Game2Session> TakePrepared(const std::string& levelName);
};

}  // namespace orv::game2
