// SPDX-License-Identifier: MIT
#pragma once

namespace orv::game3 {

// One straight move of the fly.
class Movement {
public:
    // No value 0: a default-constructed move is not a direction.
    enum class Directions : int { Up = 1, Down = 2, Left = 3, Right = 4 };

    Directions Direction = Directions::Up;
    int Steps = 0;

    bool operator==(const Movement&) const = default;

    static Directions Opposite(Directions d) {
        switch (d) {
            case Directions::Up: return Directions::Down;
            case Directions::Down: return Directions::Up;
            case Directions::Left: return Directions::Right;
            case Directions::Right: return Directions::Left;
        }
        return d;
    }
};

}  // namespace orv::game3
