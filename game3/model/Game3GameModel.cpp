// SPDX-License-Identifier: MIT
#include "game3/model/Game3GameModel.h"

#include <stdexcept>
#include <string>

#include "platform/services/Random.h"

namespace orv::game3 {
namespace {

using Dir = Movement::Directions;

void CheckGrid(int rows, int cols, int movementsCount) {
    if (rows < 1 || cols < 1)
        throw std::invalid_argument("Game3GameModel: a grid of " + std::to_string(rows) + " x " +
                                    std::to_string(cols) + " cells has no cell to start on");
    if (movementsCount > 0 && rows < 2 && cols < 2)
        throw std::invalid_argument("Game3GameModel: no move fits on a 1 x 1 grid (" +
                                    std::to_string(movementsCount) + " moves asked)");
}

// Templated so that the shared generator is called directly, without a std::function hop.
template <class Draw>
GameModel Build(int rows, int cols, int movementsCount, Draw&& draw) {
    CheckGrid(rows, cols, movementsCount);
    GameModel model;
    model.Rows = rows;
    model.Cols = cols;

    int x = draw(1, cols + 1);
    int y = draw(1, rows + 1);
    model.StartPostion = {x, y};

    if (movementsCount > 0) model.MovementsList.reserve(static_cast<size_t>(movementsCount));
    // There is no move yet, but the reversal rule treats the first move as following Up.
    Dir previous = Dir::Up;
    while (model.MovementsCount() < movementsCount) {
        Dir d = static_cast<Dir>(draw(1, 5));
        int room = 0;
        switch (d) {
            case Dir::Up: room = y - 1; break;
            case Dir::Down: room = rows - y; break;
            case Dir::Left: room = x - 1; break;
            case Dir::Right: room = cols - x; break;
        }
        // A reversal is refused half of the time; the coin is drawn even when there is no room.
        if (d == Movement::Opposite(previous) && draw(0, 2) == 1) room = 0;
        if (room <= 0) continue;

        int steps = draw(1, room + 1);
        model.MovementsList.push_back({d, steps});
        switch (d) {
            case Dir::Up: y -= steps; break;
            case Dir::Down: y += steps; break;
            case Dir::Left: x -= steps; break;
            case Dir::Right: x += steps; break;
        }
        previous = d;
    }
    model.EndPosition = {x, y};
    return model;
}

}  // namespace

GameModel Game3GameModel::BuildGameModel(int rows, int cols, int movementsCount) {
    return Build(rows, cols, movementsCount, [](int lo, int hi) { return orv::Random::Range(lo, hi); });
}

GameModel Game3GameModel::BuildGameModel(int rows, int cols, int movementsCount, const RandomRange& random) {
    if (!random) return BuildGameModel(rows, cols, movementsCount);
    return Build(rows, cols, movementsCount, random);
}

}  // namespace orv::game3
