// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

#include "game3/model/GameModel.h"

namespace orv::game3 {

// Makes random tasks. Holds no state; every draw comes from the given source.
class Game3GameModel {
public:
    // Uniform whole number in [minInclusive, maxExclusive), like orv::Random::Range.
    using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

    // A new task on a rows x cols grid with exactly movementsCount moves (none when
    // it is 0 or less), drawn from the shared generator.
    // Throws std::invalid_argument for a grid with no cells, or for moves on a grid
    // where no cell has room for a move (1 x 1), where drawing would never end.
    static GameModel BuildGameModel(int rows, int cols, int movementsCount);
    // The same with the draws taken from `random`, in the same order.
    static GameModel BuildGameModel(int rows, int cols, int movementsCount, const RandomRange& random);
};

}  // namespace orv::game3
