// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"

namespace orv::game2 {

// One question of a level: which schema to draw and how many variants to offer.
class Game2LevelTask {
public:
    std::string SchemaName;
    int32_t MaxAnswers = 0;
};

// One playable level of the catalogue with its saved results and open state.
class Game2Level {
public:
    enum class Difficulties : int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

    std::string Name;
    Difficulties Difficulty = Difficulties::None;
    int32_t MaxErrors = 0;
    std::vector<Game2LevelTask> Tasks;
    orv::TimeSpan BestTime;  // zero: none yet
    bool IsDone = false;
    bool IsOpen = false;
};

// Levels are shared by reference: the selection screen hands one to the context and
// the play screen updates the same object when it is won.
using Game2LevelPtr = std::shared_ptr<Game2Level>;

// One saved result of the results file.
class Game2LevelsSaveddata {
public:
    std::string Name;
    orv::TimeSpan BestTime;
    bool IsDone = false;
};

}  // namespace orv::game2
