// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "game3/model/Movement.h"

namespace orv::game3 {

// A cell of the grid: 1-based column X from the left, row Y from the top.
struct Point {
    int X = 0;
    int Y = 0;
    bool operator==(const Point&) const = default;
};

// One task: where the fly starts, the moves shown one after another, and where it ends.
class GameModel {
public:
    int Rows = 0;
    int Cols = 0;
    Point StartPostion;
    Point EndPosition;
    std::vector<Movement> MovementsList;

    int MovementsCount() const { return static_cast<int>(MovementsList.size()); }
};

}  // namespace orv::game3
