// SPDX-License-Identifier: MIT
#pragma once

namespace orv::game3 {

// The player's two choices for game 3: how fast moves are shown and how.
class Game3Settings {
public:
    enum class ShowStepTimeFactorTypes : int { Normal = 0, Fast = 1, Slow = 2 };
    enum class DisplayArrowTypes : int { Symbols = 0, Text = 1 };

    ShowStepTimeFactorTypes ShowStepTimeFactorType = ShowStepTimeFactorTypes::Normal;
    DisplayArrowTypes DisplayArrowType = DisplayArrowTypes::Text;

    // Multiplies the level's step time; below 1 is faster.
    // Throws std::invalid_argument for a value outside the enumeration.
    float ShowStepTimeFactor() const;

    static bool IsKnown(ShowStepTimeFactorTypes t);
    static bool IsKnown(DisplayArrowTypes t);
};

}  // namespace orv::game3
